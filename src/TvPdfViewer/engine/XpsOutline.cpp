#include "TvPdfViewer/engine/XpsOutline.h"

#include <cstdlib>
#include <new>

#include "TvPdfViewer/engine/DocToCItem.h"
#include "TvPdfViewer/engine/XpsParser.h"
#include "base/StrUtil.h"

namespace {

// Places the entries of one document structure as MuPDF's reader would: an
// entry with a greater level than the one before becomes its child, any other
// the next sibling of the last entry at its level (or at the deepest level
// there is). The rightmost path of the tree is kept: path[d] is the last entry
// at depth d (1-based).
class OutlineBuilder {
public:
    explicit OutlineBuilder(XpsOutlineEntry** head) : head(head) {}

    void Add(const char* title, const char* target, int level) {
        if (failed)
            return;
        bool first = depth == 0, child = !first && level > lastLevel;
        int at = first ? 1 : child ? depth + 1 : level < 1 ? 1 : level < depth ? level : depth;
        lastLevel = level;
        depth = at;
        // Deeper than the limit: left out, with everything below it.
        if (at > MAX_OUTLINE_DEPTH)
            return;
        XpsOutlineEntry* entry = NewEntry(title, target);
        if (!entry) {
            failed = true;
            return;
        }
        if (first)
            *head = entry;
        else if (child)
            path[at - 1]->child = entry;
        else
            path[at]->next = entry;
        path[at] = entry;
    }

private:
    static XpsOutlineEntry* NewEntry(const char* title, const char* target) {
        auto* entry = static_cast<XpsOutlineEntry*>(calloc(1, sizeof(XpsOutlineEntry)));
        if (entry) {
            entry->title = str::Dup(title);
            entry->target = str::Dup(target);
        }
        if (entry && (!entry->title || !entry->target)) {
            FreeXpsOutline(entry);
            entry = nullptr;
        }
        return entry;
    }

    XpsOutlineEntry** head;
    XpsOutlineEntry* path[MAX_OUTLINE_DEPTH + 1] = {};
    // The depth of the entry placed last, counting those left out too.
    int depth = 0;
    int lastLevel = 1;
    bool failed = false;
};

// The DocumentOutline element of a document structure, or none.
fz_xml* DocumentOutline(fz_xml* root) {
    if (!fz_xml_is_tag(root, "DocumentStructure"))
        return nullptr;
    fz_xml* node = fz_xml_down(root);
    if (!fz_xml_is_tag(node, "DocumentStructure.Outline"))
        return nullptr;
    node = fz_xml_down(node);
    return fz_xml_is_tag(node, "DocumentOutline") ? node : nullptr;
}

// Appends the outline of one document structure part at *tail.
void ReadStructure(fz_context* ctx, xps_document* doc, char* partName, XpsOutlineEntry** tail) {
    xps_part* part = xps_read_part(ctx, doc, partName);
    fz_xml_doc* xml = nullptr;
    fz_var(xml);
    fz_try(ctx) {
        xml = fz_parse_xml(ctx, part->data, 0);
        OutlineBuilder builder(tail);
        for (fz_xml* node = fz_xml_down(DocumentOutline(fz_xml_root(xml))); node; node = fz_xml_next(node)) {
            if (!fz_xml_is_tag(node, "OutlineEntry"))
                continue;
            const char* target = fz_xml_att(node, "OutlineTarget");
            const char* title = fz_xml_att(node, "Description");
            const char* level = fz_xml_att(node, "OutlineLevel");
            if (target && title)
                builder.Add(title, target, level ? atoi(level) : 1);
        }
    }
    fz_always(ctx) {
        fz_drop_xml(ctx, xml);
        xps_drop_part(ctx, doc, part);
    }
    fz_catch(ctx) { fz_rethrow(ctx); }
}

void ReadStructureOrWarn(fz_context* ctx, xps_document* doc, char* partName, XpsOutlineEntry** tail) {
    fz_try(ctx) { ReadStructure(ctx, doc, partName, tail); }
    fz_catch(ctx) { fz_warn(ctx, "cannot read the outline %s: %s", partName, fz_caught_message(ctx)); }
}

}  // namespace

XpsOutlineEntry* LoadXpsOutline(fz_context* ctx, fz_document* doc) {
    XpsOutlineEntry* head = nullptr;
    XpsOutlineEntry** tail = &head;
    for (xps_fixdoc* fixdoc = XpsHead(doc)->first_fixdoc; fixdoc; fixdoc = fixdoc->next) {
        if (!fixdoc->outline)
            continue;
        ReadStructureOrWarn(ctx, XpsDoc(doc), fixdoc->outline, tail);
        while (*tail)
            tail = &(*tail)->next;
    }
    return head;
}

void FreeXpsOutline(XpsOutlineEntry* outline) {
    // An entry's children are moved in front of its siblings before it goes.
    while (outline) {
        XpsOutlineEntry* entry = outline;
        outline = entry->next;
        if (XpsOutlineEntry* child = entry->child) {
            XpsOutlineEntry* last = child;
            while (last->next)
                last = last->next;
            last->next = outline;
            outline = child;
        }
        free(entry->title);
        free(entry->target);
        free(entry);
    }
}

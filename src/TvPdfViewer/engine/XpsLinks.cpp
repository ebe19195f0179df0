// Walks a page's markup the way MuPDF's interpreter does (resources,
// transforms, alternate content) and measures the elements that carry a link
// or a name with the interpreter's own geometry and glyph layout.
#include "TvPdfViewer/engine/XpsLinks.h"

#include <cstdlib>
#include <cstring>

#include "TvPdfViewer/engine/XpsParser.h"
#include "base/StrUtil.h"

namespace {

// Deeper nesting of canvases and alternate content is damaged (or hostile)
// markup: what lies below is not searched for links.
constexpr int MAX_NESTING = 64;

constexpr char NAVIGATE_URI[] = "FixedPage.NavigateUri";

// Shared by the whole walk of one page. `tail` holds the address of the pointer that the next
// entry goes into, at first `head` of this same struct, so a Walk is passed by reference: a copy
// would still write through the original's head.
struct Walk {
    fz_context* ctx;
    xps_document* doc;
    char* baseUri;
    XpsLinkEntry* head;
    XpsLinkEntry** tail;
};

// When memory runs out the entry is dropped and `tail` stays put, so the list remains complete and
// the walk goes on.
void Append(Walk& w, const char* target, fz_rect rect, bool isTarget) {
    XpsLinkEntry* entry = NewXpsLinkEntry(target, rect, isTarget);
    if (!entry)
        return;
    *w.tail = entry;
    w.tail = &entry->next;
}

// An element's link (first) and its name.
void Report(Walk& w, fz_xml* node, fz_rect bounds) {
    if (char* uri = fz_xml_att(node, NAVIGATE_URI)) {
        // An address with a colon is kept as written. Any other is joined to the page's folder:
        // "2.fpage#a" on a page in "/Documents/1/Pages/" becomes "/Documents/1/Pages/2.fpage#a",
        // the form in which the engine registers its destinations.
        if (strchr(uri, ':')) {
            Append(w, uri, bounds, false);
        } else {
            char resolved[2048];
            xps_resolve_url(w.ctx, w.doc, resolved, w.baseUri, uri, sizeof resolved);
            Append(w, resolved, bounds, false);
        }
    }
    // Not an alternative to the link: an element with both attributes yields two entries with the
    // same bounds.
    if (char* name = fz_xml_att(node, "Name"))
        Append(w, name, bounds, true);
}

// Decides whether an element gets measured, so it has to test the same attributes that Report
// reads.
bool Wanted(fz_xml* node) { return fz_xml_att(node, NAVIGATE_URI) || fz_xml_att(node, "Name"); }

fz_rect PathBounds(Walk& w, fz_matrix ctm, xps_resource* dict, fz_xml* node) {
    char* transformAtt = fz_xml_att(node, "RenderTransform");
    fz_xml* transformTag = fz_xml_down(fz_xml_find_down(node, "Path.RenderTransform"));
    char* dataAtt = fz_xml_att(node, "Data");
    fz_xml* dataTag = fz_xml_down(fz_xml_find_down(node, "Path.Data"));
    // Data and transform may each be a reference into the resources. Resolving replaces the
    // attribute or the tag, so it has to come before either is parsed.
    xps_resolve_resource_reference(w.ctx, w.doc, dict, &dataAtt, &dataTag, nullptr);
    xps_resolve_resource_reference(w.ctx, w.doc, dict, &transformAtt, &transformTag, nullptr);
    ctm = xps_parse_transform(w.ctx, w.doc, transformAtt, transformTag, ctm);
    int fillRule = 0;
    fz_path* path = nullptr;
    if (dataAtt)
        path = xps_parse_abbreviated_geometry(w.ctx, w.doc, dataAtt, &fillRule);
    else if (dataTag)
        path = xps_parse_path_geometry(w.ctx, w.doc, dict, dataTag, 0, &fillRule);
    if (!path)
        return fz_empty_rect;
    // The path is dropped even when measuring throws. The error then goes on to Element, which
    // gives the element zero bounds. No stroke is passed, so line width does not count.
    fz_rect bounds = fz_empty_rect;
    fz_var(bounds);
    fz_try(w.ctx) { bounds = fz_bound_path(w.ctx, path, nullptr, ctm); }
    fz_always(w.ctx) { fz_drop_path(w.ctx, path); }
    fz_catch(w.ctx) { fz_rethrow(w.ctx); }
    return bounds;
}

fz_rect GlyphsBounds(Walk& w, fz_matrix ctm, xps_resource* dict, fz_xml* node) {
    char* transformAtt = fz_xml_att(node, "RenderTransform");
    fz_xml* transformTag = fz_xml_down(fz_xml_find_down(node, "Glyphs.RenderTransform"));
    xps_resolve_resource_reference(w.ctx, w.doc, dict, &transformAtt, &transformTag, nullptr);
    ctm = xps_parse_transform(w.ctx, w.doc, transformAtt, transformTag, ctm);
    char* sideways = fz_xml_att(node, "IsSideways");
    char* bidiLevel = fz_xml_att(node, "BidiLevel");
    // The font is ours to drop, which the fz_always below does on success and on error alike.
    fz_font* font = xps_lookup_font(w.ctx, w.doc, w.baseUri, fz_xml_att(node, "FontUri"),
                                    fz_xml_att(node, "StyleSimulations"));
    if (!font)
        return fz_empty_rect;
    fz_text* text = nullptr;
    fz_rect bounds = fz_empty_rect;
    // Both are assigned inside fz_try. Without fz_var their values could be lost when an error
    // jumps out, and the text would leak.
    fz_var(text);
    fz_var(bounds);
    fz_try(w.ctx) {
        text = xps_parse_glyphs_imp(w.ctx, w.doc, ctm, font, fz_atof(fz_xml_att(node, "FontRenderingEmSize")),
                                    fz_atof(fz_xml_att(node, "OriginX")), fz_atof(fz_xml_att(node, "OriginY")),
                                    sideways && !strcmp(sideways, "true"), bidiLevel ? atoi(bidiLevel) : 0,
                                    fz_xml_att(node, "Indices"), fz_xml_att(node, "UnicodeString"));
        bounds = fz_bound_text(w.ctx, text, nullptr, ctm);
    }
    fz_always(w.ctx) {
        fz_drop_text(w.ctx, text);
        fz_drop_font(w.ctx, font);
    }
    fz_catch(w.ctx) { fz_rethrow(w.ctx); }
    return bounds;
}

// Declared ahead because Canvas and Element call each other.
fz_rect Element(Walk& w, fz_matrix ctm, xps_resource* dict, fz_xml* node, bool wantBounds, int depth);

// The union of what the canvas's children draw, when it is wanted.
fz_rect Canvas(Walk& w, fz_matrix ctm, xps_resource* dict, fz_xml* node, bool wantBounds, int depth) {
    xps_resource* own = nullptr;
    fz_var(own);
    fz_var(dict);
    if (fz_xml* resources = fz_xml_down(fz_xml_find_down(node, "Canvas.Resources"))) {
        own = xps_parse_resource_dictionary(w.ctx, w.doc, w.baseUri, resources);
        if (own) {
            // Lookups that fail in the canvas's own dictionary go on to the enclosing one. Only
            // the local `dict` changes, so the canvas's siblings still see the outer resources.
            own->parent = dict;
            dict = own;
        }
    }
    fz_rect bounds = fz_empty_rect;
    fz_var(bounds);
    fz_try(w.ctx) {
        char* transformAtt = fz_xml_att(node, "RenderTransform");
        fz_xml* transformTag = fz_xml_down(fz_xml_find_down(node, "Canvas.RenderTransform"));
        // Done after the canvas's resources are in place, since its transform may refer to one of
        // them.
        xps_resolve_resource_reference(w.ctx, w.doc, dict, &transformAtt, &transformTag, nullptr);
        ctm = xps_parse_transform(w.ctx, w.doc, transformAtt, transformTag, ctm);
        // Children are visited even when no bounds are wanted, because they may carry links
        // themselves. Property elements such as Canvas.Resources come by here too, and Element
        // answers them with an empty rectangle.
        for (fz_xml* child = fz_xml_down(node); child; child = fz_xml_next(child))
            bounds = fz_union_rect(bounds, Element(w, ctm, dict, child, wantBounds, depth + 1));
    }
    fz_always(w.ctx) {
        // Only the dictionary made here is dropped; the parent belongs to the caller.
        if (own)
            xps_drop_resource_dictionary(w.ctx, w.doc, own);
    }
    fz_catch(w.ctx) { fz_rethrow(w.ctx); }
    return bounds;
}

// Reports the element (and what it holds); its bounds when wantBounds.
fz_rect Element(Walk& w, fz_matrix ctm, xps_resource* dict, fz_xml* node, bool wantBounds, int depth) {
    // Elements directly under the page have depth 0, so depths 0 to 63 are read. Each canvas and
    // each alternate content adds one, which bounds the recursion.
    if (depth >= MAX_NESTING)
        return fz_empty_rect;
    if (fz_xml_is_tag(node, "AlternateContent")) {
        fz_xml* chosen = xps_lookup_alternate_content(w.ctx, w.doc, node);
        return chosen ? Element(w, ctm, dict, chosen, wantBounds, depth + 1) : fz_empty_rect;
    }
    bool canvas = fz_xml_is_tag(node, "Canvas");
    bool path = fz_xml_is_tag(node, "Path");
    if (!canvas && !path && !fz_xml_is_tag(node, "Glyphs"))
        return fz_empty_rect;
    bool wanted = Wanted(node);
    // Measuring is the costly part, so paths and glyphs that nobody asks about are skipped. A
    // canvas is entered regardless, for the links inside it.
    if (!canvas && !wanted && !wantBounds)
        return fz_empty_rect;
    fz_rect bounds = fz_empty_rect;
    fz_var(bounds);
    fz_try(w.ctx) {
        if (canvas)
            bounds = Canvas(w, ctm, dict, node, wantBounds || wanted, depth);
        else if (path)
            bounds = PathBounds(w, ctm, dict, node);
        else
            bounds = GlyphsBounds(w, ctm, dict, node);
    }
    // The error stops here, so one bad element costs neither its siblings nor the rest of the page
    // their links.
    fz_catch(w.ctx) {
        fz_warn(w.ctx, "cannot measure a linked or named element: %s", fz_caught_message(w.ctx));
        bounds = fz_empty_rect;
    }
    // A canvas is reported after its children, so an inner link stands before the outer one in the
    // list, and ElementAt, which takes the first hit, prefers it. Bounds without width or height
    // are stored as zeros.
    if (wanted)
        Report(w, node, fz_is_empty_rect(bounds) ? fz_make_rect(0, 0, 0, 0) : bounds);
    // The empty rectangle goes up as it is, not as zeros, which could stretch the canvas's union
    // to the page corner.
    return bounds;
}

}  // namespace

// Copies the text, so the caller keeps its own; null becomes an empty string. Either both
// allocations succeed or both are freed.
XpsLinkEntry* NewXpsLinkEntry(const char* target, fz_rect rect, bool isTarget) {
    auto* entry = static_cast<XpsLinkEntry*>(calloc(1, sizeof(XpsLinkEntry)));
    char* copy = str::Dup(target ? target : "");
    if (!entry || !copy) {
        free(entry);
        free(copy);
        return nullptr;
    }
    *entry = XpsLinkEntry{copy, rect.x0, rect.y0, rect.x1, rect.y1, isTarget, nullptr};
    return entry;
}

// Frees entries from the page walk and those CompleteLinks appends alike, as both come from
// NewXpsLinkEntry. A null list is fine.
void FreeXpsLinks(XpsLinkEntry* list) {
    while (list) {
        XpsLinkEntry* next = list->next;
        free(list->target);
        free(list);
        list = next;
    }
}

XpsLinkEntry* CollectXpsLinks(fz_context* ctx, fz_document* doc, fz_page* page) {
    auto* xpsPage = reinterpret_cast<xps_page*>(page);
    fz_xml* root = fz_xml_root(xpsPage->xml);
    if (!root)
        return nullptr;
    // Relative addresses are resolved against the page part's folder.
    char baseUri[1024];
    fz_strlcpy(baseUri, xpsPage->fix->name, sizeof baseUri);
    // Cuts after the last slash and keeps it: "/Documents/1/Pages/1.fpage" becomes
    // "/Documents/1/Pages/".
    if (char* slash = strrchr(baseUri, '/'))
        slash[1] = 0;
    Walk w{ctx, XpsDoc(doc), baseUri, nullptr, nullptr};
    w.tail = &w.head;
    xps_resource* dict = nullptr;
    // The walk changes `w` inside fz_try; this keeps the entries found so far when an error ends
    // it early.
    fz_var(w);
    fz_var(dict);
    fz_try(ctx) {
        if (fz_xml* resources = fz_xml_down(fz_xml_find_down(root, "FixedPage.Resources")))
            dict = xps_parse_resource_dictionary(ctx, w.doc, baseUri, resources);
        // Starting from the identity leaves bounds in the page's own units, without the scaling
        // used for drawing.
        for (fz_xml* node = fz_xml_down(root); node; node = fz_xml_next(node))
            Element(w, fz_identity, dict, node, false, 0);
    }
    fz_always(ctx) {
        if (dict)
            xps_drop_resource_dictionary(ctx, w.doc, dict);
    }
    fz_catch(ctx) { fz_warn(ctx, "cannot read the links of page %s: %s", baseUri, fz_caught_message(ctx)); }
    // The caller owns the list, which after an error holds what was found before it.
    return w.head;
}

bool IsUriTarget(const char* target) {
    return target && (str::StartsWithI(target, "http:") || str::StartsWithI(target, "https:") ||
                      str::StartsWithI(target, "mailto:"));
}

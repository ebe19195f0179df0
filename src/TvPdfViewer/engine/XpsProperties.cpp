// The package's core properties (title, author, dates, ...), read once when
// the document loads.
#include <cstring>

#include "TvPdfViewer/engine/XpsEngineImpl.h"
#include "TvPdfViewer/engine/XpsParser.h"
#include "base/StrUtil.h"

namespace {

// The property names the engine answers to (those of PDF's document
// information, where one fits) and the core-properties elements they come from.
struct CoreProperty {
    const char* name;
    const char* element;
};
constexpr CoreProperty CORE_PROPERTIES[] = {
    {"Title", "title"},           {"Author", "creator"},           {"Subject", "subject"},
    {"Keywords", "keywords"},     {"CreationDate", "created"},     {"ModDate", "modified"},
    {"Description", "description"}, {"LastModifiedBy", "lastModifiedBy"}, {"Category", "category"},
};
constexpr int CORE_PROPERTY_COUNT = sizeof(CORE_PROPERTIES) / sizeof(CORE_PROPERTIES[0]);

// XPS and OpenXPS name the relationship alike at its end.
constexpr char CORE_PROPERTIES_RELATIONSHIP[] = "/metadata/core-properties";

// The part a relationship of the package's root points to, or an empty
// string. docLock held; throws.
void FindCorePropertiesPart(fz_context* ctx, xps_document* doc, char* part, size_t size) {
    part[0] = 0;
    char rels[] = "/_rels/.rels";
    if (!xps_has_part(ctx, doc, rels))
        return;
    xps_part* relsPart = xps_read_part(ctx, doc, rels);
    fz_xml_doc* xml = nullptr;
    fz_var(xml);
    fz_try(ctx) {
        xml = fz_parse_xml(ctx, relsPart->data, 0);
        for (fz_xml* rel = fz_xml_down(fz_xml_root(xml)); rel; rel = fz_xml_next(rel)) {
            const char* type = fz_xml_att(rel, "Type");
            char* target = fz_xml_att(rel, "Target");
            if (fz_xml_is_tag(rel, "Relationship") && type && target && str::EndsWithI(type, CORE_PROPERTIES_RELATIONSHIP)) {
                char root[] = "/";
                xps_resolve_url(ctx, doc, part, root, target, static_cast<int>(size));
                break;
            }
        }
    }
    fz_always(ctx) {
        fz_drop_xml(ctx, xml);
        xps_drop_part(ctx, doc, relsPart);
    }
    fz_catch(ctx) { fz_rethrow(ctx); }
}

// Each property's text (UTF-8) from the core-properties markup.
void ReadProperties(fz_xml* root, char** values) {
    for (fz_xml* item = fz_xml_down(root); item; item = fz_xml_next(item)) {
        for (int i = 0; i < CORE_PROPERTY_COUNT; i++) {
            const char* text = fz_xml_text(fz_xml_down(item));
            if (fz_xml_is_tag(item, CORE_PROPERTIES[i].element) && text && *text && !values[i])
                values[i] = str::Dup(text);
        }
    }
}

}  // namespace

// Missing or damaged properties leave the document without them.
void CXpsEngine::LoadProperties() {
    properties = static_cast<char**>(calloc(CORE_PROPERTY_COUNT, sizeof(char*)));
    if (!properties)
        return;
    xps_document* xps = XpsDoc(doc);
    xps_part* part = nullptr;
    fz_xml_doc* xml = nullptr;
    fz_var(part);
    fz_var(xml);
    fz_try(ctx) {
        char name[1024];
        FindCorePropertiesPart(ctx, xps, name, sizeof name);
        if (name[0] && xps_has_part(ctx, xps, name)) {
            part = xps_read_part(ctx, xps, name);
            xml = fz_parse_xml(ctx, part->data, 0);
            ReadProperties(fz_xml_root(xml), properties);
        }
    }
    fz_always(ctx) {
        fz_drop_xml(ctx, xml);
        if (part)
            xps_drop_part(ctx, xps, part);
    }
    fz_catch(ctx) { fz_warn(ctx, "cannot read the core properties: %s", fz_caught_message(ctx)); }
}

WCHAR* CXpsEngine::DocumentProperty(const char* name) {
    for (int i = 0; name && properties && i < CORE_PROPERTY_COUNT; i++) {
        if (str::Eq(name, CORE_PROPERTIES[i].name) && properties[i])
            return str::FromCodePage(properties[i], CP_UTF8);
    }
    return nullptr;
}

const int XPS_PROPERTY_COUNT = CORE_PROPERTY_COUNT;

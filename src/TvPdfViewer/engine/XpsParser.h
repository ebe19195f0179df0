// MuPDF's XPS layer as the XPS engine uses it. MuPDF keeps the records and
// helpers of its XPS interpreter in a private header; this one repeats, for
// the version we build against, the leading fields the engine reads (page
// part names, the named link targets of the fixed documents, a page's parsed
// markup) and the helpers it calls to measure the elements that carry links
// and names. Everything here runs under the engine's document lock.
#pragma once
#include <mupdf/fitz.h>

static_assert(FZ_VERSION_MAJOR == 1 && FZ_VERSION_MINOR == 21,
              "the XPS records below are those of MuPDF 1.21: check them against the new version");

extern "C" {

struct xps_document;

struct xps_fixpage {
    char* name;  // the FixedPage part, e.g. "/Documents/1/Pages/1.fpage"
    int number;
    int width;  // 1/96 inch; from the FixedDocument until the page loads
    int height;
    xps_fixpage* next;
};

struct xps_fixdoc {
    char* name;
    char* outline;
    xps_fixdoc* next;
};

// A LinkTarget of a FixedDocument: the name and the 0-based page it is on.
struct xps_target {
    char* name;
    int page;
    xps_target* next;
};

struct xps_page {
    fz_page super;
    xps_fixpage* fix;
    fz_xml_doc* xml;
};

// The leading fields of the document record.
struct xps_document_head {
    fz_document super;
    fz_archive* zip;
    char* start_part;
    xps_fixdoc* first_fixdoc;
    xps_fixdoc* last_fixdoc;
    xps_fixpage* first_page;
    xps_fixpage* last_page;
    int page_count;
    xps_target* target;
};

struct xps_part {
    char* name;
    fz_buffer* data;
};

struct xps_resource {
    char* name;
    char* base_uri;
    fz_xml_doc* base_xml;
    fz_xml* data;
    xps_resource* next;
    xps_resource* parent;
};

fz_document* xps_open_document_with_stream(fz_context* ctx, fz_stream* file);
int xps_has_part(fz_context* ctx, xps_document* doc, char* partname);
// Reads a part, also one split into pieces.
xps_part* xps_read_part(fz_context* ctx, xps_document* doc, char* partname);
void xps_drop_part(fz_context* ctx, xps_document* doc, xps_part* part);
void xps_resolve_url(fz_context* ctx, xps_document* doc, char* output, char* base_uri, char* path, int output_size);

xps_resource* xps_parse_resource_dictionary(fz_context* ctx, xps_document* doc, char* base_uri, fz_xml* root);
void xps_drop_resource_dictionary(fz_context* ctx, xps_document* doc, xps_resource* dict);
void xps_resolve_resource_reference(fz_context* ctx, xps_document* doc, xps_resource* dict, char** attp,
                                    fz_xml** tagp, char** urip);
fz_matrix xps_parse_transform(fz_context* ctx, xps_document* doc, char* att, fz_xml* tag, fz_matrix ctm);
fz_path* xps_parse_abbreviated_geometry(fz_context* ctx, xps_document* doc, char* geom, int* fill_rule);
fz_path* xps_parse_path_geometry(fz_context* ctx, xps_document* doc, xps_resource* dict, fz_xml* root,
                                 int stroking, int* fill_rule);
fz_font* xps_lookup_font(fz_context* ctx, xps_document* doc, char* base_uri, char* font_uri, char* style_att);
fz_text* xps_parse_glyphs_imp(fz_context* ctx, xps_document* doc, fz_matrix ctm, fz_font* font, float size,
                              float originx, float originy, int is_sideways, int bidi_level, char* indices,
                              char* unicode);
fz_xml* xps_lookup_alternate_content(fz_context* ctx, xps_document* doc, fz_xml* node);

}  // extern "C"

inline xps_document_head* XpsHead(fz_document* doc) { return reinterpret_cast<xps_document_head*>(doc); }
inline xps_document* XpsDoc(fz_document* doc) { return reinterpret_cast<xps_document*>(doc); }

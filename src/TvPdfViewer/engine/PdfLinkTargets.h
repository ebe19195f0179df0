// The engine's links: the link annotations of a page, the addresses found in
// its text and the targets of outline entries and attachments, each with
// what following it does.
#pragma once
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

enum class PdfLinkKind : int {
    GoTo = 0,    // dest: an explicit destination (normally an array)
    Uri = 1,     // dest: the address string
    Launch = 2,  // dest: a /Filespec dictionary or a file name
    Named = 3,   // dest: the action's name
    Action = 4,  // dest: the action dictionary (remote go-to and all others)
};

// A link in MuPDF's list form (so the page's list holds them all): the
// rectangle in page space, `uri` the address of URI links (empty for the
// others), and the kept destination object.
struct PdfLinkTarget {
    fz_link super;
    PdfLinkKind kind;
    pdf_obj* dest;
};

inline PdfLinkTarget* AsLinkTarget(fz_link* link) { return reinterpret_cast<PdfLinkTarget*>(link); }

// Where a link annotation or an outline item leads: its /Dest (named
// destinations resolved), or else its /A action. False when it leads
// nowhere usable: no destination, an unknown name, a URI that is no string,
// a launch without a file, a named action without a name.
bool ReadLinkTarget(fz_context* ctx, pdf_document* doc, pdf_obj* holder, PdfLinkKind* kind, pdf_obj** dest);

// The functions below throw the parser's errors.
// A new link (reference count 1) that keeps `dest`.
fz_link* NewPdfLink(fz_context* ctx, fz_rect rect, PdfLinkKind kind, pdf_obj* dest);
// A URI link for an address written as text (UTF-8).
fz_link* NewUriLink(fz_context* ctx, fz_rect rect, const char* address);
// The page's link annotations that lead somewhere, in the page's order.
fz_link* LoadLinkAnnotations(fz_context* ctx, pdf_document* doc, pdf_obj* pageObj);

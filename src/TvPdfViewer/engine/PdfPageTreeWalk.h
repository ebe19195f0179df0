// A walk over a document's page tree that reads every page's box and
// rotation and can stop after some pages and go on later (the engine keeps
// the document lock for short steps only). Every call needs docLock.
#pragma once
#include <mupdf/pdf.h>

#include "TvPdfViewer/engine/PdfEngineImpl.h"

class VisitedObjects;

// The attributes a page inherits from the nodes above it.
struct PdfInheritedAttrs {
    pdf_obj* mediaBox = nullptr;
    pdf_obj* cropBox = nullptr;
    pdf_obj* rotate = nullptr;

    PdfInheritedAttrs Below(fz_context* ctx, pdf_obj* node) const;
};

class PdfPageTreeWalk {
public:
    // Fills table[0 .. count - 1].
    PdfPageTreeWalk(PdfPageGeometry* table, int count);
    ~PdfPageTreeWalk();
    PdfPageTreeWalk(const PdfPageTreeWalk&) = delete;
    PdfPageTreeWalk& operator=(const PdfPageTreeWalk&) = delete;

    void Start(fz_context* ctx, pdf_obj* root);
    // Walks on over at most `budget` pages; true when the walk has ended
    // (done, or the tree turned out damaged).
    bool Step(fz_context* ctx, int budget);
    // Ended on a well-formed tree of exactly `count` pages.
    bool Succeeded() const;
    // Lets go of the nodes still held; the walk counts as damaged.
    void Abandon(fz_context* ctx);

private:
    // Deeper page trees are damaged (or hostile): the walk stops there.
    static constexpr int MAX_DEPTH = 64;

    struct Frame {
        pdf_obj* node;  // kept while on the stack
        PdfInheritedAttrs attrs;
        int next;         // the next kid to visit
        int foundBefore;  // pages found before this node
    };

    PdfPageGeometry* table;
    int count;
    int found = 0;
    bool damaged = false;
    VisitedObjects* visited;
    Frame stack[MAX_DEPTH] = {};
    int depth = 0;
};

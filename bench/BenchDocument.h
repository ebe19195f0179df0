// A document under benchmark: its bytes in memory, and the two ways of opening
// them (our engine, raw MuPDF).
#pragma once
#include <objidl.h>

#include <memory>
#include <string>
#include <vector>

#include <mupdf/fitz.h>

class BaseEngine;

namespace bench {

struct DocumentBytes {
    std::wstring path;
    std::vector<unsigned char> bytes;
};

bool ReadDocument(const std::wstring& path, DocumentBytes& out);

// Our engine (PDF or XPS, chosen by the bytes as the viewer chooses it) over
// a copy of the document's bytes, as the viewer opens them: the bytes are in
// memory already, as in the viewer, which reads a file once.
// None on failure.
BaseEngine* OpenOurs(const DocumentBytes& doc);

// Raw MuPDF over the same bytes in memory, in a context of its own.
class RawDocument {
public:
    explicit RawDocument(const DocumentBytes& doc);
    ~RawDocument();
    RawDocument(const RawDocument&) = delete;
    RawDocument& operator=(const RawDocument&) = delete;
    // Loads the page and asks its bounds (page numbers from 1).
    void BoundPage(int page);
    // Renders the page (1-based) to a pixmap at zoom (pixels per unit of our
    // engine's page space, as RenderPageBitmap takes it) and drops it.
    void RenderPage(int page, float zoom);
    // The page's structured text walked into `out` (a line break after each
    // line) and, when boxes are asked for, one box per character (an empty
    // one per line break), as our engine gives page text.
    void PageText(int page, std::wstring& out, std::vector<fz_rect>* boxes);
    fz_context* ctx = nullptr;
    fz_document* doc = nullptr;
    int pageCount = 0;
    // MuPDF's units (1/72 inch) to our engine's page units: XPS pages are
    // measured in 1/96 inch.
    float unitsPerPoint = 1.0f;

private:
    fz_stream* stream_ = nullptr;
};

// Up to `count` page numbers (1-based) spread evenly over the document.
std::vector<int> SamplePages(int pageCount, int count);

}  // namespace bench

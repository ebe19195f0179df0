// A document under benchmark: its bytes in memory, and the two ways of opening
// them (our engine, raw MuPDF).
#pragma once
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
// a stream of a copy of the bytes; none on failure.
BaseEngine* OpenOurs(const DocumentBytes& doc);

// Raw MuPDF over the same bytes, in a context of its own.
class RawDocument {
public:
    explicit RawDocument(const DocumentBytes& doc);
    ~RawDocument();
    RawDocument(const RawDocument&) = delete;
    RawDocument& operator=(const RawDocument&) = delete;
    // Renders the page (1-based) to a pixmap at zoom (pixels per unit of our
    // engine's page space, as RenderPageBitmap takes it) and drops it.
    void RenderPage(int page, float zoom);
    fz_context* ctx = nullptr;
    fz_document* doc = nullptr;
    int pageCount = 0;
    // MuPDF's units (1/72 inch) to our engine's page units: XPS pages are
    // measured in 1/96 inch.
    float unitsPerPoint = 1.0f;

private:
    fz_buffer* buffer_ = nullptr;
    fz_stream* stream_ = nullptr;
};

// Up to `count` page numbers (1-based) spread evenly over the document.
std::vector<int> SamplePages(int pageCount, int count);

}  // namespace bench

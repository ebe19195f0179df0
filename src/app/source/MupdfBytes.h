// A document's bytes as MuPDF reads them, with a limit on how much it may
// read: a damaged file of gigabytes makes MuPDF's repair scan it to the end,
// and telling a document's kind and properties must not take that long.
#pragma once
#include <cstdint>

#include <mupdf/fitz.h>

#include "app/source/SourceBytes.h"

namespace app::source {

// A MuPDF context for one reading on one thread (a clone of the engines'
// shared one); Get() is null when MuPDF could not be set up.
class MupdfContext {
public:
    MupdfContext();
    ~MupdfContext();
    MupdfContext(const MupdfContext&) = delete;
    MupdfContext& operator=(const MupdfContext&) = delete;
    fz_context* Get() const { return m_ctx; }

private:
    fz_context* m_ctx = nullptr;
};

// A stream over the bytes from `start` on (offset 0 of the stream), that ends
// once `budget` bytes have been read in all. Throws as MuPDF functions do; the
// bytes must outlive the stream.
fz_stream* OpenBytesStream(fz_context* ctx, const SourceBytes& bytes, uint64_t start, uint64_t budget);

}  // namespace app::source

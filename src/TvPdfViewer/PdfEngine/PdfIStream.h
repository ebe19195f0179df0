// MuPDF streams reading an IStream that does not hold its bytes in memory
// (streams over memory are read by MuPDF directly, see PdfSource).
#pragma once
#include <windows.h>
#include <objidl.h>

#include <cstdint>

#include <mupdf/fitz.h>

// The IStream, its size (measured once: reads never go past it, whatever
// the stream would do there) and the lock that keeps the reads of several
// MuPDF streams (one per engine) apart: each read seeks to its own position
// first.
struct SharedIStream {
    IStream* stream;
    uint64_t size;
    CRITICAL_SECTION lock;
    LONG refs;
};

// Takes a reference on the IStream (none on failure, also when its size
// cannot be found).
SharedIStream* NewSharedIStream(IStream* stream);
void KeepSharedIStream(SharedIStream* shared);
void DropSharedIStream(SharedIStream* shared);

// A new MuPDF stream at offset 0 over the shared IStream. It reads large
// blocks and keeps the last one across seeks that land inside it. Throws on
// failure.
fz_stream* OpenIStream(fz_context* ctx, SharedIStream* shared);

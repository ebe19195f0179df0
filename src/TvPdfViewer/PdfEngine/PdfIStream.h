// MuPDF streams reading an IStream.
#pragma once
#include <windows.h>
#include <objidl.h>

#include <mupdf/fitz.h>

// The IStream and the lock that keeps the reads of several MuPDF streams
// (one per engine) apart: each read seeks to its own stream's position first.
struct SharedIStream {
    IStream* stream;
    CRITICAL_SECTION lock;
    LONG refs;
};

// Takes a reference on the IStream (none on failure).
SharedIStream* NewSharedIStream(IStream* stream);
void KeepSharedIStream(SharedIStream* shared);
void DropSharedIStream(SharedIStream* shared);

// A new MuPDF stream at offset 0 over the shared IStream. Throws on failure.
fz_stream* OpenIStream(fz_context* ctx, SharedIStream* shared);

// Where a document's bytes come from (PDF or XPS): a block in memory, or a
// file on disk. An engine and its copies (which run on other threads) share
// one source; each opens streams of its own over it, with positions of their
// own, so their reads never disturb each other.
#pragma once
#include <windows.h>
#include <objidl.h>

#include <mupdf/fitz.h>

class PdfSource {
public:
    // Each takes its own reference on what it is given; none on failure.
    static PdfSource* FromBuffer(fz_context* ctx, fz_buffer* buffer);
    // A copy of `size` bytes at `data`.
    static PdfSource* FromBytes(fz_context* ctx, const void* data, size_t size);
    // All the bytes of a stream, read once into memory.
    static PdfSource* FromIStream(fz_context* ctx, IStream* stream);
    static PdfSource* FromFile(const WCHAR* path);
    // A file read into memory when it is small, otherwise read on demand.
    static PdfSource* FromPath(fz_context* ctx, const WCHAR* path);

    void AddRef();
    void Release(fz_context* ctx);

    // A new stream over the bytes, at offset 0. Throws on failure.
    fz_stream* Open(fz_context* ctx);
    // A new buffer with all the bytes: the length is found by seeking to the
    // end, and exactly that many bytes must be read. Throws on failure.
    fz_buffer* ReadAll(fz_context* ctx);

private:
    PdfSource() = default;
    ~PdfSource();

    LONG refs = 1;
    fz_buffer* buffer = nullptr;
    WCHAR* path = nullptr;
};

// CopyFileData of the engines: a new malloc() block with all the bytes of
// `source` (read under docLock), else of the file `fileName` (may be none),
// its size stored through cbCount; none on failure.
unsigned char* CopyDocumentBytes(PdfSource* source, fz_context* ctx, CRITICAL_SECTION* docLock,
                                 const WCHAR* fileName, size_t* cbCount);

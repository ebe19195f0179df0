// Where a document's bytes come from (PDF or XPS): an IStream, a block in memory or a
// file on disk. An engine and its copies (which run on other threads) share
// one source; each opens streams of its own over it, with positions of their
// own, so their reads never disturb each other. The bytes of one of our
// memory streams are read by MuPDF directly: the source keeps the stream
// (and so its bytes) alive for as long as any engine uses it.
#pragma once
#include <windows.h>
#include <objidl.h>

#include <mupdf/fitz.h>

class PdfSource {
public:
    // Each takes its own reference on what it is given; none on failure.
    static PdfSource* FromIStream(IStream* stream);
    static PdfSource* FromBuffer(fz_context* ctx, fz_buffer* buffer);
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
    IStream* memoryStream = nullptr;  // referenced; its bytes:
    const unsigned char* memoryBytes = nullptr;
    size_t memorySize = 0;
    struct SharedIStream* shared = nullptr;
    fz_buffer* buffer = nullptr;
    WCHAR* path = nullptr;
};

// CopyFileData of the engines: a new malloc() block with all the bytes of
// `source` (read under docLock), else of the file `fileName` (may be none),
// its size stored through cbCount; none on failure.
unsigned char* CopyDocumentBytes(PdfSource* source, fz_context* ctx, CRITICAL_SECTION* docLock,
                                 const WCHAR* fileName, size_t* cbCount);

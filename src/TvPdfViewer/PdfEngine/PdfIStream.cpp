#include "TvPdfViewer/PdfEngine/PdfIStream.h"

#include <new>

#include "TvPdfViewer/PdfEngine/EngineLock.h"

namespace {

constexpr ULONG BUFFER_SIZE = 4096;

struct StreamState {
    SharedIStream* shared;
    int64_t position;  // of the next byte to read from the IStream
    unsigned char buffer[BUFFER_SIZE];
};

StreamState* State(fz_stream* stm) { return static_cast<StreamState*>(stm->state); }

int NextBytes(fz_context* ctx, fz_stream* stm, size_t max) {
    StreamState* state = State(stm);
    ULONG wanted = max < BUFFER_SIZE ? static_cast<ULONG>(max) : BUFFER_SIZE;
    ULONG read = 0;
    HRESULT hr;
    {
        ScopedLock lock(&state->shared->lock);
        LARGE_INTEGER at;
        at.QuadPart = state->position;
        hr = state->shared->stream->Seek(at, STREAM_SEEK_SET, nullptr);
        if (SUCCEEDED(hr))
            hr = state->shared->stream->Read(state->buffer, wanted, &read);
    }
    if (FAILED(hr))
        fz_throw(ctx, FZ_ERROR_GENERIC, "read error: 0x%08lx", static_cast<unsigned long>(hr));
    state->position += read;
    stm->rp = state->buffer;
    stm->wp = state->buffer + read;
    stm->pos += read;
    if (read == 0)
        return EOF;
    return *stm->rp++;
}

void SeekBytes(fz_context* ctx, fz_stream* stm, int64_t offset, int whence) {
    StreamState* state = State(stm);
    HRESULT hr;
    ULARGE_INTEGER now = {};
    {
        ScopedLock lock(&state->shared->lock);
        LARGE_INTEGER to;
        // The IStream's own position belongs to whichever stream read last.
        to.QuadPart = whence == SEEK_CUR ? stm->pos + offset : offset;
        DWORD origin = whence == SEEK_END ? STREAM_SEEK_END : STREAM_SEEK_SET;
        hr = state->shared->stream->Seek(to, origin, &now);
    }
    if (FAILED(hr)) {
        fz_warn(ctx, "cannot seek in stream: 0x%08lx", static_cast<unsigned long>(hr));
        return;
    }
    state->position = static_cast<int64_t>(now.QuadPart);
    stm->pos = state->position;
    stm->rp = stm->wp = state->buffer;
}

void DropState(fz_context* ctx, void* opaque) {
    auto* state = static_cast<StreamState*>(opaque);
    DropSharedIStream(state->shared);
    fz_free(ctx, state);
}

}  // namespace

SharedIStream* NewSharedIStream(IStream* stream) {
    if (!stream)
        return nullptr;
    auto* shared = new (std::nothrow) SharedIStream();
    if (!shared)
        return nullptr;
    shared->stream = stream;
    stream->AddRef();
    InitializeCriticalSection(&shared->lock);
    shared->refs = 1;
    return shared;
}

void KeepSharedIStream(SharedIStream* shared) { InterlockedIncrement(&shared->refs); }

void DropSharedIStream(SharedIStream* shared) {
    if (!shared || InterlockedDecrement(&shared->refs) != 0)
        return;
    shared->stream->Release();
    DeleteCriticalSection(&shared->lock);
    delete shared;
}

fz_stream* OpenIStream(fz_context* ctx, SharedIStream* shared) {
    auto* state = static_cast<StreamState*>(fz_malloc_no_throw(ctx, sizeof(StreamState)));
    if (!state)
        fz_throw(ctx, FZ_ERROR_MEMORY, "out of memory for a stream");
    state->shared = shared;
    state->position = 0;
    KeepSharedIStream(shared);
    // fz_new_stream drops the state when it fails.
    fz_stream* stm = fz_new_stream(ctx, state, NextBytes, DropState);
    stm->seek = SeekBytes;
    LARGE_INTEGER zero = {};
    ScopedLock lock(&shared->lock);
    shared->stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    return stm;
}

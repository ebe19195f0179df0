#include "TvPdfViewer/PdfEngine/PdfIStream.h"

#include <new>

#include "TvPdfViewer/PdfEngine/EngineLock.h"

namespace {

// MuPDF asks for single bytes as often as for whole blocks; every request is
// answered from a block of this size.
constexpr ULONG BLOCK_SIZE = 64 * 1024;

struct StreamState {
    SharedIStream* shared;
    int64_t blockStart;  // offset of block[0]
    ULONG blockLen;      // valid bytes in block
    unsigned char block[BLOCK_SIZE];
};

StreamState* State(fz_stream* stm) { return static_cast<StreamState*>(stm->state); }

// Serves the bytes from `offset` on out of the block: MuPDF reads from rp to
// wp, and pos is the offset of wp.
int ServeFromBlock(fz_stream* stm, StreamState* state, int64_t offset) {
    stm->rp = state->block + (offset - state->blockStart);
    stm->wp = state->block + state->blockLen;
    stm->pos = state->blockStart + state->blockLen;
    if (stm->rp == stm->wp)
        return EOF;
    return *stm->rp++;
}

bool InBlock(const StreamState* state, int64_t offset) {
    return offset >= state->blockStart && offset < state->blockStart + int64_t(state->blockLen);
}

int NextBytes(fz_context* ctx, fz_stream* stm, size_t) {
    StreamState* state = State(stm);
    int64_t offset = stm->pos;  // the next byte wanted
    if (InBlock(state, offset))
        return ServeFromBlock(stm, state, offset);
    uint64_t size = state->shared->size;
    if (offset < 0 || uint64_t(offset) >= size) {
        stm->rp = stm->wp = state->block;
        return EOF;
    }
    uint64_t left = size - uint64_t(offset);
    ULONG wanted = left < BLOCK_SIZE ? ULONG(left) : BLOCK_SIZE;
    ULONG read = 0;
    HRESULT hr;
    {
        ScopedLock lock(&state->shared->lock);
        LARGE_INTEGER at;
        at.QuadPart = offset;
        hr = state->shared->stream->Seek(at, STREAM_SEEK_SET, nullptr);
        if (SUCCEEDED(hr))
            hr = state->shared->stream->Read(state->block, wanted, &read);
    }
    if (FAILED(hr)) {
        state->blockLen = 0;
        fz_throw(ctx, FZ_ERROR_GENERIC, "read error: 0x%08lx", static_cast<unsigned long>(hr));
    }
    state->blockStart = offset;
    state->blockLen = read < wanted ? read : wanted;
    return ServeFromBlock(stm, state, offset);
}

// Positions outside 0..size are clamped, as for MuPDF's memory streams. The
// block is kept: a later read inside it costs no IStream call.
void SeekBytes(fz_context* ctx, fz_stream* stm, int64_t offset, int whence) {
    StreamState* state = State(stm);
    int64_t size = int64_t(state->shared->size);
    int64_t target = whence == SEEK_END ? size + offset : whence == SEEK_CUR ? fz_tell(ctx, stm) + offset : offset;
    if (target < 0)
        target = 0;
    if (target > size)
        target = size;
    if (InBlock(state, target)) {
        stm->rp = state->block + (target - state->blockStart);
        stm->wp = state->block + state->blockLen;
        stm->pos = state->blockStart + state->blockLen;
    } else {
        stm->rp = stm->wp = state->block;
        stm->pos = target;
    }
}

void DropState(fz_context* ctx, void* opaque) {
    auto* state = static_cast<StreamState*>(opaque);
    DropSharedIStream(state->shared);
    fz_free(ctx, state);
}

bool StreamSize(IStream* stream, uint64_t* size) {
    STATSTG stat = {};
    if (SUCCEEDED(stream->Stat(&stat, STATFLAG_NONAME))) {
        *size = stat.cbSize.QuadPart;
        return true;
    }
    LARGE_INTEGER zero = {};
    ULARGE_INTEGER end = {};
    if (FAILED(stream->Seek(zero, STREAM_SEEK_END, &end)))
        return false;
    *size = end.QuadPart;
    return true;
}

}  // namespace

SharedIStream* NewSharedIStream(IStream* stream) {
    uint64_t size = 0;
    if (!stream || !StreamSize(stream, &size) || size > uint64_t(INT64_MAX))
        return nullptr;
    auto* shared = new (std::nothrow) SharedIStream();
    if (!shared)
        return nullptr;
    shared->stream = stream;
    shared->size = size;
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
    state->blockStart = 0;
    state->blockLen = 0;
    KeepSharedIStream(shared);
    // fz_new_stream drops the state when it fails.
    fz_stream* stm = fz_new_stream(ctx, state, NextBytes, DropState);
    stm->seek = SeekBytes;
    return stm;
}

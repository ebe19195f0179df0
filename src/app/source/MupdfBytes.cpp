#include "app/source/MupdfBytes.h"

#include "TvPdfViewer/engine/MuPdfContext.h"

namespace app::source {

namespace {

// The budget is counted in pieces of this size; MuPDF reads the bytes in place.
constexpr size_t CHUNK_BYTES = 16 * 1024;

struct BytesWindow {
    const unsigned char* data;  // of the window
    uint64_t length;            // of the window
    uint64_t position;          // in the window, of the next byte to read
    uint64_t budget;            // bytes left to read
    // Where the read pointers rest between pieces: MuPDF's lexer steps back
    // one byte after the end of the data, which must stay inside memory.
    unsigned char rest[2];
};

void Rest(fz_stream* stm, BytesWindow* window) { stm->rp = stm->wp = window->rest + 1; }

int NextChunk(fz_context*, fz_stream* stm, size_t) {
    auto* window = static_cast<BytesWindow*>(stm->state);
    uint64_t left = window->position < window->length ? window->length - window->position : 0;
    if (left > window->budget)
        left = window->budget;
    size_t count = left < CHUNK_BYTES ? static_cast<size_t>(left) : CHUNK_BYTES;
    if (count == 0) {
        Rest(stm, window);
        return EOF;
    }
    // MuPDF only reads between rp and wp.
    stm->rp = const_cast<unsigned char*>(window->data + window->position);
    stm->wp = stm->rp + count;
    window->position += count;
    window->budget -= count;
    stm->pos = static_cast<int64_t>(window->position);
    return *stm->rp++;
}

void SeekWindow(fz_context*, fz_stream* stm, int64_t offset, int whence) {
    auto* window = static_cast<BytesWindow*>(stm->state);
    int64_t base = whence == SEEK_END ? static_cast<int64_t>(window->length) : whence == SEEK_CUR ? stm->pos : 0;
    int64_t to = base + offset;
    window->position = to < 0 ? 0 : static_cast<uint64_t>(to);
    stm->pos = static_cast<int64_t>(window->position);
    Rest(stm, window);
}

void DropWindow(fz_context* ctx, void* state) { fz_free(ctx, state); }

}  // namespace

MupdfContext::MupdfContext() : m_ctx(NewEngineContext()) {}

MupdfContext::~MupdfContext() { DropEngineContext(m_ctx); }

fz_stream* OpenBytesStream(fz_context* ctx, const SourceBytes& bytes, uint64_t start, uint64_t budget) {
    auto* window = static_cast<BytesWindow*>(fz_malloc(ctx, sizeof(BytesWindow)));
    uint64_t from = start < bytes.Size() ? start : bytes.Size();
    window->data = bytes.data + from;
    window->length = bytes.Size() - from;
    window->position = 0;
    window->budget = budget;
    window->rest[0] = window->rest[1] = 0;
    // fz_new_stream drops the state when it fails.
    fz_stream* stm = fz_new_stream(ctx, window, NextChunk, DropWindow);
    stm->seek = SeekWindow;
    Rest(stm, window);
    return stm;
}

}  // namespace app::source

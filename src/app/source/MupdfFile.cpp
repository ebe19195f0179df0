/*
 * Lets MuPDF read a file from a given offset through callbacks, with a cap on the bytes read.
 * OpenFileStream sets up a window that the stream owns; NextChunk refills its buffer from the file
 * and SeekWindow moves the position. Position and budget are separate, so going back and reading
 * again costs budget a second time.
 */
#include "app/source/MupdfFile.h"

#include "TvPdfViewer/PdfEngine/MuPdfContext.h"

namespace app::source {

namespace {

constexpr size_t kChunk = 16 * 1024;

struct FileWindow {
    const SourceFile* file;
    uint64_t start;     // of the window in the file
    uint64_t length;    // of the window
    uint64_t position;  // in the window, of the next byte to read
    uint64_t budget;    // bytes left to read
    unsigned char buffer[kChunk];
};

int NextChunk(fz_context* ctx, fz_stream* stm, size_t) {
    auto* window = static_cast<FileWindow*>(stm->state);
    uint64_t left = window->position < window->length ? window->length - window->position : 0;
    if (left > window->budget)
        left = window->budget;
    size_t count = left < kChunk ? static_cast<size_t>(left) : kChunk;
    // To MuPDF a spent budget looks just like the end of the file.
    if (count == 0)
        return EOF;
    if (!window->file->ReadAt(window->start + window->position, window->buffer, count))
        fz_throw(ctx, FZ_ERROR_GENERIC, "cannot read the file");
    window->position += count;
    window->budget -= count;
    stm->rp = window->buffer;
    stm->wp = window->buffer + count;
    // MuPDF takes pos as the position of the buffer's end (wp), and expects the callback to return
    // the first byte as already consumed.
    stm->pos = static_cast<int64_t>(window->position);
    return *stm->rp++;
}

void SeekWindow(fz_context*, fz_stream* stm, int64_t offset, int whence) {
    auto* window = static_cast<FileWindow*>(stm->state);
    int64_t base = whence == SEEK_END ? static_cast<int64_t>(window->length) : whence == SEEK_CUR ? stm->pos : 0;
    int64_t to = base + offset;
    // A position past the end is kept; NextChunk then finds nothing left and reports the end.
    window->position = to < 0 ? 0 : static_cast<uint64_t>(to);
    stm->pos = static_cast<int64_t>(window->position);
    // Empties the buffer, so that the next read fetches from the new position.
    stm->rp = stm->wp = window->buffer;
}

void DropWindow(fz_context* ctx, void* state) { fz_free(ctx, state); }

}  // namespace

MupdfContext::MupdfContext() : ctx_(NewEngineContext()) {}

MupdfContext::~MupdfContext() { DropEngineContext(ctx_); }

fz_stream* OpenFileStream(fz_context* ctx, const SourceFile& file, uint64_t start, uint64_t budget) {
    auto* window = static_cast<FileWindow*>(fz_malloc(ctx, sizeof(FileWindow)));
    window->file = &file;
    window->start = start < file.Size() ? start : file.Size();
    window->length = file.Size() - window->start;
    window->position = 0;
    window->budget = budget;
    // fz_new_stream drops the state when it fails.
    fz_stream* stm = fz_new_stream(ctx, window, NextChunk, DropWindow);
    stm->seek = SeekWindow;
    return stm;
}

}  // namespace app::source

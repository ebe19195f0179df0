/*
 * Holds a document's bytes as a MuPDF buffer or as a file path, and opens streams over whichever
 * is set. The ways in from bytes, from an IStream and from small files all end in FromBuffer,
 * which takes a reference of its own, so each of them drops the one it created. A source starts
 * with one reference, and the last Release drops the buffer and deletes the object. ReadAll reads
 * through Open, and CopyDocumentBytes calls it under the document lock, with the named file as a
 * second choice.
 */
#include "TvPdfViewer/engine/PdfSource.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "TvPdfViewer/engine/EngineLock.h"
#include "base/FileUtil.h"
#include "base/StrUtil.h"

// A null buffer gives a null source, so a failed allocation can be passed straight in.
PdfSource* PdfSource::FromBuffer(fz_context* ctx, fz_buffer* buffer) {
    PdfSource* source = buffer ? new (std::nothrow) PdfSource() : nullptr;
    if (source)
        source->buffer = fz_keep_buffer(ctx, buffer);
    return source;
}

PdfSource* PdfSource::FromBytes(fz_context* ctx, const void* data, size_t size) {
    // A null pointer is accepted only together with size 0.
    if (!data && size)
        return nullptr;
    fz_buffer* buffer = nullptr;
    fz_var(buffer);
    fz_try(ctx) { buffer = fz_new_buffer_from_copied_data(ctx, static_cast<const unsigned char*>(data), size); }
    fz_catch(ctx) { buffer = nullptr; }
    PdfSource* source = PdfSource::FromBuffer(ctx, buffer);
    // FromBuffer holds its own reference, so this one goes on success and failure alike;
    // fz_drop_buffer accepts null.
    fz_drop_buffer(ctx, buffer);
    return source;
}

namespace {

// Stat leaves the read position alone. The second way moves it to the end, so the caller has to
// rewind before reading.
bool StreamSize(IStream* stream, uint64_t* size) {
    STATSTG stat = {};
    // Without STATFLAG_NONAME the stream could return an allocated name that would have to be
    // freed here.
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

// Turns MuPDF's exception into a null result, so FromIStream can leave by plain returns.
fz_buffer* NewBufferOrNone(fz_context* ctx, size_t capacity) {
    fz_buffer* buffer = nullptr;
    fz_var(buffer);
    fz_try(ctx) { buffer = fz_new_buffer(ctx, capacity); }
    fz_catch(ctx) { buffer = nullptr; }
    return buffer;
}

// A stream is read in pieces of this size: a single IStream::Read takes a ULONG.
constexpr ULONG READ_PIECE = 1u << 20;

}  // namespace

PdfSource* PdfSource::FromIStream(fz_context* ctx, IStream* stream) {
    uint64_t size = 0;
    // The size is the stream's word: no more is read, whatever the stream would
    // give past it, and a size no block can hold is refused before it is asked for.
    if (!stream || !StreamSize(stream, &size) || size >= SIZE_MAX / 2)
        return nullptr;
    LARGE_INTEGER zero = {};
    if (FAILED(stream->Seek(zero, STREAM_SEEK_SET, nullptr)))
        return nullptr;
    // The extra byte keeps the capacity above zero for an empty stream. The sum cannot overflow,
    // as the size was limited above.
    fz_buffer* buffer = NewBufferOrNone(ctx, static_cast<size_t>(size) + 1);
    if (!buffer)
        return nullptr;
    size_t done = 0;
    while (done < size) {
        uint64_t left = size - done;
        // A stream of 2.5 MiB is asked for as 1 MiB, 1 MiB and 512 KiB. A Read may deliver less
        // than asked; the next turn then asks for what is left.
        ULONG wanted = left < READ_PIECE ? static_cast<ULONG>(left) : READ_PIECE;
        ULONG read = 0;
        // A successful read of 0 bytes means the stream has ended early; without this test the
        // loop would never finish.
        if (FAILED(stream->Read(buffer->data + done, wanted, &read)) || read == 0)
            break;
        // Capped at what was asked for, so done cannot pass size and the subtraction above cannot
        // wrap.
        done += read < wanted ? read : wanted;
    }
    buffer->len = done;
    // A stream that delivered less than its stated size is refused, not kept in part.
    PdfSource* source = done == size ? PdfSource::FromBuffer(ctx, buffer) : nullptr;
    fz_drop_buffer(ctx, buffer);
    return source;
}

// Only the path is copied. The file is first touched in Open, so a missing file shows up there as
// an exception.
PdfSource* PdfSource::FromFile(const WCHAR* path) {
    WCHAR* copy = str::Dup(path);
    PdfSource* source = copy ? new (std::nothrow) PdfSource() : nullptr;
    if (!source) {
        free(copy);
        return nullptr;
    }
    source->path = copy;
    return source;
}

// Smaller files are read into memory at once; larger ones are read on demand.
constexpr int64_t MAX_FILE_IN_MEMORY = 10 * 1024 * 1024;

PdfSource* PdfSource::FromPath(fz_context* ctx, const WCHAR* path) {
    int64_t size = FileSize(path);
    // A file of exactly 10 MiB is already read on demand. A negative size, a failed read or a
    // failed copy also ends in FromFile.
    if (size >= 0 && size < MAX_FILE_IN_MEMORY) {
        size_t len = 0;
        char* data = ReadWholeFile(path, &len);
        fz_buffer* buffer = nullptr;
        fz_var(buffer);
        if (data) {
            fz_try(ctx) { buffer = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<unsigned char*>(data), len); }
            fz_catch(ctx) { buffer = nullptr; }
            free(data);
        }
        PdfSource* source = buffer ? PdfSource::FromBuffer(ctx, buffer) : nullptr;
        fz_drop_buffer(ctx, buffer);
        if (source)
            return source;
    }
    return PdfSource::FromFile(path);
}

// Dropping the buffer needs a context, which a destructor does not get, so Release does that
// first.
PdfSource::~PdfSource() { free(path); }

void PdfSource::AddRef() { InterlockedIncrement(&refs); }

void PdfSource::Release(fz_context* ctx) {
    if (InterlockedDecrement(&refs) != 0)
        return;
    fz_drop_buffer(ctx, buffer);
    delete this;
}

fz_stream* PdfSource::Open(fz_context* ctx) {
    if (buffer)
        return fz_open_buffer(ctx, buffer);
    return fz_open_file_w(ctx, path);
}

fz_buffer* PdfSource::ReadAll(fz_context* ctx) {
    // Outside fz_try on purpose: if Open throws, there is nothing to drop yet and the exception
    // goes to the caller.
    fz_stream* stm = Open(ctx);
    fz_buffer* all = nullptr;
    fz_var(all);
    fz_try(ctx) {
        fz_seek(ctx, stm, 0, SEEK_END);
        int64_t length = fz_tell(ctx, stm);
        fz_seek(ctx, stm, 0, SEEK_SET);
        if (length < 0 || static_cast<uint64_t>(length) >= SIZE_MAX / 2)
            fz_throw(ctx, FZ_ERROR_GENERIC, "stream of unusable length");
        all = fz_new_buffer(ctx, static_cast<size_t>(length) + 1);
        size_t read = fz_read(ctx, stm, all->data, static_cast<size_t>(length));
        if (read != static_cast<size_t>(length))
            fz_throw(ctx, FZ_ERROR_GENERIC, "stream ended early");
        // fz_read fills the block without touching the buffer's length, so it is set here.
        all->len = read;
    }
    fz_always(ctx) { fz_drop_stream(ctx, stm); }
    fz_catch(ctx) {
        fz_drop_buffer(ctx, all);
        fz_rethrow(ctx);
    }
    return all;
}

unsigned char* CopyDocumentBytes(PdfSource* source, fz_context* ctx, CRITICAL_SECTION* docLock,
                                 const WCHAR* fileName, size_t* cbCount) {
    unsigned char* data = nullptr;
    size_t len = 0;
    {
        ScopedLock lock(docLock);
        fz_buffer* all = nullptr;
        fz_var(all);
        fz_var(data);
        fz_var(len);
        fz_try(ctx) {
            all = source->ReadAll(ctx);
            // malloc(0) may return null, which would look like a failure, so an empty document
            // gets a block of one byte.
            data = static_cast<unsigned char*>(malloc(all->len ? all->len : 1));
            if (data) {
                memcpy(data, all->data, all->len);
                len = all->len;
            }
        }
        fz_always(ctx) { fz_drop_buffer(ctx, all); }
        fz_catch(ctx) { data = nullptr; }
    }
    // Reached with null after an exception or a failed malloc, and the lock is already released.
    // If this fails too, cbCount is left as it was.
    if (!data && fileName)
        data = reinterpret_cast<unsigned char*>(ReadWholeFile(fileName, &len));
    if (data && cbCount)
        *cbCount = len;
    return data;
}

/*
 * Serves a fixed run of bytes through IStream, so that code wanting a stream can read from memory.
 * SharedBytes owns the block and counts its users, while a MemoryStream holds one reference to it
 * and adds a position of its own. Both factories first build the SharedBytes, by copying or by
 * taking over a global block, and pass its initial reference through StreamOver into the stream.
 * Clone adds a reference rather than copying, so the block goes when the last stream on it is
 * released. Calls that would change the bytes are refused.
 */
#include "base/MemoryStream.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// The bytes, shared by a stream and its clones; they never change.
class SharedBytes {
public:
    static SharedBytes* Copy(const void* data, size_t size) {
        // malloc(0) may return null, which would look like a failure; asking for at least one byte
        // lets an empty stream succeed.
        void* copy = malloc(size > 0 ? size : 1);
        if (!copy)
            return nullptr;
        // For size 0, `data` may be null, and memcpy must not be given a null pointer even for no
        // bytes.
        if (size > 0)
            memcpy(copy, data, size);
        auto* bytes = new (std::nothrow) SharedBytes(static_cast<unsigned char*>(copy), size, nullptr);
        if (!bytes)
            free(copy);
        return bytes;
    }

    // Takes `mem` in every case.
    static SharedBytes* Adopt(HGLOBAL mem, size_t size) {
        if (!mem)
            return nullptr;
        // The block stays locked for as long as the object lives: a movable block has a fixed
        // address only while locked, and data_ points straight into it.
        void* locked = size <= GlobalSize(mem) ? GlobalLock(mem) : nullptr;
        auto* bytes = locked ? new (std::nothrow) SharedBytes(static_cast<unsigned char*>(locked), size, mem)
                             : nullptr;
        if (!bytes) {
            if (locked)
                GlobalUnlock(mem);
            GlobalFree(mem);
        }
        return bytes;
    }

    // Each Keep needs one matching Drop. The object deletes itself on the last Drop, so a caller
    // must not touch it after giving up its reference.
    void Keep() { InterlockedIncrement(&refs_); }
    void Drop() {
        if (InterlockedDecrement(&refs_) == 0)
            delete this;
    }

    const unsigned char* Data() const { return data_; }
    uint64_t Size() const { return size_; }

private:
    SharedBytes(unsigned char* data, size_t size, HGLOBAL mem) : data_(data), size_(size), mem_(mem) {}
    // The block must be released the way it was obtained: mem_ tells a locked global block from
    // malloc memory.
    ~SharedBytes() {
        if (mem_) {
            GlobalUnlock(mem_);
            GlobalFree(mem_);
        } else {
            free(data_);
        }
    }

    // Starts at 1 for whoever creates the object; the MemoryStream constructor takes that
    // reference over without raising the count.
    LONG refs_ = 1;
    unsigned char* data_;
    size_t size_;
    HGLOBAL mem_;  // none when data_ is our own copy
};

// A COM object whose only changing state is its reference count and its position.
class MemoryStream final : public IStream {
public:
    // Takes the caller's reference to `bytes`.
    MemoryStream(SharedBytes* bytes, uint64_t position) : bytes_(bytes), position_(position) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out)
            return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ISequentialStream) ||
            IsEqualIID(iid, IID_IStream)) {
            *out = static_cast<IStream*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because refs_ is gone once the object has deleted itself.
        LONG left = InterlockedDecrement(&refs_);
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

    // ISequentialStream
    HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG wanted, ULONG* read) override {
        if (read)
            *read = 0;
        if (!buffer && wanted > 0)
            return STG_E_INVALIDPOINTER;
        // One read of the position: another thread moving it cannot push
        // this copy outside the bytes.
        uint64_t at = position_;
        uint64_t size = bytes_->Size();
        // The comparison comes first because the subtraction is unsigned and would wrap to a huge
        // count for a position past the end.
        uint64_t available = at < size ? size - at : 0;
        ULONG count = available < wanted ? static_cast<ULONG>(available) : wanted;
        if (count > 0)
            memcpy(buffer, bytes_->Data() + at, count);
        position_ = at + count;
        if (read)
            *read = count;
        // A short read still succeeds, with S_FALSE. With 10 bytes, position 8 and 5 wanted, 2
        // bytes are copied, the position becomes 10 and S_FALSE is returned.
        return count == wanted ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Write(const void*, ULONG, ULONG* written) override {
        if (written)
            *written = 0;
        return STG_E_ACCESSDENIED;
    }

    // IStream
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override {
        int64_t base;
        switch (origin) {
        case STREAM_SEEK_SET:
            base = 0;
            break;
        case STREAM_SEEK_CUR:
            base = static_cast<int64_t>(position_.load());
            break;
        case STREAM_SEEK_END:
            base = static_cast<int64_t>(bytes_->Size());
            break;
        default:
            return STG_E_INVALIDFUNCTION;
        }
        // The base is never negative, so adding a negative offset cannot overflow: from 10, a move
        // of -10 gives 0 and -11 is refused. For a positive offset the limit is tested by
        // subtraction, since the sum itself might overflow. A refused move leaves the position as
        // it was.
        int64_t offset = move.QuadPart;
        // Before the start (or beyond what 63 bits hold) is refused; past
        // the end is allowed and reads nothing there.
        if ((offset < 0 && base + offset < 0) || (offset > 0 && base > INT64_MAX - offset))
            return STG_E_INVALIDFUNCTION;
        position_ = static_cast<uint64_t>(base + offset);
        if (newPosition)
            newPosition->QuadPart = base + offset;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) override { return STG_E_ACCESSDENIED; }
    HRESULT STDMETHODCALLTYPE CopyTo(IStream* target, ULARGE_INTEGER wanted, ULARGE_INTEGER* read,
                                     ULARGE_INTEGER* written) override {
        if (read)
            read->QuadPart = 0;
        if (written)
            written->QuadPart = 0;
        if (!target)
            return STG_E_INVALIDPOINTER;
        uint64_t at = position_;
        uint64_t size = bytes_->Size();
        uint64_t count = at < size ? size - at : 0;
        if (wanted.QuadPart < count)
            count = wanted.QuadPart;
        uint64_t done = 0;
        HRESULT hr = S_OK;
        while (done < count && SUCCEEDED(hr)) {
            uint64_t left = count - done;
            // Write counts in 32 bits, so a large copy goes out in pieces of at most 1 GiB; 2.5
            // GiB takes three writes of 1, 1 and 0.5 GiB.
            ULONG chunk = left < 0x40000000u ? static_cast<ULONG>(left) : 0x40000000u;
            ULONG put = 0;
            hr = target->Write(bytes_->Data() + at + done, chunk, &put);
            // Adding what the target really took lets the next round resume after a partial write.
            // A target that takes nothing yet reports success would otherwise loop forever.
            done += put;
            if (put == 0)
                break;
        }
        position_ = at + count;
        if (read)
            read->QuadPart = count;
        if (written)
            written->QuadPart = done;
        return FAILED(hr) ? hr : S_OK;
    }
    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Revert() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD) override {
        if (!stat)
            return STG_E_INVALIDPOINTER;
        // Clearing the structure also leaves the name null whatever the flag asks for, so the
        // caller has no string to free.
        memset(stat, 0, sizeof(*stat));
        stat->type = STGTY_STREAM;
        stat->cbSize.QuadPart = bytes_->Size();
        stat->grfMode = STGM_READ | STGM_SHARE_DENY_NONE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IStream** clone) override {
        if (!clone)
            return STG_E_INVALIDPOINTER;
        // The reference is added before construction because the new stream's destructor will drop
        // one; if the allocation fails it is given back here. The clone starts at the current
        // position and then moves independently.
        bytes_->Keep();
        *clone = new (std::nothrow) MemoryStream(bytes_, position_.load());
        if (!*clone) {
            bytes_->Drop();
            return E_OUTOFMEMORY;
        }
        return S_OK;
    }

private:
    // Private, so the object can only end through Release and cannot live on the stack.
    ~MemoryStream() { bytes_->Drop(); }

    LONG refs_ = 1;
    SharedBytes* bytes_;
    // Atomic so that a 64-bit position is never read half-written, even in a 32-bit process.
    std::atomic<uint64_t> position_;
};

// Consumes the caller's reference to `bytes` whether or not a stream results. A null argument
// passes on the failure of Copy or Adopt, so the factories need no check of their own.
IStream* StreamOver(SharedBytes* bytes) {
    if (!bytes)
        return nullptr;
    IStream* stream = new (std::nothrow) MemoryStream(bytes, 0);
    if (!stream)
        bytes->Drop();
    return stream;
}

}  // namespace

IStream* CreateMemoryStream(const void* data, size_t size) {
    if (!data && size > 0)
        return nullptr;
    return StreamOver(SharedBytes::Copy(data, size));
}

IStream* CreateMemoryStreamOnHGlobal(HGLOBAL mem, size_t size) { return StreamOver(SharedBytes::Adopt(mem, size)); }

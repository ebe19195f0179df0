#include "app/source/ReadOnlyLockBytes.h"

#include <new>

namespace app::source {

namespace {

class ReadOnlyLockBytes final : public ILockBytes {
public:
    explicit ReadOnlyLockBytes(const SourceBytes& bytes) : m_bytes(bytes) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ILockBytes)) {
            *object = static_cast<ILockBytes*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&m_references); }
    ULONG STDMETHODCALLTYPE Release() override {
        LONG left = InterlockedDecrement(&m_references);
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE ReadAt(ULARGE_INTEGER offset, void* buffer, ULONG count, ULONG* read) override {
        if (!buffer)
            return STG_E_INVALIDPOINTER;
        ULONG done = 0;
        if (offset.QuadPart < m_bytes.Size()) {
            uint64_t left = m_bytes.Size() - offset.QuadPart;
            done = count < left ? count : static_cast<ULONG>(left);
            m_bytes.ReadAt(offset.QuadPart, buffer, done);
        }
        if (read)
            *read = done;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE WriteAt(ULARGE_INTEGER, const void*, ULONG, ULONG* written) override {
        if (written)
            *written = 0;
        return STG_E_ACCESSDENIED;
    }
    HRESULT STDMETHODCALLTYPE Flush() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) override { return STG_E_ACCESSDENIED; }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD) override {
        if (!stat)
            return STG_E_INVALIDPOINTER;
        *stat = STATSTG();
        stat->type = STGTY_LOCKBYTES;
        stat->cbSize.QuadPart = m_bytes.Size();
        stat->grfMode = STGM_READ | STGM_SHARE_DENY_WRITE;
        return S_OK;
    }

private:
    ~ReadOnlyLockBytes() = default;

    SourceBytes m_bytes;
    LONG m_references = 1;
};

}  // namespace

ILockBytes* NewReadOnlyLockBytes(const SourceBytes& bytes) {
    return new (std::nothrow) ReadOnlyLockBytes(bytes);
}

}  // namespace app::source

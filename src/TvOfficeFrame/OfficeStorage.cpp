#include "TvOfficeFrame/OfficeStorage.h"

#include <ole2.h>

#include "base/GlobalCopy.h"

namespace office {

namespace {

// Lock bytes over a movable block holding a copy of the bytes; the block is
// freed with the lock bytes.
HRESULT LockBytesWithCopy(const void* data, size_t size, ILockBytes** lockBytes) {
    HGLOBAL block = base::GlobalCopy(data, size);
    if (!block)
        return E_OUTOFMEMORY;
    HRESULT hr = CreateILockBytesOnHGlobal(block, TRUE, lockBytes);
    if (FAILED(hr))
        GlobalFree(block);
    return hr;
}

}  // namespace

HRESULT OpenStorageOnBytes(const void* data, size_t size, IStorage** storage) {
    if (!storage)
        return E_POINTER;
    *storage = nullptr;
    if (!data || size == 0 || size > MAXDWORD)
        return E_INVALIDARG;
    ILockBytes* lockBytes = nullptr;
    HRESULT hr = LockBytesWithCopy(data, size, &lockBytes);
    if (FAILED(hr))
        return hr;
    hr = StgOpenStorageOnILockBytes(lockBytes, nullptr, STGM_SHARE_EXCLUSIVE | STGM_READWRITE, nullptr, 0,
                                    storage);
    lockBytes->Release();  // the storage keeps its own reference
    return hr;
}

HRESULT WrapPackageInStorage(const void* data, size_t size, const CLSID& clsid, IStorage** storage) {
    if (!storage)
        return E_POINTER;
    *storage = nullptr;
    // The upper limit keeps the cast to ULONG in Write exact; a larger size would be cut to its
    // low 32 bits.
    if (!data || size == 0 || size > MAXDWORD)
        return E_INVALIDARG;
    ILockBytes* lockBytes = nullptr;
    HRESULT hr = CreateILockBytesOnHGlobal(nullptr, TRUE, &lockBytes);
    if (FAILED(hr))
        return hr;
    IStorage* created = nullptr;
    hr = StgCreateDocfileOnILockBytes(lockBytes, STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, &created);
    lockBytes->Release();
    if (FAILED(hr))
        return hr;
    IStream* package = nullptr;
    hr = created->CreateStream(L"Package", STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, 0, &package);
    if (SUCCEEDED(hr)) {
        ULONG written = 0;
        hr = package->Write(data, static_cast<ULONG>(size), &written);
        // A success code alone does not prove that all bytes were taken, so the count is compared
        // too; a cut-off package would otherwise be committed.
        if (SUCCEEDED(hr) && written != size)
            hr = STG_E_MEDIUMFULL;
        package->Release();
    }
    if (SUCCEEDED(hr))
        hr = WriteClassStg(created, clsid);
    if (SUCCEEDED(hr))
        hr = created->Commit(STGC_DEFAULT);
    if (FAILED(hr)) {
        created->Release();
        return hr;
    }
    *storage = created;
    return S_OK;
}

}  // namespace office

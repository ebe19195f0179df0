// Loading: the server's object is created (a local server first, else an
// in-process one) and loads from a storage over the document's bytes.
#include <cwchar>

#include "TvOfficeFrame/BoundedCall.h"
#include "TvOfficeFrame/OfficeDocObject.h"

namespace {

// On a worker (see BoundedCall.h); the storage reference is the worker's.
HRESULT LoadFrom(IUnknown* persist, void* storage) {
    auto* source = static_cast<IStorage*>(storage);
    HRESULT hr = static_cast<IPersistStorage*>(persist)->Load(source);
    source->Release();
    return hr;
}

}  // namespace

HRESULT COfficeDocObject::Load(const CLSID& clsid, IStorage* source) {
    if (!m_rootStorage || m_object)
        return E_UNEXPECTED;
    if (!source)
        return E_INVALIDARG;
    // A place of its own in the temporary file, with the view's state.
    wchar_t name[32];
    swprintf(name, 32, L"OLEDocument%X", static_cast<unsigned>(GetTickCount() | clsid.Data1));
    HRESULT hr = m_rootStorage->CreateStorage(
        name, STGM_TRANSACTED | STGM_SHARE_EXCLUSIVE | STGM_READWRITE | STGM_CREATE, 0, 0, &m_docStorage);
    if (FAILED(hr))
        return hr;
    // Inside it: beside it, an element of the same name would replace it.
    hr = m_docStorage->CreateStream(name, STGM_SHARE_EXCLUSIVE | STGM_READWRITE | STGM_CREATE, 0, 0,
                                     &m_viewState);
    if (FAILED(hr))
        return hr;
    hr = WriteClassStg(m_docStorage, clsid);
    if (FAILED(hr))
        return hr;

    IOleObject* object = nullptr;
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IOleObject, reinterpret_cast<void**>(&object));
    if (FAILED(hr))
        hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                              reinterpret_cast<void**>(&object));
    if (FAILED(hr))
        return hr;

    IPersistStorage* persist = nullptr;
    hr = object->QueryInterface(IID_IPersistStorage, reinterpret_cast<void**>(&persist));
    if (SUCCEEDED(hr)) {
        source->AddRef();
        hr = office::CallBounded(persist, IID_IPersistStorage, LoadFrom, source);
        if (hr == office::kServerTimeout)
            return hr;  // hung: no further call, not even a release, would return
        persist->Release();
    }
    if (FAILED(hr)) {
        object->SetClientSite(nullptr);
        object->Release();
        return hr;
    }
    m_object = object;  // the created reference becomes the kept one
    m_flags |= kConnected;
    m_clsid = clsid;
    object->SetClientSite(&m_xOleClientSite);
    if (Application() == OfficeApplication::Word)
        object->SetHostNames(m_hostName, m_hostName);
    return S_OK;
}

// Loading: the server's object is created (a local server first, else an
// in-process one) and loads from a storage over the document's bytes.
#include <cwchar>

#include "TvOfficeFrame/BoundedCall.h"
#include "TvOfficeFrame/OfficeDocObject.h"

namespace {

// On the bounded call's worker.
HRESULT LoadFrom(office::ServerCall& call) {
    return static_cast<IPersistStorage*>(call.target)->Load(call.Argument<IStorage>(0));
}

// The host name is a constant string (see IOfficeDocSite::HostName).
struct ConnectInput {
    const wchar_t* hostName;  // null: the server is not told
};

HRESULT ConnectTo(office::ServerCall& call) {
    auto* object = static_cast<IOleObject*>(call.target);
    HRESULT hr = object->SetClientSite(call.Argument<IOleClientSite>(0));
    const wchar_t* hostName = call.Input<ConnectInput>().hostName;
    if (hostName)
        object->SetHostNames(hostName, hostName);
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
        hr = Watch(office::BoundedCall(persist, IID_IPersistStorage, LoadFrom).Pass(source, IID_IStorage).Run());
        if (ServerHung())
            return hr;  // no further call, not even a release, would return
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
    ConnectInput input = {Application() == OfficeApplication::Word ? m_hostName : nullptr};
    hr = Watch(office::BoundedCall(object, IID_IOleObject, ConnectTo)
                   .Pass(static_cast<IOleClientSite*>(&m_xOleClientSite), IID_IOleClientSite)
                   .Input(input)
                   .Run());
    return ServerHung() ? hr : S_OK;
}

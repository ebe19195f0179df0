// Loading: the server's object is created in the server's own process (never
// in ours: a document's server runs with the document's content) and loads
// from a storage over the document's bytes, its macros forced off first.
#include <cwchar>

#include "TvOfficeFrame/BoundedCall.h"
#include "TvOfficeFrame/OfficeAutomation.h"
#include "TvOfficeFrame/OfficeDocObject.h"

namespace {

// The application's setting that keeps every macro of the documents it opens
// from running, whatever the document or the user's settings say.
constexpr long MACROS_FORCED_OFF = 3;

bool IsUnknownMember(HRESULT hr) {
    return hr == DISP_E_UNKNOWNNAME || hr == DISP_E_MEMBERNOTFOUND;
}

// "Application" → "AutomationSecurity" = 3 on the object's automation object.
// An object without one (or an application without the setting) has no
// macros to stop; an application that has the setting but refuses it gets no
// document.
HRESULT ForceMacrosOff(IUnknown* object) {
    IDispatch* document = nullptr;
    if (FAILED(object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&document))) || !document)
        return S_FALSE;
    IDispatch* application = nullptr;
    HRESULT hr = office::GetObjectPath(document, {office::Step(L"Application")}, &application);
    document->Release();
    if (FAILED(hr))
        return S_FALSE;
    hr = office::InvokeByName(application, DISPATCH_PROPERTYPUT, nullptr, L"AutomationSecurity",
                              {office::VariantI4(MACROS_FORCED_OFF)});
    application->Release();
    return IsUnknownMember(hr) ? S_FALSE : hr;
}

// On the bounded call's worker.
HRESULT LoadFrom(office::ServerCall& call) {
    HRESULT hr = ForceMacrosOff(call.target);
    if (FAILED(hr))
        return hr;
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
    m_flags |= SERVER_CONNECTED;
    m_clsid = clsid;
    ConnectInput input = {Application() == OfficeApplication::Word ? m_hostName : nullptr};
    hr = Watch(office::BoundedCall(object, IID_IOleObject, ConnectTo)
                   .Pass(static_cast<IOleClientSite*>(&m_xOleClientSite), IID_IOleClientSite)
                   .Input(input)
                   .Run());
    return ServerHung() ? hr : S_OK;
}

#include "TvOfficeFrame/OfficeFrame.h"

#include <objbase.h>

#include <new>

#include "TvOfficeFrame/BoundedCall.h"
#include "TvOfficeFrame/OfficeDocObject.h"
#include "TvOfficeFrame/OfficeDocSite.h"
#include "TvOfficeFrame/OfficeStorage.h"
#include "base/ZipSignature.h"

namespace {

struct KindClass {
    int kind;
    const wchar_t* clsid;         // the application's document class
    const wchar_t* packageClsid;  // its Office Open XML package class, if any
};

const KindClass KIND_CLASSES[] = {
    {0x101, L"{00020906-0000-0000-C000-000000000046}", L"{F4754C9B-64F5-4B40-8AF4-679732AC0607}"},
    {0x102, L"{00020820-0000-0000-C000-000000000046}", L"{00020830-0000-0000-C000-000000000046}"},
    {0x104, L"{64818D10-4F9B-11CF-86EA-00AA00B929E8}", L"{CF4F55F4-8F87-4D47-80BB-5808164BB3F8}"},
    {0x108, L"{74B78F3A-C8C8-11D1-BE11-00C04FB6FAF1}", nullptr},
    {0x110, L"{00021A14-0000-0000-C000-000000000046}", L"{00021A20-0000-0000-C000-000000000046}"},
};

// On the bounded call's worker: the command target of the view (or object)
// and the status of one command, handed back as the call's value.
HRESULT QueryCommandStatus(office::ServerCall& call) {
    IOleCommandTarget* target = nullptr;
    HRESULT hr = call.target->QueryInterface(IID_IOleCommandTarget, reinterpret_cast<void**>(&target));
    if (FAILED(hr) || !target)
        return FAILED(hr) ? hr : E_NOINTERFACE;
    // The reference travels out in call.result, so nothing is released here; ExecPrintCommand
    // releases the pointer it receives.
    call.result = target;
    OLECMD command = {call.Input<DWORD>(), 0};
    hr = target->QueryStatus(nullptr, 1, &command, nullptr);
    call.value = static_cast<LONG>(command.cmdf);
    return hr;
}

const KindClass* FindKind(int kind) {
    for (const KindClass& entry : KIND_CLASSES) {
        if (entry.kind == kind)
            return &entry;
    }
    return nullptr;
}

}  // namespace

// Inside a destructor the virtual call resolves to this class's own Close; an override in a
// derived class would not run.
COfficeFrame::~COfficeFrame() { Close(); }

HRESULT COfficeFrame::ClsidForKind(int kind, int, CLSID* clsid) {
    if (!clsid)
        return E_POINTER;
    *clsid = CLSID_NULL;
    const KindClass* entry = FindKind(kind);
    if (!entry)
        return E_INVALIDARG;
    return CLSIDFromString(entry->clsid, clsid);
}

HRESULT COfficeFrame::PackageClsidForKind(int kind, CLSID* clsid) {
    if (!clsid)
        return E_POINTER;
    *clsid = CLSID_NULL;
    const KindClass* entry = FindKind(kind);
    if (!entry || !entry->packageClsid)
        return E_INVALIDARG;
    return CLSIDFromString(entry->packageClsid, clsid);
}

HRESULT COfficeFrame::Open(const void* data, size_t size, int kind, int secondCode) {
    if (m_doc)
        return E_UNEXPECTED;  // one document at a time
    HRESULT hr = OpenDocument(data, size, kind, secondCode);
    return ReportError(hr);
}

HRESULT COfficeFrame::OpenDocument(const void* data, size_t size, int kind, int secondCode) {
    SafeRelease(m_site);
    m_site = new COfficeDocSite(m_hwnd);
    if (!m_site)
        return E_OUTOFMEMORY;
    bool package = base::HasZipSignature(data, size);
    CLSID clsid;
    HRESULT hr = package ? PackageClsidForKind(kind, &clsid) : ClsidForKind(kind, secondCode, &clsid);
    if (FAILED(hr))
        return E_INVALIDARG;

    m_doc = new COfficeDocObject;
    if (!m_doc)
        return E_OUTOFMEMORY;
    hr = m_doc->Initialize(m_site);
    if (FAILED(hr)) {
        delete m_doc;
        m_doc = nullptr;
        return hr;
    }
    if (!data || size == 0)
        return E_INVALIDARG;
    IStorage* storage = nullptr;
    hr = package ? office::WrapPackageInStorage(data, size, clsid, &storage)
                 : office::OpenStorageOnBytes(data, size, &storage);
    if (FAILED(hr))
        return hr;
    hr = m_doc->Load(clsid, storage);
    storage->Release();
    if (FAILED(hr))
        return hr;
    return m_doc->Activate();
}

HRESULT COfficeFrame::Close() {
    if (m_doc) {
        COfficeDocObject* closing = m_doc;
        m_doc = nullptr;
        closing->Close();
        delete closing;
    }
    SafeRelease(m_site);
    return S_OK;
}

HRESULT COfficeFrame::Resize() {
    if (!m_doc || !m_hwnd)
        return S_FALSE;
    RECT rc;
    GetClientRect(m_hwnd, &rc);
    InvalidateRect(m_hwnd, &rc, TRUE);
    return m_doc->SetPlacement(rc);
}

bool COfficeFrame::ServerHung() const { return m_doc && m_doc->ServerHung(); }

HWND COfficeFrame::DocumentWindow() const { return m_doc ? m_doc->DocumentWindow() : nullptr; }

HWND COfficeFrame::ServerWindow() const {
    if (!m_doc)
        return nullptr;
    return m_doc->ActiveWindow() ? m_doc->ActiveWindow() : m_doc->InPlaceWindow();
}

HRESULT COfficeFrame::ReportError(HRESULT hr) {
    if (SUCCEEDED(hr))
        return hr;
    // The error object is an extra for callers that read COM error information; a failure to build
    // it leaves hr as it was.
    ICreateErrorInfo* create = nullptr;
    if (FAILED(CreateErrorInfo(&create)) || !create)
        return hr;
    create->SetSource(const_cast<LPOLESTR>(L"TavrelOfficeHost"));
    wchar_t* text = nullptr;
    if (FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, static_cast<DWORD>(hr), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                       reinterpret_cast<wchar_t*>(&text), 0, nullptr) &&
        text) {
        create->SetDescription(text);
        LocalFree(text);
    }
    IErrorInfo* info = nullptr;
    if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info))) && info) {
        SetErrorInfo(0, info);
        info->Release();
    }
    create->Release();
    return hr;
}

HRESULT COfficeFrame::GetActiveDocument(IDispatch** document) {
    if (!document)
        return ReportError(E_POINTER);
    *document = nullptr;
    if (!m_doc)
        return ReportError(NO_ACTIVE_DOCUMENT);
    HRESULT hr = NO_ACTIVE_DOCUMENT;
    if (m_doc->InPlaceObject())
        hr = m_doc->InPlaceObject()->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(document));
    if (FAILED(hr) && m_doc->Object())
        hr = m_doc->Object()->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(document));
    if (FAILED(hr)) {
        *document = nullptr;
        hr = NO_ACTIVE_DOCUMENT;
    }
    return ReportError(hr);
}

HRESULT COfficeFrame::ExecPrintCommand(int kind) {
    static const DWORD COMMANDS[] = {OLECMDID_PRINT, OLECMDID_PAGESETUP, OLECMDID_PROPERTIES};
    if (kind < 0 || kind > 2)
        return E_INVALIDARG;
    if (!m_doc)
        return E_ACCESSDENIED;
    if (m_doc->ServerHung())
        return office::SERVER_TIMEOUT;
    // The view's command target; an object activated without a view may carry one itself.
    IUnknown* owner = m_doc->ViewCommandTarget() ? static_cast<IUnknown*>(m_doc->ViewCommandTarget()) : m_doc->Object();
    if (!owner)
        return COMMAND_UNAVAILABLE;
    LONG status = 0;
    IOleCommandTarget* target = nullptr;
    HRESULT hr = m_doc->Watch(office::BoundedCall(owner, IID_IUnknown, QueryCommandStatus)
                                .Input(COMMANDS[kind])
                                .Returning(IID_IOleCommandTarget, reinterpret_cast<void**>(&target))
                                .ReturningValue(&status)
                                .Run());
    if (m_doc->ServerHung())
        return hr;
    if (FAILED(hr) || !target || !(status & OLECMDF_SUPPORTED) || !(status & OLECMDF_ENABLED)) {
        if (target)
            target->Release();
        return COMMAND_UNAVAILABLE;
    }
    // Not bounded: the server's dialog waits for the user as long as the user likes.
    hr = target->Exec(nullptr, COMMANDS[kind], OLECMDEXECOPT_PROMPTUSER, nullptr, nullptr);
    if (hr == E_INVALIDARG && kind == 0 && m_doc->Application() == OfficeApplication::PowerPoint)
        hr = target->Exec(nullptr, COMMANDS[kind], OLECMDEXECOPT_DODEFAULT, nullptr, nullptr);
    target->Release();
    if (hr == OLECMDERR_E_CANCELED)
        return S_FALSE;
    return hr;
}

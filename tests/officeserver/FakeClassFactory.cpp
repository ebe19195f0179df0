/*
 * Creates one FakeDocument per successful call for a fixed class id and application, and passes
 * server locks on to the module, which the documents also lock while they live.
 */
#include "officeserver/FakeClassFactory.h"

#include <string>

#include "officeserver/FakeDocument.h"
#include "officeserver/FakeLog.h"
#include "officeserver/FakeServerModule.h"

namespace fakeoffice {

HRESULT ClassFactory::QueryInterface(REFIID iid, void** out) {
    if (!out)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
        *out = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

HRESULT ClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** out) {
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    wchar_t text[64];
    StringFromGUID2(clsid_, text, 64);
    LogLine(std::wstring(L"create ") + text + L" " + application_);
    DocumentCreated();
    auto* document = new FakeDocument(clsid_, application_);
    HRESULT hr = document->QueryInterface(iid, out);
    // The document starts with one reference. After a successful query the caller holds the other;
    // if iid is refused, this release destroys the document.
    document->Release();
    return hr;
}

HRESULT ClassFactory::LockServer(BOOL lock) {
    if (lock)
        ModuleLock();
    else
        ModuleUnlock();
    return S_OK;
}

}  // namespace fakeoffice

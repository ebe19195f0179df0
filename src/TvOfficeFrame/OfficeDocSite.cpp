#include "TvOfficeFrame/OfficeDocSite.h"

const IID IID_IOfficeDocSite = {0xB0A27D76, 0x3B6A, 0x40DD, {0xB8, 0xB9, 0x0A, 0x19, 0xF8, 0x47, 0xF8, 0xD4}};

namespace {
// The service the document asks its host for by this id is the host itself.
const GUID HOST_SERVICE = {0xB722BE00, 0x4E68, 0x101B, {0xA2, 0xBC, 0x00, 0xAA, 0x00, 0x40, 0x47, 0x70}};
}  // namespace

HRESULT COfficeDocSite::QueryInterface(REFIID iid, void** out) {
    if (!out)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IOfficeDocSite) {
        *out = static_cast<IOfficeDocSite*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG COfficeDocSite::AddRef() { return ++m_refs; }

ULONG COfficeDocSite::Release() {
    // The new count is kept in a local because no member may be read after the object has deleted
    // itself.
    ULONG left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

HRESULT COfficeDocSite::QueryService(REFGUID service, REFIID iid, void** out) {
    if (!out)
        return E_POINTER;
    if (service == HOST_SERVICE)
        return QueryInterface(iid, out);
    *out = nullptr;
    return E_NOINTERFACE;
}

HRESULT COfficeDocSite::GetWindow(HWND* hwnd) {
    if (!hwnd)
        return E_POINTER;
    *hwnd = m_host;
    return S_OK;
}

HRESULT COfficeDocSite::GetBorder(RECT* border) {
    if (!border)
        return E_POINTER;
    return GetClientRect(m_host, border) ? S_OK : HRESULT_FROM_WIN32(GetLastError());
}

HRESULT COfficeDocSite::HostName(const wchar_t** name) {
    if (!name)
        return E_POINTER;
    *name = L"TvOfficeFrame";
    return S_OK;
}

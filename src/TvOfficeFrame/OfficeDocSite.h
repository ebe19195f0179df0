// The host site: what the Office document site asks of the window that hosts
// it (its window and area, its name, its answer to the Alt-key menu request).
#pragma once
#include <windows.h>
#include <ole2.h>
#include <servprov.h>

#include "winkit/PrivateHeap.h"

// {B0A27D76-3B6A-40DD-B8B9-0A19F847F8D4}
extern const IID IID_IOfficeDocSite;

struct IOfficeDocSite : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE QueryService(REFGUID service, REFIID iid, void** out) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetWindow(HWND* hwnd) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetBorder(RECT* border) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR text) = 0;
    // A constant name, not to be freed.
    virtual HRESULT STDMETHODCALLTYPE HostName(const wchar_t** name) = 0;
    // S_OK: the document window swallows the Alt-key menu request.
    virtual HRESULT STDMETHODCALLTYPE SystemMenuKey(LPARAM key) = 0;
};

class COfficeDocSite : public IOfficeDocSite, public winkit::PrivateHeapObject {
public:
    explicit COfficeDocSite(HWND host) : m_host(host) {}
    virtual ~COfficeDocSite() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE QueryService(REFGUID service, REFIID iid, void** out) override;
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* hwnd) override;
    HRESULT STDMETHODCALLTYPE GetBorder(RECT* border) override;
    HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE HostName(const wchar_t** name) override;
    HRESULT STDMETHODCALLTYPE SystemMenuKey(LPARAM) override { return S_OK; }

private:
    HWND m_host;
    ULONG m_refs = 1;
};

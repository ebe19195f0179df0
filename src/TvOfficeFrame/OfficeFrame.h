// The host of one Office document: the main frame's background view gives it
// a window; it opens the document from bytes in memory (the Office application
// runs as an OLE document server and its document is activated in place
// there), resizes and closes it, and carries print, zoom and paging commands to
// it. Created, used and deleted on the UI thread, a single-threaded apartment.
#pragma once
#include <windows.h>
#include <oaidl.h>

#include "winkit/PrivateHeap.h"

class COfficeDocObject;
class COfficeDocSite;
namespace office {
struct ServerCall;
}

// Allocated from the reader's private heap: `new` yields null when it is full.
class COfficeFrame : public winkit::PrivateHeapObject {
public:
    // The host's own results: no active document; a command the view does not offer now.
    static constexpr HRESULT NO_ACTIVE_DOCUMENT = static_cast<HRESULT>(0x80041107);
    static constexpr HRESULT COMMAND_UNAVAILABLE = static_cast<HRESULT>(0x80041104);

    COfficeFrame() = default;
    virtual ~COfficeFrame();
    COfficeFrame(const COfficeFrame&) = delete;
    COfficeFrame& operator=(const COfficeFrame&) = delete;

    virtual HRESULT Close();
    virtual HRESULT ReportError(HRESULT hr);
    virtual HRESULT GetActiveDocument(IDispatch** document);
    // 0 print, 1 page setup, 2 properties.
    virtual HRESULT ExecPrintCommand(int kind);
    virtual HRESULT ClsidForKind(int kind, int secondCode, CLSID* clsid);
    virtual HRESULT Open(const void* data, size_t size, int kind, int secondCode);
    // A percentage, or -2 (fit the page) and -1 (fit the width).
    virtual HRESULT SetZoom(int value);
    virtual HRESULT GetZoom(int* percentage);
    virtual HRESULT ScrollPage(bool previous);

    // Fits the document into the host window's client area.
    HRESULT Resize();

    // True once the server stopped answering (a call outlived its limit):
    // the document can only be closed.
    bool ServerHung() const;

    // The class of the package format of the kind's application (Office Open
    // XML); E_INVALIDARG for kinds without one.
    static HRESULT PackageClsidForKind(int kind, CLSID* clsid);

    HWND m_hwnd = nullptr;  // the host window, set by the creator before Open

    bool HasDocument() const { return m_doc != nullptr; }
    // The document window (the focus goes there), or null.
    HWND DocumentWindow() const;
    // The server's own window inside it, or null.
    HWND ServerWindow() const;

private:
    HRESULT OpenDocument(const void* data, size_t size, int kind, int secondCode);
    // Runs one view command's calls on the document's in-place object.
    HRESULT RunCommand(HRESULT (*call)(office::ServerCall&), int value, LONG* result);

    COfficeDocObject* m_doc = nullptr;
    COfficeDocSite* m_site = nullptr;
};

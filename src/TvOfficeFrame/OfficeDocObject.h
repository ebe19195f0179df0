// The container side of one hosted Office document: a document window inside
// the host window, a temporary compound file, the server's OLE object and,
// once activated, its document view. The container interfaces the server calls
// back are interface parts of this one object; each part forwards IUnknown to
// it. The reference count only counts: COfficeFrame destroys the object
// explicitly, after closing has cut every remote caller off. Allocated from
// the reader's private heap. UI thread only.
#pragma once
#include <windows.h>
#include <docobj.h>
#include <ole2.h>
#include <servprov.h>

#include "TvOfficeFrame/OfficeApplications.h"
#include "TvOfficeFrame/OfficeDocSite.h"
#include "winkit/PrivateHeap.h"

class COfficeDocObject;
class OfficeDocWindow;

// One interface of the object: IUnknown goes to the object.
template <class Interface>
struct InterfacePart : public Interface {
    COfficeDocObject* owner = nullptr;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
};

class COfficeDocObject : public IUnknown, public winkit::PrivateHeapObject {
public:
    COfficeDocObject();
    virtual ~COfficeDocObject();
    COfficeDocObject(const COfficeDocObject&) = delete;
    COfficeDocObject& operator=(const COfficeDocObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_refs; }

    // Temporary storage, document window over the host's area, host name.
    HRESULT Initialize(IOfficeDocSite* hostSite);
    // Creates the server's object of `clsid` and loads it from `source` (a
    // storage over the document's bytes); see OfficeDocLoad.cpp.
    HRESULT Load(const CLSID& clsid, IStorage* source);
    HRESULT Activate();
    HRESULT UIActivate();
    void Deactivate();
    void Close();
    HRESULT SetPlacement(const RECT& rect);

    OfficeApplication Application() const { return ApplicationOfClass(m_clsid); }
    bool HasObject() const { return m_object != nullptr; }
    HWND DocumentWindow() const { return m_docWnd; }
    HWND ActiveWindow() const { return m_activeWnd; }
    HWND InPlaceWindow() const { return m_inPlaceWnd; }
    IOleObject* Object() const { return m_object; }
    IOleInPlaceObject* InPlaceObject() const { return m_inPlaceObject; }
    IOleInPlaceActiveObject* ActiveObject() const { return m_activeObject; }
    IOleCommandTarget* ViewCommandTarget() const { return m_viewCommandTarget; }
    bool IsUIActive() const { return (m_flags & UI_ACTIVE) != 0; }
    // The system-menu key pressed in the document window, offered to the
    // host; whether the host took it.
    bool SystemMenuKey(LPARAM key) const { return m_hostSite && m_hostSite->SystemMenuKey(key) == S_OK; }
    // The document window's last message.
    void DocumentWindowGone() {
        m_docWnd = nullptr;
        m_docWindow = nullptr;
    }
    bool IsInPlaceActive() const { return (m_flags & IN_PLACE_ACTIVE) != 0; }
    // True once a call to the server outlived its limit: the server is then
    // treated as gone and nothing more is asked of it.
    bool ServerHung() const { return (m_flags & SERVER_HUNG) != 0; }
    // Passes a server call's result on, noting a hung server.
    HRESULT Watch(HRESULT hr);

    struct XOleClientSite : InterfacePart<IOleClientSite> {
        HRESULT STDMETHODCALLTYPE SaveObject() override;
        HRESULT STDMETHODCALLTYPE GetMoniker(DWORD assign, DWORD which, IMoniker** moniker) override;
        HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** container) override;
        HRESULT STDMETHODCALLTYPE ShowObject() override;
        HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL show) override;
        HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override;
    };
    struct XOleInPlaceSite : InterfacePart<IOleInPlaceSite> {
        HRESULT STDMETHODCALLTYPE GetWindow(HWND* hwnd) override;
        HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL enter) override;
        HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override;
        HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override;
        HRESULT STDMETHODCALLTYPE OnUIActivate() override;
        HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                                   LPRECT position, LPRECT clip,
                                                   LPOLEINPLACEFRAMEINFO info) override;
        HRESULT STDMETHODCALLTYPE Scroll(SIZE extent) override;
        HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL undoable) override;
        HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override;
        HRESULT STDMETHODCALLTYPE DiscardUndoState() override;
        HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override;
        HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT position) override;
    };
    struct XOleDocumentSite : InterfacePart<IOleDocumentSite> {
        HRESULT STDMETHODCALLTYPE ActivateMe(IOleDocumentView* view) override;
    };
    struct XOleInPlaceFrame : InterfacePart<IOleInPlaceFrame> {
        HRESULT STDMETHODCALLTYPE GetWindow(HWND* hwnd) override;
        HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL enter) override;
        HRESULT STDMETHODCALLTYPE GetBorder(LPRECT border) override;
        HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS widths) override;
        HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS widths) override;
        HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR name) override;
        HRESULT STDMETHODCALLTYPE InsertMenus(HMENU shared, LPOLEMENUGROUPWIDTHS widths) override;
        HRESULT STDMETHODCALLTYPE SetMenu(HMENU shared, HOLEMENU descriptor, HWND activeObject) override;
        HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU shared) override;
        HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR text) override;
        HRESULT STDMETHODCALLTYPE EnableModeless(BOOL enable) override;
        HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG msg, WORD id) override;
    };
    struct XOleCommandTarget : InterfacePart<IOleCommandTarget> {
        HRESULT STDMETHODCALLTYPE QueryStatus(const GUID* group, ULONG count, OLECMD* commands,
                                              OLECMDTEXT* text) override;
        HRESULT STDMETHODCALLTYPE Exec(const GUID* group, DWORD id, DWORD option, VARIANT* in,
                                       VARIANT* out) override;
    };
    struct XServiceProvider : InterfacePart<IServiceProvider> {
        HRESULT STDMETHODCALLTYPE QueryService(REFGUID service, REFIID iid, void** out) override;
    };
    struct XContinueCallback : InterfacePart<IContinueCallback> {
        HRESULT STDMETHODCALLTYPE FContinue() override;
        HRESULT STDMETHODCALLTYPE FContinuePrinting(LONG pages, LONG page, LPOLESTR status) override;
    };

    // The message the frame's EnableModeless sends to the host window.
    static constexpr UINT MODELESS_MESSAGE = WM_USER + 301;

private:
    enum Flags : unsigned {
        IN_PLACE_ACTIVE = 1,
        UI_ACTIVE = 2,
        VIEW_ACTIVATED = 4,
        PASS_RUNNING = 8,
        SERVER_CONNECTED = 16,
        SERVER_HUNG = 32,
    };

    HRESULT ActivateView(IOleDocumentView* view);
    HRESULT DoVerb(LONG verb);
    HRESULT ActivateWithVerbs();
    HRESULT RunPostActivationPass();
    HRESULT HideCommandBars();
    void ReleaseView();
    void AbandonServer();
    RECT DocClientRect() const;

    XOleClientSite m_xOleClientSite;
    XOleInPlaceSite m_xOleInPlaceSite;
    XOleDocumentSite m_xOleDocumentSite;
    XOleInPlaceFrame m_xOleInPlaceFrame;
    XOleCommandTarget m_xOleCommandTarget;
    XServiceProvider m_xServiceProvider;
    XContinueCallback m_xContinueCallback;

    ULONG m_refs = 1;
    HWND m_docWnd = nullptr;
    OfficeDocWindow* m_docWindow = nullptr;
    HWND m_hostWnd = nullptr;
    RECT m_placement = {};
    IOfficeDocSite* m_hostSite = nullptr;
    IOleCommandTarget* m_hostCommandTarget = nullptr;
    const wchar_t* m_hostName = L"Tavrel Reader For Office";
    CLSID m_clsid = CLSID_NULL;
    IStorage* m_rootStorage = nullptr;
    IStorage* m_docStorage = nullptr;
    IStream* m_viewState = nullptr;
    IOleObject* m_object = nullptr;
    IOleInPlaceObject* m_inPlaceObject = nullptr;
    IOleInPlaceActiveObject* m_activeObject = nullptr;
    IOleDocumentView* m_view = nullptr;
    IOleCommandTarget* m_viewCommandTarget = nullptr;
    HWND m_inPlaceWnd = nullptr;
    HWND m_activeWnd = nullptr;
    DWORD m_activeThread = 0;
    BORDERWIDTHS m_borders = {};
    bool m_modelessEnabled = true;
    unsigned m_flags = 0;
};

template <class Interface>
HRESULT STDMETHODCALLTYPE InterfacePart<Interface>::QueryInterface(REFIID iid, void** out) {
    return owner->QueryInterface(iid, out);
}
template <class Interface>
ULONG STDMETHODCALLTYPE InterfacePart<Interface>::AddRef() {
    return owner->AddRef();
}
template <class Interface>
ULONG STDMETHODCALLTYPE InterfacePart<Interface>::Release() {
    return owner->Release();
}

// Releases an interface pointer and clears it.
template <class Interface>
void SafeRelease(Interface*& pointer) {
    if (pointer) {
        Interface* released = pointer;
        pointer = nullptr;
        released->Release();
    }
}

// The fake server's document: loads from a storage, activates in place inside
// the container's window (through a document view when the container asks for
// one, or through DoVerb), paints its title and page number, answers print,
// page setup and properties, and carries the automation model.
#pragma once
#include <windows.h>
#include <docobj.h>
#include <ole2.h>

#include <string>

#include "officeserver/FakeAutomation.h"

namespace fakeoffice {

// One COM object plays document, view, command target and automation root, so its interface
// pointers share the single count in refs_. Activation has two levels: in place, with a window,
// and on top of that UI active, with focus and frame. uiActive_ is never true without
// inPlaceActive_.
class FakeDocument : public IPersistStorage,
                     public IOleObject,
                     public IOleInPlaceObject,
                     public IOleInPlaceActiveObject,
                     public IOleDocument,
                     public IOleDocumentView,
                     public IOleCommandTarget,
                     public IDispatch {
public:
    // Locks the module until the destructor unlocks it, and creates the root automation node.
    FakeDocument(const CLSID& clsid, const std::wstring& application);
    virtual ~FakeDocument();

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    // The last release deletes the object, whichever interface it came through.
    ULONG STDMETHODCALLTYPE Release() override;

    // IPersist, IPersistStorage
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) override;
    // S_FALSE means unchanged, so a container has no reason to save.
    HRESULT STDMETHODCALLTYPE IsDirty() override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE InitNew(IStorage*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Load(IStorage* storage) override;
    // Reports success without writing anything to the storage.
    HRESULT STDMETHODCALLTYPE Save(IStorage*, BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SaveCompleted(IStorage*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE HandsOffStorage() override { return S_OK; }

    // IOleObject
    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* site) override;
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** site) override;
    HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR application, LPCOLESTR object) override;
    HRESULT STDMETHODCALLTYPE Close(DWORD saveOption) override;
    HRESULT STDMETHODCALLTYPE SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND parent,
                                     LPCRECT rect) override;
    // OLE_S_USEREG sends the caller to the registry for the verbs, as GetUserType does for the
    // type name.
    HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB**) override { return OLE_S_USEREG; }
    HRESULT STDMETHODCALLTYPE Update() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE IsUpToDate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID* clsid) override { return GetClassID(clsid); }
    HRESULT STDMETHODCALLTYPE GetUserType(DWORD, LPOLESTR*) override { return OLE_S_USEREG; }
    HRESULT STDMETHODCALLTYPE SetExtent(DWORD, SIZEL*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    // No advise connections are kept, so a container gets no change notices this way.
    HRESULT STDMETHODCALLTYPE Advise(IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD, DWORD* status) override;
    HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // IOleWindow, IOleInPlaceObject, IOleInPlaceActiveObject
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* hwnd) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InPlaceDeactivate() override;
    HRESULT STDMETHODCALLTYPE UIDeactivate() override;
    HRESULT STDMETHODCALLTYPE SetObjectRects(LPCRECT position, LPCRECT clip) override;
    HRESULT STDMETHODCALLTYPE ReactivateAndUndo() override { return E_NOTIMPL; }
    // S_FALSE says the key wasn't used, so the container can go on to dispatch it and the arrow
    // keys can reach WindowProc.
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG) override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnDocWindowActivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT border, IOleInPlaceUIWindow* window, BOOL frame) override;
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }

    // IOleDocument
    HRESULT STDMETHODCALLTYPE CreateView(IOleInPlaceSite* site, IStream* state, DWORD,
                                         IOleDocumentView** view) override;
    HRESULT STDMETHODCALLTYPE GetDocMiscStatus(DWORD* status) override;
    // There is nothing to enumerate: CreateView hands out this same object as the only view.
    HRESULT STDMETHODCALLTYPE EnumViews(IEnumOleDocumentViews**, IOleDocumentView**) override {
        return E_NOTIMPL;
    }

    // IOleDocumentView
    HRESULT STDMETHODCALLTYPE SetInPlaceSite(IOleInPlaceSite* site) override;
    HRESULT STDMETHODCALLTYPE GetInPlaceSite(IOleInPlaceSite** site) override;
    HRESULT STDMETHODCALLTYPE GetDocument(IUnknown** document) override;
    HRESULT STDMETHODCALLTYPE SetRect(LPRECT rect) override;
    HRESULT STDMETHODCALLTYPE GetRect(LPRECT rect) override;
    // Separate scroll bar and size box rectangles aren't supported; a container positions the view
    // with SetRect.
    HRESULT STDMETHODCALLTYPE SetRectComplex(LPRECT, LPRECT, LPRECT, LPRECT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Show(BOOL show) override;
    HRESULT STDMETHODCALLTYPE UIActivate(BOOL activate) override;
    HRESULT STDMETHODCALLTYPE Open() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CloseView(DWORD) override;
    HRESULT STDMETHODCALLTYPE SaveViewState(IStream*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ApplyViewState(IStream*) override;
    HRESULT STDMETHODCALLTYPE Clone(IOleInPlaceSite*, IOleDocumentView**) override { return E_NOTIMPL; }

    // IOleCommandTarget
    HRESULT STDMETHODCALLTYPE QueryStatus(const GUID* group, ULONG count, OLECMD* commands,
                                          OLECMDTEXT* text) override;
    HRESULT STDMETHODCALLTYPE Exec(const GUID* group, DWORD id, DWORD option, VARIANT* in,
                                   VARIANT* out) override;

    // IDispatch: the automation model's root.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argError) override;

    // The class of the document window, registered once by the module.
    static void RegisterWindowClass();
    // Finds its document through the window's user data, which is filled from the last argument of
    // CreateWindowExW.
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

private:
    // Needs an in-place site, set directly or obtainable from the client site; without one it
    // returns E_UNEXPECTED. Does nothing when already active.
    HRESULT ActivateInPlace();
    // Runs ActivateInPlace first and passes on its failure; success leaves both flags set.
    HRESULT ActivateUI();
    void DeactivateUI();
    // Calls DeactivateUI first, so one call is enough from either level; a repeated call does
    // nothing.
    void DeactivateInPlace();
    // Works before activation too: the rectangle is stored and used when the window is created.
    void MoveWindowTo(const RECT& rect);
    void Paint(HWND hwnd);

    // Starts at one for the creator, which ClassFactory::CreateInstance gives back after its
    // query.
    ULONG refs_ = 1;
    CLSID clsid_;
    std::wstring application_;
    // Taken from the storage by Load, or the word Package; shown by Paint and used as the window
    // text.
    std::wstring title_;
    // Has to outlive the nodes that refer to it; the destructor releases root_ before the members
    // are destroyed.
    AutomationModel model_;
    IDispatch* root_ = nullptr;
    // Owned reference, given back by Close or when another site is set.
    IOleClientSite* clientSite_ = nullptr;
    // Owned reference, given by the container or queried from clientSite_ on activation.
    IOleInPlaceSite* inPlaceSite_ = nullptr;
    // Taken from the site's window context and released on deactivation; it can be null, so its
    // users test it.
    IOleInPlaceFrame* frame_ = nullptr;
    HWND hwnd_ = nullptr;
    RECT rect_ = {};
    // True once the container has given a rectangle; from then on activation no longer overwrites
    // rect_ with the site's position.
    bool hasRect_ = false;
    bool inPlaceActive_ = false;
    bool uiActive_ = false;
};

}  // namespace fakeoffice

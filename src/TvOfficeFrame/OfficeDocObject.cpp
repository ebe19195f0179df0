// The document site's life: initialisation, activation, placement,
// deactivation, closing and destruction, and its document window.
#include "TvOfficeFrame/OfficeDocObject.h"

#include <new>

#include "TvOfficeFrame/BoundedCall.h"
#include "TvOfficeFrame/OfficeDocWindow.h"

namespace {

// On the bounded call's worker.
HRESULT CloseWithoutSaving(office::ServerCall& call) {
    // The site is taken away before the close, so the server has no client site to notify or to
    // ask for saving while it shuts down.
    auto* object = static_cast<IOleObject*>(call.target);
    object->SetClientSite(nullptr);
    return object->Close(OLECLOSE_NOSAVE);
}

// Either argument may be null, as Deactivate passes whatever it holds. The view is hidden before
// the object leaves its in-place state, and closed and parted from its site only after that.
// Results of the single calls are ignored, so one refusal doesn't stop the later steps.
HRESULT DeactivateOnServer(office::ServerCall& call) {
    auto* view = call.Argument<IOleDocumentView>(0);
    auto* inPlace = call.Argument<IOleInPlaceObject>(1);
    if (view) {
        if (call.Input<bool>())
            view->UIActivate(FALSE);
        view->Show(FALSE);
    }
    if (inPlace)
        inPlace->InPlaceDeactivate();
    if (view) {
        view->CloseView(0);
        view->SetInPlaceSite(nullptr);
    }
    return S_OK;
}

}  // namespace

// The parts forward IUnknown through owner without a null check, so it has to be set before any
// part is handed to a server.
COfficeDocObject::COfficeDocObject() {
    m_xOleClientSite.owner = this;
    m_xOleInPlaceSite.owner = this;
    m_xOleDocumentSite.owner = this;
    m_xOleInPlaceFrame.owner = this;
    m_xOleCommandTarget.owner = this;
    m_xServiceProvider.owner = this;
    m_xContinueCallback.owner = this;
}

// Close comes first because it needs the host window and storages still in place. After an
// abandoned server m_docWnd is already null, so no DestroyWindow waits on the hung thread. The
// root storage goes after the document storage inside it; its release deletes the temporary file.
COfficeDocObject::~COfficeDocObject() {
    if (m_object)
        Close();
    if (m_docWnd)
        DestroyWindow(m_docWnd);
    SafeRelease(m_rootStorage);
    SafeRelease(m_hostCommandTarget);
    SafeRelease(m_hostSite);
}

// IOleWindow is answered by the in-place site and IOleInPlaceUIWindow by the frame, their derived
// interfaces. IUnknown is always the object itself, whichever part is asked, which keeps one COM
// identity for all parts.
HRESULT COfficeDocObject::QueryInterface(REFIID iid, void** out) {
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (iid == IID_IUnknown)
        *out = static_cast<IUnknown*>(this);
    else if (iid == IID_IOleClientSite)
        *out = static_cast<IOleClientSite*>(&m_xOleClientSite);
    else if (iid == IID_IOleInPlaceSite || iid == IID_IOleWindow)
        *out = static_cast<IOleInPlaceSite*>(&m_xOleInPlaceSite);
    else if (iid == IID_IOleDocumentSite)
        *out = static_cast<IOleDocumentSite*>(&m_xOleDocumentSite);
    else if (iid == IID_IOleInPlaceFrame || iid == IID_IOleInPlaceUIWindow)
        *out = static_cast<IOleInPlaceFrame*>(&m_xOleInPlaceFrame);
    else if (iid == IID_IOleCommandTarget)
        *out = static_cast<IOleCommandTarget*>(&m_xOleCommandTarget);
    else if (iid == IID_IServiceProvider)
        *out = static_cast<IServiceProvider*>(&m_xServiceProvider);
    else if (iid == IID_IContinueCallback)
        *out = static_cast<IContinueCallback*>(&m_xContinueCallback);
    if (!*out)
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

// Works once per object: an existing window or storage gives E_UNEXPECTED. A failure after the
// storage is made leaves it in place, so a retry on the same object is refused too; the destructor
// releases it.
HRESULT COfficeDocObject::Initialize(IOfficeDocSite* hostSite) {
    HWND host = nullptr;
    if (!hostSite || FAILED(hostSite->GetWindow(&host)) || !IsWindow(host) || m_docWnd || m_rootStorage)
        return E_UNEXPECTED;
    // Without a name, the system makes a temporary file with a unique one.
    HRESULT hr = StgCreateDocfile(nullptr,
                                  STGM_DELETEONRELEASE | STGM_TRANSACTED | STGM_CREATE | STGM_SHARE_EXCLUSIVE |
                                      STGM_READWRITE,
                                  0, &m_rootStorage);
    if (FAILED(hr))
        return hr;
    m_hostWnd = host;
    RECT area = {};
    hostSite->GetBorder(&area);
    // An inverted side collapses to zero instead of giving a negative size: top 50 and bottom 20
    // become 0 and 0, while left and right stay as they are.
    if (area.bottom < area.top)
        area.top = area.bottom = 0;
    if (area.right < area.left)
        area.left = area.right = 0;
    m_placement = area;
    auto* window = new (std::nothrow) OfficeDocWindow(this);
    if (!window)
        return E_OUTOFMEMORY;
    m_docWnd = window->Create(host, area, nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0);
    if (!m_docWnd) {
        // Never made, so it got no message to delete itself by.
        delete window;
        return E_OUTOFMEMORY;
    }
    m_docWindow = window;
    m_hostSite = hostSite;
    m_hostSite->AddRef();
    // Optional: without it the pointer stays null and the command target part answers for itself.
    hostSite->QueryInterface(IID_IOleCommandTarget, reinterpret_cast<void**>(&m_hostCommandTarget));
    // The default name stays if the host gives none. Only the pointer is kept, so the host's
    // string must outlive this object.
    const wchar_t* name = nullptr;
    if (SUCCEEDED(hostSite->HostName(&name)) && name)
        m_hostName = name;
    return S_OK;
}

RECT COfficeDocObject::DocClientRect() const {
    RECT rc = {};
    if (m_docWnd)
        GetClientRect(m_docWnd, &rc);
    return rc;
}

void COfficeDocObject::ReleaseView() {
    SafeRelease(m_viewCommandTarget);
    SafeRelease(m_view);
}

// Leaves m_object alive and m_activeObject held; Close releases both. When the server hangs, it
// returns with the view and in-place pointers still set, because releasing them would block; Close
// then drops them through AbandonServer.
void COfficeDocObject::Deactivate() {
    if (m_object && !ServerHung() && (m_view || m_inPlaceObject)) {
        // An active object, set by the server through SetActiveObject, is the sign that the view's
        // UI has to be deactivated first.
        bool uiDeactivate = m_activeObject != nullptr;
        Watch(office::BoundedCall(m_object, IID_IOleObject, DeactivateOnServer)
                  .Pass(m_view, IID_IOleDocumentView)
                  .Pass(m_inPlaceObject, IID_IOleInPlaceObject)
                  .Input(uiDeactivate)
                  .Run());
        if (ServerHung())
            return;
    }
    ReleaseView();
    SafeRelease(m_inPlaceObject);
    if (m_docWnd)
        ShowWindow(m_docWnd, SW_HIDE);
}

// Each call into the server can be the one that hangs, so the flag is tested on entry, after
// Deactivate and after the close itself; each time AbandonServer takes over. A second Close finds
// the pointers null and the connected flag cleared.
void COfficeDocObject::Close() {
    if (ServerHung()) {
        AbandonServer();
        return;
    }
    Deactivate();
    if (ServerHung()) {
        AbandonServer();
        return;
    }
    ReleaseView();
    SafeRelease(m_activeObject);
    SafeRelease(m_inPlaceObject);
    if (m_object) {
        // From here HasObject is false, even while the server is still closing; the local pointer
        // carries the reference.
        IOleObject* object = m_object;
        m_object = nullptr;
        Watch(office::BoundedCall(object, IID_IOleObject, CloseWithoutSaving).Run());
        // A server hung in closing is left alone: releasing it would block too.
        if (ServerHung()) {
            AbandonServer();
            return;
        }
        if (m_flags & SERVER_CONNECTED)
            CoDisconnectObject(object, 0);
        object->Release();
    }
    // Cuts the server's remaining references to the container. One call covers the interface parts
    // as well, since they share this object's identity.
    if (m_flags & SERVER_CONNECTED)
        CoDisconnectObject(static_cast<IUnknown*>(this), 0);
    m_flags &= ~SERVER_CONNECTED;
    // The view state is a stream inside the document storage, so it goes first.
    SafeRelease(m_viewState);
    SafeRelease(m_docStorage);
}

void COfficeDocObject::AbandonServer() {
    // Every pointer into the server is dropped without a call (each would
    // block), and the server's calls back are cut off.
    m_viewCommandTarget = nullptr;
    m_view = nullptr;
    m_activeObject = nullptr;
    m_inPlaceObject = nullptr;
    m_object = nullptr;
    m_activeWnd = m_inPlaceWnd = nullptr;
    if (m_flags & SERVER_CONNECTED)
        CoDisconnectObject(static_cast<IUnknown*>(this), 0);
    // SERVER_HUNG stays set, so a later Close comes back here and Deactivate makes no call.
    m_flags &= ~(SERVER_CONNECTED | IN_PLACE_ACTIVE | UI_ACTIVE | VIEW_ACTIVATED);
    SafeRelease(m_viewState);
    SafeRelease(m_docStorage);
    // The server's window may still sit in ours, owned by a thread that
    // answers no message; destroying ours would wait for that thread. Ours is
    // set aside instead, out of the reader's windows, for the process's life.
    if (m_docWnd) {
        // Detach needs m_docWindow, which DocumentWindowGone clears along with m_docWnd; hence the
        // order and the local copy of the handle.
        HWND set = m_docWnd;
        m_docWindow->Detach();
        DocumentWindowGone();
        ShowWindow(set, SW_HIDE);
        SetParent(set, HWND_MESSAGE);
    }
}

// The document site's life: initialisation, activation, placement,
// deactivation, closing and destruction, and its document window.
#include "TvOfficeFrame/OfficeDocObject.h"

#include <algorithm>

#include "TvOfficeFrame/BoundedCall.h"
#include "TvOfficeFrame/OfficeAutomation.h"

namespace {

constexpr wchar_t kDocWindowClass[] = L"TavrelOfficeDocWnd";
// A busy Visio rejects activation for a while after it starts.
constexpr DWORD kVisioRetryDelaysMs[] = {200, 400, 600, 800};

HRESULT CloseWithoutSaving(IUnknown* object, void*) {
    return static_cast<IOleObject*>(object)->Close(OLECLOSE_NOSAVE);
}

}  // namespace

COfficeDocObject::COfficeDocObject() {
    m_xOleClientSite.owner = this;
    m_xOleInPlaceSite.owner = this;
    m_xOleDocumentSite.owner = this;
    m_xOleInPlaceFrame.owner = this;
    m_xOleCommandTarget.owner = this;
    m_xServiceProvider.owner = this;
    m_xContinueCallback.owner = this;
}

COfficeDocObject::~COfficeDocObject() {
    if (m_object)
        Close();
    if (m_docWnd)
        DestroyWindow(m_docWnd);
    SafeRelease(m_rootStorage);
    SafeRelease(m_hostCommandTarget);
    SafeRelease(m_hostSite);
}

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

HRESULT COfficeDocObject::RegisterDocWindowClass() {
    static bool registered = false;
    if (registered)
        return S_OK;
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = DocWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kDocWindowClass;
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return HRESULT_FROM_WIN32(GetLastError());
    registered = true;
    return S_OK;
}

HRESULT COfficeDocObject::Initialize(IOfficeDocSite* hostSite) {
    HWND host = nullptr;
    if (!hostSite || FAILED(hostSite->GetWindow(&host)) || !IsWindow(host) || m_docWnd || m_rootStorage)
        return E_UNEXPECTED;
    HRESULT hr = StgCreateDocfile(nullptr,
                                  STGM_DELETEONRELEASE | STGM_TRANSACTED | STGM_CREATE | STGM_SHARE_EXCLUSIVE |
                                      STGM_READWRITE,
                                  0, &m_rootStorage);
    if (FAILED(hr))
        return hr;
    hr = RegisterDocWindowClass();
    if (FAILED(hr))
        return hr;
    m_hostWnd = host;
    RECT area = {};
    hostSite->GetBorder(&area);
    if (area.bottom < area.top)
        area.top = area.bottom = 0;
    if (area.right < area.left)
        area.left = area.right = 0;
    m_placement = area;
    m_docWnd = CreateWindowExW(0, kDocWindowClass, nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                               area.left, area.top, area.right - area.left, area.bottom - area.top, host,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!m_docWnd)
        return E_OUTOFMEMORY;
    SetWindowLongPtrW(m_docWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_hostSite = hostSite;
    m_hostSite->AddRef();
    hostSite->QueryInterface(IID_IOleCommandTarget, reinterpret_cast<void**>(&m_hostCommandTarget));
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

HRESULT COfficeDocObject::Activate() {
    if (m_docWnd && !IsWindowVisible(m_docWnd))
        ShowWindow(m_docWnd, SW_SHOW);
    if (m_view)
        return m_view->Show(TRUE);
    if (!m_object)
        return E_UNEXPECTED;
    HRESULT hr = m_xOleDocumentSite.ActivateMe(nullptr);
    if (SUCCEEDED(hr))
        return UIActivate();
    RECT client = DocClientRect();
    hr = m_object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &m_xOleClientSite, 0, m_docWnd, &client);
    if (hr == OLEOBJ_E_INVALIDVERB)
        hr = m_object->DoVerb(OLEIVERB_SHOW, nullptr, &m_xOleClientSite, 0, m_docWnd, &client);
    if (hr == RPC_E_CALL_REJECTED && Application() == OfficeApplication::Visio) {
        for (DWORD delay : kVisioRetryDelaysMs) {
            Sleep(delay);
            hr = m_object->DoVerb(OLEIVERB_SHOW, nullptr, &m_xOleClientSite, 0, m_docWnd, &client);
            if (hr != RPC_E_CALL_REJECTED)
                break;
        }
    }
    if (FAILED(hr))
        return hr;
    return UIActivate();
}

HRESULT COfficeDocObject::UIActivate() {
    HRESULT hr;
    if (m_view) {
        hr = m_view->UIActivate(TRUE);
    } else if (m_object) {
        RECT client = DocClientRect();
        hr = m_object->DoVerb(OLEIVERB_UIACTIVATE, nullptr, &m_xOleClientSite, 0, m_docWnd, &client);
        if (SUCCEEDED(hr))
            hr = S_FALSE;
    } else {
        return E_UNEXPECTED;
    }
    if (SUCCEEDED(hr) && m_inPlaceWnd)
        SetFocus(m_inPlaceWnd);
    return hr;
}

HRESULT COfficeDocObject::ActivateView(IOleDocumentView* view) {
    if (view) {
        HRESULT hr = view->SetInPlaceSite(&m_xOleInPlaceSite);
        if (FAILED(hr))
            return hr;
        view->AddRef();
    } else {
        if (!m_object)
            return E_FAIL;
        IOleDocument* document = nullptr;
        if (FAILED(m_object->QueryInterface(IID_IOleDocument, reinterpret_cast<void**>(&document))) || !document)
            return E_FAIL;
        HRESULT hr = document->CreateView(&m_xOleInPlaceSite, m_viewState, 0, &view);
        document->Release();
        if (FAILED(hr))
            return hr;
        if (!view)
            return E_FAIL;
    }
    if (m_viewState) {
        LARGE_INTEGER start = {};
        m_viewState->Seek(start, STREAM_SEEK_SET, nullptr);
        view->ApplyViewState(m_viewState);
    }
    SafeRelease(m_viewCommandTarget);
    SafeRelease(m_view);
    m_view = view;
    m_view->QueryInterface(IID_IOleCommandTarget, reinterpret_cast<void**>(&m_viewCommandTarget));
    m_view->SetInPlaceSite(&m_xOleInPlaceSite);
    HRESULT hr = m_view->UIActivate(TRUE);
    if (FAILED(hr))
        return hr;
    RECT placement = m_placement;
    m_view->SetRect(&placement);
    m_view->Show(TRUE);
    m_flags |= kViewActivated;
    m_flags |= kPassRunning;
    RunPostActivationPass();
    m_flags &= ~kPassRunning;
    return S_OK;
}

void COfficeDocObject::RunPostActivationPass() {
    OLECMD command = {OLECMDID_HIDETOOLBARS, 0};
    if (m_viewCommandTarget && SUCCEEDED(m_viewCommandTarget->QueryStatus(nullptr, 1, &command, nullptr))) {
        if ((command.cmdf & (OLECMDF_SUPPORTED | OLECMDF_ENABLED)) && !(command.cmdf & OLECMDF_LATCHED))
            m_viewCommandTarget->Exec(nullptr, OLECMDID_HIDETOOLBARS, OLECMDEXECOPT_PROMPTUSER, nullptr, nullptr);
        if (m_inPlaceWnd)
            BringWindowToTop(m_inPlaceWnd);
        if (IsUIActive() && (m_flags & kViewActivated))
            HideCommandBars();
        return;
    }
    RECT rc = DocClientRect();
    MapWindowPoints(m_docWnd, m_hostWnd, reinterpret_cast<POINT*>(&rc), 2);
    SetPlacement(rc);
}

void COfficeDocObject::HideCommandBars() {
    if (!m_inPlaceObject)
        return;
    IDispatch* document = nullptr;
    if (FAILED(m_inPlaceObject->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&document))) || !document)
        return;
    const wchar_t* bars[3] = {L"Web", nullptr, nullptr};
    if (Application() == OfficeApplication::Word) {
        bars[1] = L"Reviewing";
        bars[2] = L"Print Preview";
    } else if (Application() == OfficeApplication::Excel) {
        bars[1] = L"Standard";
        bars[2] = L"Formatting";
    }
    for (const wchar_t* bar : bars) {
        if (bar)
            office::HideCommandBar(document, bar);  // failures are ignored
    }
    document->Release();
}

void COfficeDocObject::SetPlacement(const RECT& rect) {
    RECT inner = {0, 0, std::max<LONG>(0, rect.right - rect.left), std::max<LONG>(0, rect.bottom - rect.top)};
    if (m_docWnd) {
        m_placement = rect;
        SetWindowPos(m_docWnd, nullptr, rect.left, rect.top, inner.right, inner.bottom,
                     SWP_NOACTIVATE | SWP_NOZORDER);
        UpdateWindow(m_docWnd);
    }
    // The active object renegotiates its tools and then sets the view's
    // rectangle itself. One that cannot (Wine's marshalling has no
    // ResizeBorder) is placed like an inactive one.
    if (IsUIActive() && m_activeObject &&
        SUCCEEDED(m_activeObject->ResizeBorder(&inner, &m_xOleInPlaceFrame, TRUE)))
        return;
    RECT view = {inner.left + m_borders.left, inner.top + m_borders.top, inner.right - m_borders.right,
                 inner.bottom - m_borders.bottom};
    if (IsInPlaceActive() && m_view)
        m_view->SetRect(&view);
    else if (IsInPlaceActive() && m_inPlaceObject)
        m_inPlaceObject->SetObjectRects(&view, &view);  // activated without a view
}

void COfficeDocObject::ReleaseView() {
    SafeRelease(m_viewCommandTarget);
    SafeRelease(m_view);
}

void COfficeDocObject::Deactivate() {
    if (m_view) {
        if (m_activeObject)
            m_view->UIActivate(FALSE);
        m_view->Show(FALSE);
    }
    if (m_inPlaceObject)
        m_inPlaceObject->InPlaceDeactivate();
    if (m_view) {
        m_view->CloseView(0);
        m_view->SetInPlaceSite(nullptr);
    }
    ReleaseView();
    SafeRelease(m_inPlaceObject);
    if (m_docWnd)
        ShowWindow(m_docWnd, SW_HIDE);
}

void COfficeDocObject::Close() {
    Deactivate();
    ReleaseView();
    SafeRelease(m_activeObject);
    SafeRelease(m_inPlaceObject);
    if (m_object) {
        IOleObject* object = m_object;
        m_object = nullptr;
        object->SetClientSite(nullptr);
        HRESULT hr = office::CallBounded(object, IID_IOleObject, CloseWithoutSaving, nullptr);
        // A server hung in closing is left alone: releasing it would block too.
        if (hr != office::kServerTimeout) {
            if (m_flags & kConnected)
                CoDisconnectObject(object, 0);
            object->Release();
        }
    }
    if (m_flags & kConnected)
        CoDisconnectObject(static_cast<IUnknown*>(this), 0);
    m_flags &= ~kConnected;
    SafeRelease(m_viewState);
    SafeRelease(m_docStorage);
}

LRESULT CALLBACK COfficeDocObject::DocWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<COfficeDocObject*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_SETFOCUS:
        if (self->m_activeWnd && IsWindow(self->m_activeWnd))
            SetFocus(self->m_activeWnd);
        return 0;
    case WM_PAINT:
        ValidateRect(hwnd, nullptr);  // the server paints its own window
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_KEYMENU && self->m_hostSite &&
            self->m_hostSite->SystemMenuKey(lParam) == S_OK)
            return 0;
        break;
    case WM_NCDESTROY:
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->m_docWnd = nullptr;
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

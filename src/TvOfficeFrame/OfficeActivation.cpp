// Activation of the loaded document in place, the pass that follows it, and
// placement. Every call into the server goes through a bounded call (see
// BoundedCall.h): a server that hangs while it activates or resizes costs the
// reader the call limit, after which the server counts as gone.
#include <algorithm>

#include "TvOfficeFrame/BoundedCall.h"
#include "TvOfficeFrame/OfficeAutomation.h"
#include "TvOfficeFrame/OfficeDocObject.h"

using office::BoundedCall;
using office::ServerCall;

namespace {

// A busy Visio rejects activation for a while after it starts.
constexpr DWORD VISIO_RETRY_DELAYS_MS[] = {200, 400, 600, 800};

// Travels by value through BoundedCall::Input, so it must stay trivially copyable and within
// MAX_CALL_INPUT (64 bytes); in a 64-bit build it takes 32.
struct VerbInput {
    LONG verb;
    HWND window;
    RECT rect;
};

// The calls below run on the bounded call's worker.

HRESULT DoVerbOnServer(ServerCall& call) {
    const VerbInput& in = call.Input<VerbInput>();
    RECT rect = in.rect;
    return static_cast<IOleObject*>(call.target)
        ->DoVerb(in.verb, nullptr, call.Argument<IOleClientSite>(0), 0, in.window, &rect);
}

// Argument 0 is our in-place site, argument 1 the saved view state, which may be null. The target
// arrives as IOleObject, so the document interface is queried here on the worker.
HRESULT CreateViewOnServer(ServerCall& call) {
    IOleDocument* document = nullptr;
    if (FAILED(call.target->QueryInterface(IID_IOleDocument, reinterpret_cast<void**>(&document))) || !document)
        return E_FAIL;
    IOleDocumentView* view = nullptr;
    HRESULT hr = document->CreateView(call.Argument<IOleInPlaceSite>(0), call.Argument<IStream>(1), 0, &view);
    document->Release();
    // The view's reference passes to call.result; RunOnWorker marshals it for the caller and
    // releases this one.
    call.result = view;
    // Success without a view becomes E_FAIL, so ActivateView does not go on with a null view.
    return SUCCEEDED(hr) && !view ? E_FAIL : hr;
}

HRESULT SetInPlaceSiteOnServer(ServerCall& call) {
    return static_cast<IOleDocumentView*>(call.target)->SetInPlaceSite(call.Argument<IOleInPlaceSite>(0));
}

// Applies the view state (when there is one), takes the view's command target
// and shows the view UI-active over the rectangle.
HRESULT ShowViewOnServer(ServerCall& call) {
    auto* view = static_cast<IOleDocumentView*>(call.target);
    if (IStream* state = call.Argument<IStream>(1))
        view->ApplyViewState(state);
    IOleCommandTarget* commands = nullptr;
    // A view without a command target is no error: call.result stays null, and the later pass
    // takes its other branch.
    if (SUCCEEDED(view->QueryInterface(IID_IOleCommandTarget, reinterpret_cast<void**>(&commands))))
        call.result = commands;
    view->SetInPlaceSite(call.Argument<IOleInPlaceSite>(0));
    // Only this result decides whether the call succeeds; those of the other steps are ignored. On
    // failure RunOnWorker does not marshal the command target back, so the caller's pointer stays
    // null.
    HRESULT hr = view->UIActivate(TRUE);
    if (FAILED(hr))
        return hr;
    RECT rect = call.Input<RECT>();
    view->SetRect(&rect);
    view->Show(TRUE);
    return S_OK;
}

HRESULT ShowOnServer(ServerCall& call) { return static_cast<IOleDocumentView*>(call.target)->Show(TRUE); }

HRESULT UIActivateViewOnServer(ServerCall& call) {
    return static_cast<IOleDocumentView*>(call.target)->UIActivate(TRUE);
}

// Hides the server's toolbars; fails when their status cannot be queried.
HRESULT HideToolbarsOnServer(ServerCall& call) {
    auto* commands = static_cast<IOleCommandTarget*>(call.target);
    OLECMD command = {OLECMDID_HIDETOOLBARS, 0};
    HRESULT hr = commands->QueryStatus(nullptr, 1, &command, nullptr);
    if (FAILED(hr))
        return hr;
    // Latched means the toolbars are already hidden. With supported and enabled set (1 + 2 = 3)
    // the command is executed; with latched added (3 + 4 = 7) it is skipped. The result of Exec is
    // ignored.
    if ((command.cmdf & (OLECMDF_SUPPORTED | OLECMDF_ENABLED)) && !(command.cmdf & OLECMDF_LATCHED))
        commands->Exec(nullptr, OLECMDID_HIDETOOLBARS, OLECMDEXECOPT_PROMPTUSER, nullptr, nullptr);
    return S_OK;
}

// Works through the document's IDispatch; an object without one gives S_FALSE, which still counts
// as success.
HRESULT HideCommandBarsOnServer(ServerCall& call) {
    IDispatch* document = nullptr;
    if (FAILED(call.target->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&document))) || !document)
        return S_FALSE;
    // The bar "Web" is tried for every application. Word and Excel fill the other two slots; for
    // the rest they stay null and the loop skips them.
    const wchar_t* bars[3] = {L"Web", nullptr, nullptr};
    switch (call.Input<OfficeApplication>()) {
    case OfficeApplication::Word:
        bars[1] = L"Reviewing";
        bars[2] = L"Print Preview";
        break;
    case OfficeApplication::Excel:
        bars[1] = L"Standard";
        bars[2] = L"Formatting";
        break;
    default:
        break;
    }
    for (const wchar_t* bar : bars) {
        if (bar)
            office::HideCommandBar(document, bar);  // failures are ignored
    }
    document->Release();
    return S_OK;
}

HRESULT ResizeBorderOnServer(ServerCall& call) {
    RECT inner = call.Input<RECT>();
    // TRUE tells the object that the border being resized is the frame window's, which matches the
    // frame interface passed as argument 0.
    return static_cast<IOleInPlaceActiveObject*>(call.target)
        ->ResizeBorder(&inner, call.Argument<IOleInPlaceUIWindow>(0), TRUE);
}

HRESULT SetViewRectOnServer(ServerCall& call) {
    RECT rect = call.Input<RECT>();
    return static_cast<IOleDocumentView*>(call.target)->SetRect(&rect);
}

HRESULT SetObjectRectsOnServer(ServerCall& call) {
    RECT rect = call.Input<RECT>();
    // The same rectangle serves as position and as clip, so the object is shown whole within it.
    return static_cast<IOleInPlaceObject*>(call.target)->SetObjectRects(&rect, &rect);
}

}  // namespace

// The bounded calls of this class pass their result through here. A timeout sets SERVER_HUNG, and
// nothing below clears it; other failures leave the server usable, so callers may try another way.
HRESULT COfficeDocObject::Watch(HRESULT hr) {
    if (hr == office::SERVER_TIMEOUT)
        m_flags |= SERVER_HUNG;
    return hr;
}

HRESULT COfficeDocObject::DoVerb(LONG verb) {
    if (ServerHung())
        return office::SERVER_TIMEOUT;
    VerbInput input = {verb, m_docWnd, DocClientRect()};
    return Watch(BoundedCall(m_object, IID_IOleObject, DoVerbOnServer)
                     .Pass(static_cast<IOleClientSite*>(&m_xOleClientSite), IID_IOleClientSite)
                     .Input(input)
                     .Run());
}

// Tries the cheapest way first. A view that already exists is just shown again; otherwise the
// document site activates the object, and if that fails the OLE verbs are tried. Both of these
// ways end in UIActivate.
HRESULT COfficeDocObject::Activate() {
    if (ServerHung())
        return office::SERVER_TIMEOUT;
    if (m_docWnd && !IsWindowVisible(m_docWnd))
        ShowWindow(m_docWnd, SW_SHOW);
    if (m_view)
        return Watch(BoundedCall(m_view, IID_IOleDocumentView, ShowOnServer).Run());
    if (!m_object)
        return E_UNEXPECTED;
    HRESULT hr = m_xOleDocumentSite.ActivateMe(nullptr);
    if (SUCCEEDED(hr))
        return UIActivate();
    // The failure may have been a timeout; trying verbs on a hung server would be pointless, so
    // the first error is returned.
    if (ServerHung())
        return hr;
    hr = ActivateWithVerbs();
    if (FAILED(hr))
        return hr;
    return UIActivate();
}

// In-place activation comes first, and OLEIVERB_SHOW replaces it when the object does not know
// that verb. A Visio that rejects the call gets up to four more tries after 200, 400, 600 and 800
// ms, so the waits add up to at most 2 seconds.
HRESULT COfficeDocObject::ActivateWithVerbs() {
    HRESULT hr = DoVerb(OLEIVERB_INPLACEACTIVATE);
    if (hr == OLEOBJ_E_INVALIDVERB)
        hr = DoVerb(OLEIVERB_SHOW);
    if (hr == RPC_E_CALL_REJECTED && Application() == OfficeApplication::Visio) {
        for (DWORD delay : VISIO_RETRY_DELAYS_MS) {
            // Waiting this way instead of with Sleep lets the server's calls into this thread
            // through while it starts up.
            office::WaitServingCalls(delay);
            hr = DoVerb(OLEIVERB_SHOW);
            // A timeout ends the loop as well, since it is a different result from a rejection.
            if (hr != RPC_E_CALL_REJECTED)
                break;
        }
    }
    return hr;
}

HRESULT COfficeDocObject::UIActivate() {
    if (ServerHung())
        return office::SERVER_TIMEOUT;
    HRESULT hr;
    if (m_view) {
        hr = Watch(BoundedCall(m_view, IID_IOleDocumentView, UIActivateViewOnServer).Run());
    } else if (m_object) {
        hr = DoVerb(OLEIVERB_UIACTIVATE);
        // S_FALSE marks activation without a view. It still passes SUCCEEDED, so the focus is set
        // below and Activate's callers see success.
        if (SUCCEEDED(hr))
            hr = S_FALSE;
    } else {
        return E_UNEXPECTED;
    }
    // The focus stays in our document window, which passes the keys on (see
    // OfficeDocWindow): focus in a window of the server's thread would make
    // every later change of focus wait for that thread, forever if it hangs.
    if (SUCCEEDED(hr) && m_inPlaceWnd && m_docWnd)
        SetFocus(m_docWnd);
    return hr;
}

// Takes the view offered by the server, or creates one from the object when it is null, and then
// shows it. In both cases m_view ends up owning one reference: the offered view gets an AddRef,
// the created one arrives with its own.
HRESULT COfficeDocObject::ActivateView(IOleDocumentView* view) {
    if (ServerHung())
        return office::SERVER_TIMEOUT;
    HRESULT hr;
    if (view) {
        hr = Watch(BoundedCall(view, IID_IOleDocumentView, SetInPlaceSiteOnServer)
                       .Pass(static_cast<IOleInPlaceSite*>(&m_xOleInPlaceSite), IID_IOleInPlaceSite)
                       .Run());
        if (FAILED(hr))
            return hr;
        // Taken before the old m_view is released below, so that offering the view we already hold
        // does not destroy it.
        view->AddRef();
    } else {
        if (!m_object)
            return E_FAIL;
        hr = Watch(BoundedCall(m_object, IID_IOleObject, CreateViewOnServer)
                       .Pass(static_cast<IOleInPlaceSite*>(&m_xOleInPlaceSite), IID_IOleInPlaceSite)
                       .Pass(m_viewState, IID_IStream)
                       .Returning(IID_IOleDocumentView, reinterpret_cast<void**>(&view))
                       .Run());
        if (FAILED(hr))
            return hr;
    }
    if (m_viewState) {
        LARGE_INTEGER start = {};
        // CreateView was given this stream and may have read from it; ApplyViewState needs it from
        // the beginning.
        m_viewState->Seek(start, STREAM_SEEK_SET, nullptr);
    }
    // Must precede the call below, because Returning sets the pointer to null and would lose the
    // old reference.
    SafeRelease(m_viewCommandTarget);
    SafeRelease(m_view);
    m_view = view;
    hr = Watch(BoundedCall(m_view, IID_IOleDocumentView, ShowViewOnServer)
                   .Pass(static_cast<IOleInPlaceSite*>(&m_xOleInPlaceSite), IID_IOleInPlaceSite)
                   .Pass(m_viewState, IID_IStream)
                   .Input(m_placement)
                   .Returning(IID_IOleCommandTarget, reinterpret_cast<void**>(&m_viewCommandTarget))
                   .Run());
    if (FAILED(hr))
        return hr;
    // Set before the pass, which hides the command bars only when it finds this flag.
    m_flags |= VIEW_ACTIVATED;
    // The pass waits in bounded calls, during which the server can call back into this object; the
    // flag is set for that whole time.
    m_flags |= PASS_RUNNING;
    hr = RunPostActivationPass();
    m_flags &= ~PASS_RUNNING;
    // Only a hung server makes a failed pass count; otherwise the view is up and activation has
    // succeeded.
    return ServerHung() ? hr : S_OK;
}

// With the toolbars hidden by command, it raises the in-place window and hides the command bars.
// When that command fails or there is no command target (E_NOINTERFACE from the start), it places
// the document again at its present rectangle, so that an active object goes through its border
// negotiation.
HRESULT COfficeDocObject::RunPostActivationPass() {
    HRESULT hr = E_NOINTERFACE;
    if (m_viewCommandTarget)
        hr = Watch(BoundedCall(m_viewCommandTarget, IID_IOleCommandTarget, HideToolbarsOnServer).Run());
    if (ServerHung())
        return hr;
    if (SUCCEEDED(hr)) {
        if (m_inPlaceWnd)
            BringWindowToTop(m_inPlaceWnd);
        if (IsUIActive() && (m_flags & VIEW_ACTIVATED))
            return HideCommandBars();
        return S_OK;
    }
    RECT rc = DocClientRect();
    // DocClientRect is relative to the document window, while SetPlacement positions that window
    // within the host, so the rectangle is converted, as two points.
    MapWindowPoints(m_docWnd, m_hostWnd, reinterpret_cast<POINT*>(&rc), 2);
    return SetPlacement(rc);
}

HRESULT COfficeDocObject::HideCommandBars() {
    if (!m_inPlaceObject)
        return S_FALSE;
    OfficeApplication application = Application();
    return Watch(BoundedCall(m_inPlaceObject, IID_IOleInPlaceObject, HideCommandBarsOnServer)
                     .Input(application)
                     .Run());
}

HRESULT COfficeDocObject::SetPlacement(const RECT& rect) {
    // Not even our window is touched: the server's window inside it belongs
    // to a thread that answers no message.
    if (ServerHung())
        return office::SERVER_TIMEOUT;
    // The same size moved to the origin, with negative sizes cut to 0: {10, 20, 110, 220} gives
    // {0, 0, 100, 200}, and a right edge left of the left one gives width 0.
    RECT inner = {0, 0, std::max<LONG>(0, rect.right - rect.left), std::max<LONG>(0, rect.bottom - rect.top)};
    if (m_docWnd) {
        m_placement = rect;
        SetWindowPos(m_docWnd, nullptr, rect.left, rect.top, inner.right, inner.bottom,
                     SWP_NOACTIVATE | SWP_NOZORDER);
        // Paints our window now, before the server calls below, which can take up to the call
        // limit.
        UpdateWindow(m_docWnd);
    }
    // The active object renegotiates its tools and then sets the view's
    // rectangle itself. One that cannot (Wine's marshalling has no
    // ResizeBorder) is placed like an inactive one.
    if (IsUIActive() && m_activeObject) {
        HRESULT hr = Watch(BoundedCall(m_activeObject, IID_IOleInPlaceActiveObject, ResizeBorderOnServer)
                               .Pass(static_cast<IOleInPlaceFrame*>(&m_xOleInPlaceFrame), IID_IOleInPlaceUIWindow)
                               .Input(inner)
                               .Run());
        // After an ordinary failure the code falls through to direct placement; after a timeout no
        // second call may be made.
        if (SUCCEEDED(hr) || ServerHung())
            return hr;
    }
    // Leaves room for the borders the server's tools take: an inner {0, 0, 100, 200} with a top
    // border of 30 gives {0, 30, 100, 200}.
    RECT view = {inner.left + m_borders.left, inner.top + m_borders.top, inner.right - m_borders.right,
                 inner.bottom - m_borders.bottom};
    if (IsInPlaceActive() && m_view)
        return Watch(BoundedCall(m_view, IID_IOleDocumentView, SetViewRectOnServer).Input(view).Run());
    if (IsInPlaceActive() && m_inPlaceObject)  // activated without a view
        return Watch(BoundedCall(m_inPlaceObject, IID_IOleInPlaceObject, SetObjectRectsOnServer).Input(view).Run());
    // Nothing is active in place, so moving our own window was enough.
    return S_OK;
}

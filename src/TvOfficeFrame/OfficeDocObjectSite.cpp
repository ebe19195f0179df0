// The parts the server calls while it loads and activates: client site,
// in-place site and document site.
#include "TvOfficeFrame/OfficeDocObject.h"

using XClient = COfficeDocObject::XOleClientSite;
using XInPlace = COfficeDocObject::XOleInPlaceSite;
using XDocument = COfficeDocObject::XOleDocumentSite;

// Reports success without writing anything; the document is later closed with OLECLOSE_NOSAVE.
HRESULT XClient::SaveObject() { return S_OK; }

HRESULT XClient::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
    if (!moniker)
        return E_POINTER;
    *moniker = nullptr;
    return OLE_E_CANT_GETMONIKER;  // the document came from memory
}

// There is no container object to offer, but the out pointer is cleared even though the call
// fails.
HRESULT XClient::GetContainer(IOleContainer** container) {
    if (container)
        *container = nullptr;
    return E_NOINTERFACE;
}

HRESULT XClient::ShowObject() { return S_OK; }
HRESULT XClient::OnShowWindow(BOOL) { return S_OK; }
HRESULT XClient::RequestNewObjectLayout() { return S_OK; }

// The window the server places its own in. XOleInPlaceFrame::GetWindow answers through this method
// too.
HRESULT XInPlace::GetWindow(HWND* hwnd) {
    if (!hwnd)
        return E_POINTER;
    *hwnd = owner->m_docWnd;
    return S_OK;
}

HRESULT XInPlace::ContextSensitiveHelp(BOOL) { return S_OK; }
HRESULT XInPlace::CanInPlaceActivate() { return S_OK; }

HRESULT XInPlace::OnInPlaceActivate() {
    if (!owner->m_object)
        return E_UNEXPECTED;
    SafeRelease(owner->m_inPlaceObject);
    if (FAILED(owner->m_object->QueryInterface(IID_IOleInPlaceObject,
                                               reinterpret_cast<void**>(&owner->m_inPlaceObject))) ||
        !owner->m_inPlaceObject)
        return E_UNEXPECTED;
    owner->m_flags |= COfficeDocObject::IN_PLACE_ACTIVE;
    return S_OK;
}

HRESULT XInPlace::OnUIActivate() {
    owner->m_flags |= COfficeDocObject::UI_ACTIVE;
    if (owner->m_inPlaceObject)
        owner->m_inPlaceObject->GetWindow(&owner->m_inPlaceWnd);
    return S_OK;
}

// The frame is handed out with a reference, which the server releases. A null `document` says that
// the document window and the frame window are one. Position and clip are the same rectangle, so
// nothing of the placement is cut off.
HRESULT XInPlace::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                   LPRECT clip, LPOLEINPLACEFRAMEINFO info) {
    if (!frame || !document || !position || !clip || !info)
        return E_POINTER;
    *frame = &owner->m_xOleInPlaceFrame;
    (*frame)->AddRef();
    *document = nullptr;
    *position = owner->m_placement;
    *clip = owner->m_placement;
    info->cb = sizeof(OLEINPLACEFRAMEINFO);
    info->fMDIApp = FALSE;
    info->hwndFrame = owner->m_docWnd;
    // No accelerator table is given, so the server has no container keys to look for.
    info->haccel = nullptr;
    info->cAccelEntries = 0;
    return S_OK;
}

HRESULT XInPlace::Scroll(SIZE) { return S_OK; }

HRESULT XInPlace::OnUIDeactivate(BOOL) {
    owner->m_flags &= ~COfficeDocObject::UI_ACTIVE;
    owner->m_xOleInPlaceFrame.SetMenu(nullptr, nullptr, nullptr);
    if (owner->m_docWnd)
        SetFocus(owner->m_docWnd);
    return S_OK;
}

HRESULT XInPlace::OnInPlaceDeactivate() {
    owner->m_flags &= ~(COfficeDocObject::IN_PLACE_ACTIVE | COfficeDocObject::VIEW_ACTIVATED);
    owner->m_inPlaceWnd = nullptr;
    SafeRelease(owner->m_inPlaceObject);
    return S_OK;
}

HRESULT XInPlace::DiscardUndoState() { return S_OK; }

// No undo state is kept, so this is a plain deactivation; flags and pointer are cleared when the
// server reports back through OnInPlaceDeactivate.
HRESULT XInPlace::DeactivateAndUndo() {
    if (owner->m_inPlaceObject)
        owner->m_inPlaceObject->InPlaceDeactivate();
    return S_OK;
}

// The server's wish for another rectangle is accepted but changes nothing: m_placement stays as it
// is.
HRESULT XInPlace::OnPosRectChange(LPCRECT) { return S_OK; }

HRESULT XDocument::ActivateMe(IOleDocumentView* view) { return owner->ActivateView(view); }

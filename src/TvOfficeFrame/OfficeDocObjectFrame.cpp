// The parts the server calls once it is active: in-place frame, command
// target, service provider and continue callback.
#include "TvOfficeFrame/OfficeDocObject.h"

using XFrame = COfficeDocObject::XOleInPlaceFrame;
using XCommands = COfficeDocObject::XOleCommandTarget;
using XServices = COfficeDocObject::XServiceProvider;
using XContinue = COfficeDocObject::XContinueCallback;

// Frame and in-place site report the same window, so the server sees no separate frame window.
HRESULT XFrame::GetWindow(HWND* hwnd) { return owner->m_xOleInPlaceSite.GetWindow(hwnd); }
HRESULT XFrame::ContextSensitiveHelp(BOOL enter) { return owner->m_xOleInPlaceSite.ContextSensitiveHelp(enter); }

// The whole client area is reported until the server sets an active object, and again while
// PASS_RUNNING is set; otherwise the rectangle is empty.
HRESULT XFrame::GetBorder(LPRECT border) {
    if (!border)
        return E_POINTER;
    // No room is offered for the server's own tools once it is active.
    if (!owner->m_activeObject || (owner->m_flags & COfficeDocObject::PASS_RUNNING))
        *border = owner->DocClientRect();
    else
        SetRectEmpty(border);
    return S_OK;
}

// Agrees to any widths without recording them; only SetBorderSpace changes the layout.
HRESULT XFrame::RequestBorderSpace(LPCBORDERWIDTHS widths) { return widths ? S_OK : E_POINTER; }

// The widths are taken off the client area and the view gets the rest: in an 800 by 600 window, a
// top width of 60 gives (0, 60, 800, 600). Null widths count as zero and give the view the whole
// area. The rectangle is kept in m_placement even when there is no view yet.
HRESULT XFrame::SetBorderSpace(LPCBORDERWIDTHS widths) {
    BORDERWIDTHS granted = {0, 0, 0, 0};
    if (widths)
        granted = *widths;
    owner->m_borders = granted;
    RECT rc = owner->DocClientRect();
    rc.left += granted.left;
    rc.top += granted.top;
    rc.right -= granted.right;
    rc.bottom -= granted.bottom;
    owner->m_placement = rc;
    if (owner->m_view)
        owner->m_view->SetRect(&rc);
    return S_OK;
}

// Null means the server has no active object any more. The old window and thread are cleared
// first, so if the new object can't name its window they stay null and 0 rather than pointing at
// the previous one. Deactivate and GetBorder both go by the pointer set here.
HRESULT XFrame::SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR) {
    SafeRelease(owner->m_activeObject);
    owner->m_activeWnd = nullptr;
    owner->m_activeThread = 0;
    if (object) {
        // This reference is given back by the next SetActiveObject or by Close.
        object->AddRef();
        owner->m_activeObject = object;
        if (SUCCEEDED(object->GetWindow(&owner->m_activeWnd)) && owner->m_activeWnd)
            owner->m_activeThread = GetWindowThreadProcessId(owner->m_activeWnd, nullptr);
    }
    return S_OK;
}

// The menu calls report success but do nothing, so the server's menus are never merged into the
// host's.
HRESULT XFrame::InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) { return S_OK; }
HRESULT XFrame::SetMenu(HMENU, HOLEMENU, HWND) { return S_OK; }
HRESULT XFrame::RemoveMenus(HMENU) { return S_OK; }

HRESULT XFrame::SetStatusText(LPCOLESTR text) {
    if (owner->m_hostSite)
        return owner->m_hostSite->SetStatusText(text);
    return S_OK;
}

// Sent, not posted: the host window has handled the change before the server's call returns. The
// new state travels in lParam.
HRESULT XFrame::EnableModeless(BOOL enable) {
    owner->m_modelessEnabled = enable != FALSE;
    SendMessageW(owner->m_hostWnd, COfficeDocObject::MODELESS_MESSAGE, 1, enable);
    return S_OK;
}

// S_FALSE tells the server that the frame did not use the keystroke.
HRESULT XFrame::TranslateAccelerator(LPMSG, WORD) { return S_FALSE; }

// Commands go to the host's own target, fixed at Initialize; without one, each command group is
// unknown.
HRESULT XCommands::QueryStatus(const GUID* group, ULONG count, OLECMD* commands, OLECMDTEXT* text) {
    if (owner->m_hostCommandTarget)
        return owner->m_hostCommandTarget->QueryStatus(group, count, commands, text);
    return OLECMDERR_E_UNKNOWNGROUP;
}

HRESULT XCommands::Exec(const GUID* group, DWORD id, DWORD option, VARIANT* in, VARIANT* out) {
    if (owner->m_hostCommandTarget)
        return owner->m_hostCommandTarget->Exec(group, id, option, in, out);
    return OLECMDERR_E_NOTSUPPORTED;
}

// The out pointer is cleared when there is no host, so the server never reads a stale value after
// the failure.
HRESULT XServices::QueryService(REFGUID service, REFIID iid, void** out) {
    if (owner->m_hostSite)
        return owner->m_hostSite->QueryService(service, iid, out);
    if (out)
        *out = nullptr;
    return E_NOINTERFACE;
}

// S_OK means carry on: the server's long operations and printing are never cancelled from here.
HRESULT XContinue::FContinue() { return S_OK; }
HRESULT XContinue::FContinuePrinting(LONG, LONG, LPOLESTR) { return S_OK; }

// Full screen: the frame grows so that the current view covers the primary
// screen while the frame's borders and bars lie outside it. A hint tells the
// user how to leave, then shrinks away step by step on a timer; a low-level
// keyboard hook makes Escape work even while a child of another thread or
// process (a hosted document) has the focus. Every key press of the desktop
// passes through that hook, so it is installed only while full screen is on.
#include "app/MainFrame.h"

namespace {
constexpr UINT HINT_DELAY_MS = 2500;
constexpr int HINT_X = 8, HINT_Y = 8, HINT_WIDTH = 242, HINT_HEIGHT = 38;
constexpr int HINT_STEPS = 39;
constexpr UINT HINT_STEP_MS = 20;

// The frame the Escape hook talks to (one frame per process).
CMainFrame* gEscapeTarget = nullptr;
}  // namespace

void CMainFrame::SetEscapeHookTarget() { gEscapeTarget = this; }

void CMainFrame::InstallEscapeHook() {
    if (!m_escapeHook)
        m_escapeHook = SetWindowsHookExW(WH_KEYBOARD_LL, EscapeHookProc, GetModuleHandleW(nullptr), 0);
}

void CMainFrame::RemoveEscapeHook() {
    if (m_escapeHook)
        UnhookWindowsHookEx(m_escapeHook);
    m_escapeHook = nullptr;
}

void CMainFrame::ClearEscapeHookTarget() {
    RemoveEscapeHook();
    if (gEscapeTarget == this)
        gEscapeTarget = nullptr;
}

LRESULT CALLBACK CMainFrame::EscapeHookProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && wParam == WM_KEYDOWN && gEscapeTarget) {
        auto* key = reinterpret_cast<KBDLLHOOKSTRUCT*>(lParam);
        HWND frame = gEscapeTarget->Hwnd();
        if (key->vkCode == VK_ESCAPE && gEscapeTarget->m_fullScreen && frame &&
            GetForegroundWindow() == frame) {
            SendMessageW(frame, WM_KEYDOWN, VK_ESCAPE, 0);
            return 1;
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

HWND CMainFrame::CurrentViewWindow() const {
    if (m_imageView)
        return m_imageView->Hwnd();
    if (m_textView)
        return m_textView->Hwnd();
    if (m_viewer)
        return m_viewer->hwndCanvas;
    return m_backView.Hwnd();
}

void CMainFrame::OnViewerFullScreenRequest(viewer::FullScreenRequest request) {
    switch (request) {
    case viewer::FullScreenRequest::ToggleFullScreen:
        ToggleFullScreen();
        break;
    case viewer::FullScreenRequest::TogglePresentation:
        TogglePresentation();
        break;
    default:
        LeaveFullScreen();
        break;
    }
}

void CMainFrame::ToggleFullScreen() {
    if (m_fullScreen)
        LeaveFullScreen();
    else
        EnterFullScreen();
}

void CMainFrame::TogglePresentation() {
    if (!m_viewer || !viewer::HasDocument())
        return;
    // Ending a presentation ends the full screen it runs in.
    if (viewer::QueryState().presentation) {
        LeaveFullScreen();
        return;
    }
    if (!m_fullScreen)
        EnterFrameFullScreen();
    viewer::EnterFullScreen(true);
}

void CMainFrame::EnterFullScreen() {
    EnterFrameFullScreen();
    // A PDF or XPS document goes full screen in the viewer too: no edge, no
    // table of contents, clicks turn the pages.
    if (m_viewer)
        viewer::EnterFullScreen(false);
}

void CMainFrame::EnterFrameFullScreen() {
    HWND hwnd = Hwnd();
    m_fullScreen = true;
    InstallEscapeHook();
    m_savedPlacement.length = sizeof(m_savedPlacement);
    GetWindowPlacement(hwnd, &m_savedPlacement);

    int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    RECT frame, view;
    GetWindowRect(hwnd, &frame);
    GetWindowRect(CurrentViewWindow(), &view);
    m_fullScreenRect = {frame.left - view.left, frame.top - view.top,
                        frame.right + screenWidth - view.right,
                        frame.bottom + screenHeight - view.bottom};

    // Placed in screen coordinates: a window placement would take work-area
    // coordinates, which differ from the screen's with the taskbar at the top
    // or left. The saved placement restores it afterwards.
    if (IsZoomed(hwnd) || IsIconic(hwnd))
        ShowWindow(hwnd, SW_SHOWNORMAL);
    SetWindowPos(hwnd, nullptr, m_fullScreenRect.left, m_fullScreenRect.top,
                 m_fullScreenRect.right - m_fullScreenRect.left, m_fullScreenRect.bottom - m_fullScreenRect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);

    SetWindowPos(m_hintButton, HWND_TOPMOST, HINT_X, HINT_Y, HINT_WIDTH, HINT_HEIGHT,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    SetFocus(hwnd);
    SetTimer(hwnd, HINT_TIMER, HINT_DELAY_MS, nullptr);
    if (m_imageView)
        m_imageView->SetFitMode(true);
}

void CMainFrame::LeaveFullScreen() {
    if (!m_fullScreen)
        return;
    HWND hwnd = Hwnd();
    if (m_viewer)
        viewer::LeaveFullScreen();
    m_fullScreen = false;
    RemoveEscapeHook();
    KillTimer(hwnd, HINT_TIMER);
    KillTimer(hwnd, HINT_STEP_TIMER);
    ShowWindow(m_hintButton, SW_HIDE);
    SetWindowPlacement(hwnd, &m_savedPlacement);
    SetFocus(hwnd);
    if (m_imageView)
        m_imageView->SetFitMode(true);
}

void CMainFrame::StartHintAnimation() {
    m_hintStep = 0;
    SetTimer(Hwnd(), HINT_STEP_TIMER, HINT_STEP_MS, nullptr);
}

void CMainFrame::StepHintAnimation() {
    // The hint shrinks towards its top-left corner, one step per tick, and
    // disappears after the last.
    if (m_fullScreen && m_hintStep < HINT_STEPS) {
        SetWindowPos(m_hintButton, nullptr, HINT_X, HINT_Y, HINT_WIDTH - 2 * m_hintStep,
                     HINT_HEIGHT - m_hintStep, SWP_NOZORDER | SWP_NOACTIVATE);
        if (m_viewer)
            InvalidateRect(m_viewer->hwndCanvas, nullptr, FALSE);
        ++m_hintStep;
        return;
    }
    KillTimer(Hwnd(), HINT_STEP_TIMER);
    ShowWindow(m_hintButton, SW_HIDE);
    if (m_fullScreen)
        SetFocus(Hwnd());
}

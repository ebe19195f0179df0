#include "app/MainFrame.h"

#include <commctrl.h>

#include "app/CommandLine.h"
#include "app/ResourceIds.h"
#include "app/Strings.h"
#include "TvPdfViewer/Viewer.h"
#include "base/StartTrace.h"
#include "winkit/AppModule.h"
#include "winkit/Bars.h"

namespace {

constexpr UINT OPEN_DELAY_MS = 100;
constexpr UINT STATUS_BAR_ID = 0xE801;
// The share of its monitor's work area a first window gets at the least.
constexpr int FIRST_WINDOW_PERCENT = 80;
// A frame that never paints although visible (off every screen) opens its
// document after this many ticks of the open timer.
constexpr int OPEN_TIMER_MAX_TICKS = 10;

// Keys that page through paged documents but move the caret in a text.
// F3 and Shift+F3: find next and previous, also from the find dialog.
bool IsFindAgainKey(const MSG& msg) { return msg.message == WM_KEYDOWN && msg.wParam == VK_F3; }

// Keys that page through paged documents but move the caret in a text.
bool IsTextNavigationKey(const MSG& msg) {
    if (msg.message != WM_KEYDOWN)
        return false;
    return msg.wParam == VK_HOME || msg.wParam == VK_END || msg.wParam == VK_LEFT || msg.wParam == VK_RIGHT;
}

}  // namespace

CMainFrame::CMainFrame() : m_errorCaption(app::LoadResString(IDS_ERROR_CAPTION)) {}

CMainFrame::~CMainFrame() {
    DestroyWindow();
    if (m_messageFont)
        DeleteObject(m_messageFont);
}

void CMainFrame::AdjustClass(WNDCLASSEXW& wc) const {
    wc.hIcon = LoadIconW(winkit::Module().Instance(), MAKEINTRESOURCEW(IDR_MAINFRAME));
    // A window class accepts a system colour in place of a brush as its index plus one, so that
    // index 0 is not mistaken for no brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
}

HWND CMainFrame::CreateEx() {
    m_accel = LoadAcceleratorsW(winkit::Module().Instance(), MAKEINTRESOURCEW(IDR_MAINFRAME));
    std::wstring title = app::LoadResString(IDR_MAINFRAME);
    return Create(nullptr, winkit::DEFAULT_RECT, title.c_str(),
                  WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                  WS_EX_APPWINDOW | WS_EX_WINDOWEDGE);
}

void CMainFrame::OnCreate() {
    HWND hwnd = Hwnd();
    HINSTANCE instance = winkit::Module().Instance();

    // The rebar first: the bars are its children.
    m_hWndToolBar = winkit::CreateReBar(hwnd);
    m_cmdBar.Create(m_hWndToolBar, hwnd);
    m_cmdBar.AttachMenu(LoadMenuW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME)));
    m_mainToolBar = winkit::CreateToolBarFromResource(m_hWndToolBar, IDR_MAINFRAME, hwnd);
    m_previewToolBar = winkit::CreateToolBarFromResource(m_hWndToolBar, IDR_PREVIEWBAR, hwnd);
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof(metrics);
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        m_messageFont = CreateFontIndirectW(&metrics.lfMessageFont);
    m_previewPageLabel = winkit::AddToolBarLabel(m_previewToolBar, ID_PV_NEXT_PAGE, PREVIEW_PAGE_LABEL_WIDTH,
                                                 m_messageFont);
    winkit::AddReBarBand(m_hWndToolBar, m_cmdBar.Hwnd());
    winkit::AddReBarBand(m_hWndToolBar, m_mainToolBar);
    winkit::AddReBarBand(m_hWndToolBar, m_previewToolBar);

    // The full-screen hint: a framed label floating over the screen, drawn in
    // the normal text colour; clicks pass through it to the view below.
    m_hintButton = CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, L"STATIC", L"按Esc键退出全屏",
                                   WS_POPUP | WS_BORDER | SS_CENTER | SS_CENTERIMAGE, 8, 8, 242, 38,
                                   hwnd, nullptr, instance, nullptr);
    if (m_messageFont)
        SendMessageW(m_hintButton, WM_SETFONT, reinterpret_cast<WPARAM>(m_messageFont), FALSE);

    RECT none = {0, 0, 0, 0};
    m_loadingPanel.Create(hwnd, none, nullptr, WS_CHILD | WS_CLIPSIBLINGS, 0);
    m_preview.Create(hwnd, none, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, WS_EX_CLIENTEDGE);
    m_backView.Create(hwnd, none, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                      WS_EX_CLIENTEDGE);
    m_hWndClient = m_backView.Hwnd();
    m_hWndStatusBar = winkit::CreateStatusBar(hwnd, STATUS_BAR_ID);
    if (m_hWndStatusBar && m_statusBarVisible)
        ShowWindow(m_hWndStatusBar, SW_SHOWNA);
    DragAcceptFiles(hwnd, TRUE);

    UIAddEntries();
    UIAddToolBar(m_mainToolBar);
    UIAddToolBar(m_previewToolBar);
    UISetCheck(ID_VIEW_TOOLBAR, true);
    UISetCheck(ID_VIEW_STATUS_BAR, m_statusBarVisible);
    winkit::ShowReBarBand(m_hWndToolBar, BAND_PREVIEW_TOOL_BAR, false);

    if (winkit::MessageLoop* loop = winkit::Module().GetMessageLoop()) {
        loop->AddMessageFilter(this);
        loop->AddIdleHandler(this);
        m_filterRegistered = true;
    }
    UpdateMenusForKind();
    SetEscapeHookTarget();
    m_startupOpenPending = true;
    SetTimer(hwnd, OPEN_TIMER, OPEN_DELAY_MS, nullptr);
}

// The hook target is cleared first, so that Escape is no longer sent to a frame being torn down.
// The document can still be closed here because a parent receives WM_DESTROY before its children
// are destroyed.
void CMainFrame::OnDestroy() {
    ClearEscapeHookTarget();
    CloseCurrentDocument();
    if (m_filterRegistered) {
        if (winkit::MessageLoop* loop = winkit::Module().GetMessageLoop()) {
            loop->RemoveMessageFilter(this);
            loop->RemoveIdleHandler(this);
        }
        m_filterRegistered = false;
    }
}

void CMainFrame::PlaceFirstWindow() {
    // A size the starting program asked for stands.
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    GetStartupInfoW(&startup);
    if (startup.dwFlags & STARTF_USESIZE)
        return;
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    RECT rc;
    if (!GetWindowRect(Hwnd(), &rc) ||
        !GetMonitorInfoW(MonitorFromWindow(Hwnd(), MONITOR_DEFAULTTONEAREST), &monitor))
        return;
    const RECT& work = monitor.rcWork;
    int width = (work.right - work.left) * FIRST_WINDOW_PERCENT / 100;
    int height = (work.bottom - work.top) * FIRST_WINDOW_PERCENT / 100;
    if (rc.right - rc.left >= width && rc.bottom - rc.top >= height)
        return;
    SetWindowPos(Hwnd(), nullptr, work.left + (work.right - work.left - width) / 2,
                 work.top + (work.bottom - work.top - height) / 2, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMainFrame::OnDropFiles(HDROP drop) {
    wchar_t path[MAX_PATH * 4] = {};
    UINT length = DragQueryFileW(drop, 0, path, ARRAYSIZE(path));
    DragFinish(drop);
    if (length == 0 || length >= ARRAYSIZE(path) || Busy())
        return;
    SetForegroundWindow(Hwnd());
    m_docPath = path;
    OpenDocument();
}

void CMainFrame::OnTimer(UINT_PTR id) {
    if (id == OPEN_TIMER) {
        OnOpenTimer();
    } else if (id == HINT_TIMER) {
        KillTimer(Hwnd(), HINT_TIMER);
        StartHintAnimation();
    } else if (id == HINT_STEP_TIMER) {
        StepHintAnimation();
    }
}

void CMainFrame::OnFramePainted() {
    starttrace::Mark(starttrace::Milestone::FramePainted);
    if (m_framePainted)
        return;
    m_framePainted = true;
    // Posted: the open runs from the loop, after this paint.
    if (m_startupOpenPending)
        PostMessageW(Hwnd(), STARTUP_OPEN_MESSAGE, 0, 0);
}

void CMainFrame::OnOpenTimer() {
    HWND hwnd = Hwnd();
    bool paintExpected = IsWindowVisible(hwnd) && !IsIconic(hwnd);
    if (!m_framePainted && paintExpected && ++m_openTimerTicks < OPEN_TIMER_MAX_TICKS)
        return;  // the first paint opens it
    OpenStartupDocument();
}

void CMainFrame::OpenStartupDocument() {
    if (!m_startupOpenPending || Busy())
        return;  // the timer tries again once the running open or command is over
    m_startupOpenPending = false;
    HWND hwnd = Hwnd();
    KillTimer(hwnd, OPEN_TIMER);
    // The bars and the background are on screen too before the open takes the thread.
    RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    m_docPath = app::TrimWhitespace(m_docPath);
    if (!m_docPath.empty())
        OpenDocument();
}

// The member must change before the layout runs, since the layout places the client window. The
// former view is neither hidden nor destroyed here; that is left to the caller.
void CMainFrame::SetClientWindow(HWND view) {
    m_hWndClient = view;
    UpdateLayout();
}

void CMainFrame::OnInitMenuPopup(HMENU popup) { UIUpdateMenu(popup); }

bool CMainFrame::PreTranslateMessage(MSG* msg) {
    // Keys typed into the find dialog are the dialog's: "+", "-" and the
    // arrows must reach its edit box instead of becoming frame commands.
    // Only find next and previous (F3, Shift+F3) act from there too.
    HWND findDialog = m_textView ? m_textView->FindDialogWindow() : nullptr;
    bool forFindDialog = findDialog && (msg->hwnd == findDialog || IsChild(findDialog, msg->hwnd)) &&
                         !IsFindAgainKey(*msg);
    // In the print preview the same keys step through the pages.
    bool forText = m_textView && !m_previewMode && IsTextNavigationKey(*msg);
    if (!forFindDialog && !forText && m_accel && Hwnd() && TranslateAcceleratorW(Hwnd(), m_accel, msg))
        return true;
    return m_textView && m_textView->PreTranslate(msg);
}

bool CMainFrame::ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                      LRESULT& result) {
    switch (msg) {
    case WM_CREATE:
        OnCreate();
        result = 0;
        return true;
    case WM_CLOSE:
        if (Busy()) {  // the close box or Alt+F4 while a document opens or Office works
            m_closeWindowAfterOpen = true;
            result = 0;
            return true;
        }
        break;
    case OFFICE_SERVER_HUNG:
        if (!Busy())  // else the running open or command sees it itself
            CloseIfOfficeServerHung();
        result = 0;
        return true;
    case RUN_HELD_REQUESTS:
        if (!Busy())  // else the running open or call runs them when it ends
            RunHeldRequests();
        result = 0;
        return true;
    case OPEN_DEFAULT_PRINTER:
        OpenDuePrinter();
        result = 0;
        return true;
    case WM_DESTROY:
        OnDestroy();
        break;  // the frame layer posts the quit message
    case WM_PAINT:
        result = DefaultProc(msg, wParam, lParam);
        OnFramePainted();
        return true;
    case STARTUP_OPEN_MESSAGE:
        OpenStartupDocument();
        result = 0;
        return true;
    case WM_GETMINMAXINFO:
        if (m_fullScreen) {
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            LONG width = m_fullScreenRect.right - m_fullScreenRect.left;
            LONG height = m_fullScreenRect.bottom - m_fullScreenRect.top;
            info->ptMaxSize = {width, height};
            info->ptMaxTrackSize = {width, height};
            result = 0;
            return true;
        }
        return false;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) {
            LeaveFullScreen();
            result = 0;
            return true;
        }
        return false;
    case WM_VIEWER_FULLSCREEN_REQUEST:
        OnViewerFullScreenRequest(static_cast<viewer::FullScreenRequest>(wParam));
        result = 1;
        return true;
    case WM_TIMER:
        OnTimer(wParam);
        result = 0;
        return true;
    case WM_DROPFILES:
        OnDropFiles(reinterpret_cast<HDROP>(wParam));
        result = 0;
        return true;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->hwndFrom == m_hWndStatusBar && header->code == NM_CLICK) {
            OnStatusBarClick(static_cast<int>(reinterpret_cast<NMMOUSE*>(lParam)->dwItemSpec));
            result = 0;
            return true;
        }
        break;
    }
    case WM_INITMENUPOPUP:
        OnInitMenuPopup(reinterpret_cast<HMENU>(wParam));
        result = 0;
        return true;
    case WM_COMMAND:
        // The preview toolbar's print button carries the number of go to page:
        // pressed there it prints.
        if (LOWORD(wParam) == ID_PV_PRINT && reinterpret_cast<HWND>(lParam) == m_previewToolBar &&
            lParam != 0) {
            OnPrintCommand();
            result = 0;
            return true;
        }
        // Menus, toolbars and accelerators; notifications of child controls are not commands.
        if (lParam == 0 || HIWORD(wParam) == BN_CLICKED) {
            OnCommand(LOWORD(wParam));
            result = 0;
            return true;
        }
        return false;
    default:
        break;
    }
    return FrameWindowImpl::ProcessWindowMessage(hwnd, msg, wParam, lParam, result);
}

// The frame's command table: every command is routed by the kind of the open
// document to the view that can carry it out; a command without a target for
// the kind does nothing and still counts as handled.
#include "app/MainFrame.h"

#include <shellapi.h>

#include "TvPdfViewer/Viewer.h"

#include "app/ResourceIds.h"
#include "app/SupportLinks.h"
#include "winkit/AppModule.h"
#include "winkit/Bars.h"

// Dispatches the frame's commands: OnCommand first offers an id to HoldCommandDuringOpen, which
// swallows it while Busy() holds, and otherwise passes it to a handler. The handlers pick their
// target from m_docKind and from which of the text view, image view, Office frame and viewer
// exist, so the kind and these members must agree before a command arrives. Office work runs as a
// lambda through CallOffice, viewer work through the viewer functions. Find, word wrap and font
// leave the print preview first, because the preview hides the text window they act on.
bool CMainFrame::HoldCommandDuringOpen(UINT id) {
    if (!Busy())
        return false;
    // A close takes effect once the open or the call is over; exit posts
    // WM_CLOSE, which is held the same way; an open asked for during a call
    // follows it. Everything else would act on a half-open document or on a
    // server that is still busy.
    if (id == ID_FILE_CLOSE)
        m_closeDocumentAfterOpen = true;
    else if (id == ID_APP_EXIT)
        m_closeWindowAfterOpen = true;
    else if ((id == ID_FILE_OPEN || id == ID_TB_OPEN) && !m_opening)
        m_openDialogAfterCall = true;
    // The command is swallowed even when no flag was set: a zoom or print asked for while busy is
    // dropped and not replayed, and so is an open asked for during another open.
    return true;
}

// Aliases such as ID_ZOOM_IN and ID_TB_ZOOM_IN reach one handler with the id as it came, so a
// handler that tells ids apart must test every alias. One missed there lands in the handler's
// default branch, which for a viewer zoom means fit width.
void CMainFrame::OnCommand(UINT id) {
    if (HoldCommandDuringOpen(id))
        return;
    switch (id) {
    case ID_FILE_OPEN:
    case ID_TB_OPEN:
        ShowOpenDialog();
        break;
    case ID_FILE_PROPERTIES:
    case ID_TB_PROPERTIES:
        ShowProperties();
        break;
    case ID_APP_ABOUT:
        ShowAbout();
        break;
    case ID_FILE_CLOSE:
        CloseCurrentDocument();
        break;
    case ID_FILE_PAGE_SETUP:
    case ID_PV_PRINT_SETUP:
        OnPageSetup();
        break;
    case ID_FILE_PRINT:
    case ID_TB_PRINT:
        OnPrintCommand();
        break;
    // Both ids run the same toggle: TogglePrintPreview leaves the preview when m_previewMode is
    // set and enters it otherwise.
    case ID_FILE_PRINT_PREVIEW:
    case ID_PV_CLOSE:
        OnPreviewCommand();
        break;
    case ID_APP_EXIT:
        // Posted, not sent, so this handler has returned before the window begins to close.
        PostMessageW(Hwnd(), WM_CLOSE, 0, 0);
        break;
    case ID_HELP_VIEW:
        ShowHelp();
        break;
    case ID_HELP_ONLINE:
        ShowOnlineSupport();
        break;
    case ID_VIEW_TOOLBAR:
        ToggleToolbar();
        break;
    case ID_VIEW_STATUS_BAR:
        ToggleStatusBar();
        break;
    case ID_VIEW_TOC:
    case ID_MODE_SINGLE:
    case ID_MODE_CONTINUOUS:
    case ID_MODE_FACING:
    case ID_MODE_CONTINUOUS_FACING:
    case ID_MODE_BOOK:
    case ID_MODE_CONTINUOUS_BOOK:
    case ID_PRESENTATION:
    case ID_HISTORY_BACK:
    case ID_HISTORY_FORWARD:
        OnViewerViewCommand(id);
        break;
    case ID_ZOOM_IN:
    case ID_TB_ZOOM_IN:
    case ID_ZOOM_OUT:
    case ID_TB_ZOOM_OUT:
    case ID_ACTUAL_SIZE:
    case ID_TB_ACTUAL_SIZE:
    case ID_FIT_PAGE:
    case ID_TB_FIT_PAGE:
    case ID_FIT_WIDTH:
    case ID_TB_FIT_WIDTH:
        OnZoom(id);
        break;
    case ID_FULL_SCREEN:
    case ID_TB_FULL_SCREEN:
        ToggleFullScreen();
        break;
    case ID_EDIT_FIND:
    case ID_TB_FIND:
        OnFind(false);
        break;
    case ID_FIND_NEXT:
        OnFind(true);
        break;
    case ID_FIND_PREVIOUS:
        OnFindPrevious();
        break;
    case ID_WORD_WRAP:
    case ID_FORMAT_FONT:
        OnTextCommand(id);
        break;
    case ID_NEXT_PAGE:
    case ID_PV_NEXT_PAGE:
    case ID_TB_NEXT_PAGE:
    case ID_PREV_PAGE:
    case ID_PV_PREV_PAGE:
    case ID_TB_PREV_PAGE:
        OnPageCommand(id);
        break;
    case ID_FIRST_PAGE:
    case ID_LAST_PAGE:
    case ID_GOTO_PAGE:
    case ID_EDIT_COPY:
    case ID_EDIT_SELECT_ALL:
        OnViewerCommand(id);
        break;
    default:
        break;
    }
}

// The frame prints text and images itself through PrintTextOrImage. Other kinds are handed to
// whatever shows them: ExecPrintCommand takes 0 for printing here and 1 for page setup in
// OnPageSetup.
void CMainFrame::OnPrintCommand() {
    if (m_docKind == app::KindText || m_docKind == app::KindImage)
        PrintTextOrImage();
    else if (m_officeFrame)
        CallOffice([](COfficeFrame& office) { office.ExecPrintCommand(0); });
    else if (app::IsPagedKind(m_docKind) && HasViewerModel())
        viewer::Command(CmdPrint);
}

void CMainFrame::OnPreviewCommand() {
    if (m_docKind == app::KindText || m_docKind == app::KindImage)
        TogglePrintPreview();
}

void CMainFrame::OnPageSetup() {
    // The refusal has to come before the m_officeFrame test, or a KindPowerPoint document with an
    // Office frame would be sent on to ExecPrintCommand(1).
    if (m_docKind == app::KindPowerPoint || app::IsPagedKind(m_docKind)) {
        MessageBoxW(Hwnd(), L"不支持进行页面设置！", L"警告", MB_OK | MB_ICONWARNING);
        return;
    }
    if (m_docKind == app::KindText || m_docKind == app::KindImage)
        PageSetup();
    else if (m_officeFrame)
        CallOffice([](COfficeFrame& office) { office.ExecPrintCommand(1); });
}

// Both halves are needed: the viewer can exist with no document loaded, and the short circuit
// keeps HasDocument from being asked when m_viewer is not set.
bool CMainFrame::HasViewerModel() const { return m_viewer && viewer::HasDocument(); }

// SetZoom takes a percentage when positive, as 100 for actual size. The negative values are modes:
// -2 fits the page and -1 fits the width, which is also what an id without a case gets.
void CMainFrame::OnOfficeZoom(UINT id) {
    CallOffice([id](COfficeFrame& office) {
        // Steps from the document's own zoom by the single-precision 1.2.
        constexpr double ZOOM_STEP_FACTOR = 1.2000000476837158;
        int zoom = 0;
        switch (id) {
        case ID_ZOOM_IN:
        case ID_TB_ZOOM_IN:
            if (FAILED(office.GetZoom(&zoom)))
                zoom = 0;
            // The cast cuts off the fraction. The factor lies just above 1.2, so a product that
            // should be whole is not cut to one less: 100 gives 120.000005 and becomes 120.
            office.SetZoom(static_cast<int>(zoom * ZOOM_STEP_FACTOR));
            break;
        case ID_ZOOM_OUT:
        case ID_TB_ZOOM_OUT:
            if (FAILED(office.GetZoom(&zoom)))
                zoom = 0;
            // Division by a factor just above 1.2 lands just below the whole number: 120 gives
            // 99.999996 and becomes 99. Stepping in and out again therefore goes 100, 120, 99.
            office.SetZoom(static_cast<int>(zoom / ZOOM_STEP_FACTOR));
            break;
        case ID_ACTUAL_SIZE:
        case ID_TB_ACTUAL_SIZE:
            office.SetZoom(100);
            break;
        case ID_FIT_PAGE:
        case ID_TB_FIT_PAGE:
            office.SetZoom(-2);
            break;
        default:
            office.SetZoom(-1);
            break;
        }
    });
}

// Each branch returns once it has its target, so one command never zooms two views. The preview
// must be tested before the image view, since m_imageView still exists while the preview covers
// it.
void CMainFrame::OnZoom(UINT id) {
    // The first target that exists: the print preview, the Office host, the
    // image view, then the viewer (text has no zoom).
    if (m_previewMode) {
        ZoomPreview(id);
        return;
    }
    if (m_officeFrame) {
        OnOfficeZoom(id);
        return;
    }
    if (!m_imageView) {
        if (!HasViewerModel())
            return;
        switch (id) {
        case ID_ZOOM_IN:
        case ID_TB_ZOOM_IN:
            viewer::Command(CmdZoomIn);
            break;
        case ID_ZOOM_OUT:
        case ID_TB_ZOOM_OUT:
            viewer::Command(CmdZoomOut);
            break;
        case ID_ACTUAL_SIZE:
        case ID_TB_ACTUAL_SIZE:
            viewer::Command(CmdActualSize);
            break;
        case ID_FIT_PAGE:
        case ID_TB_FIT_PAGE:
            viewer::Command(CmdFitPage);
            break;
        default:
            viewer::Command(CmdFitWidth);
            break;
        }
        return;
    }
    switch (id) {
    case ID_ZOOM_IN:
    case ID_TB_ZOOM_IN:
        m_imageView->ZoomIn();
        break;
    case ID_ZOOM_OUT:
    case ID_TB_ZOOM_OUT:
        m_imageView->ZoomOut();
        break;
    case ID_ACTUAL_SIZE:
    case ID_TB_ACTUAL_SIZE:
        // OnIdle disables this command while the image already stands at 100 percent outside the
        // preview.
        m_imageView->SetImageZoom(100);
        break;
    default:  // fit page and fit width both fit an image
        m_imageView->SetFitMode(true);
        break;
    }
}

// The viewer is asked first and the text view second; with neither a loaded viewer document nor a
// text view the command does nothing.
void CMainFrame::OnFind(bool next) {
    if (HasViewerModel()) {
        viewer::Command(next ? CmdFindNext : CmdFind);
        return;
    }
    if (!m_textView)
        return;
    // EnterPrintPreview hid the text window, so the preview must go before a match can be seen
    // there. The call returns at once when no preview is open.
    LeavePrintPreview();
    // FindNextCommand opens the dialog when nothing was searched yet, and
    // beeps when it finds nothing.
    if (next)
        m_textView->FindNextCommand();
    else
        m_textView->ShowFindDialog();
}

void CMainFrame::OnFindPrevious() {
    if (HasViewerModel()) {
        viewer::Command(CmdFindPrevious);
        return;
    }
    if (!m_textView)
        return;
    LeavePrintPreview();
    // The argument true turns the same search backwards.
    m_textView->FindNextCommand(true);
}

void CMainFrame::OnTextCommand(UINT id) {
    if (!m_textView)
        return;
    // Wrap and font are changed in the visible text window. Page breaks need no care here, because
    // EnterPrintPreview computes them afresh the next time.
    LeavePrintPreview();
    if (id == ID_WORD_WRAP)
        m_textView->ToggleWordWrap();
    else
        m_textView->ChooseTextFont();
}

void CMainFrame::OnPageCommand(UINT id) {
    // OnCommand sends only next and previous ids here, so whatever is not one of the three next
    // ids means back.
    bool next = id == ID_NEXT_PAGE || id == ID_PV_NEXT_PAGE || id == ID_TB_NEXT_PAGE;
    if (app::IsOfficeKind(m_docKind) && m_officeFrame) {
        // ScrollPage counts the other way round: its argument is true for going back, hence the
        // negation.
        CallOffice([next](COfficeFrame& office) { office.ScrollPage(!next); });
        return;
    }
    if (app::IsPagedKind(m_docKind) && HasViewerModel())
        viewer::Command(next ? CmdNextPage : CmdPreviousPage);
    // Paged documents get here too, but PreviewStep ignores the call unless a text document is in
    // preview.
    PreviewStep(next);
}

// Copy and select all belong to the text control when there is one. Otherwise copy goes to the
// viewer under its own test, and the remaining commands need a document loaded in the viewer.
void CMainFrame::OnViewerCommand(UINT id) {
    if (m_textView && (id == ID_EDIT_COPY || id == ID_EDIT_SELECT_ALL)) {
        HWND text = m_textView->Hwnd();
        if (id == ID_EDIT_COPY)
            SendMessageW(text, WM_COPY, 0, 0);
        else
            SendMessageW(text, EM_SETSEL, 0, -1);
        return;
    }
    // Copy is settled here whether or not it can run, so the switch below never sees it and its
    // default can stand for select all.
    if (id == ID_EDIT_COPY) {
        if (m_document && m_viewer)
            viewer::Command(CmdCopy);
        return;
    }
    if (!HasViewerModel())
        return;
    switch (id) {
    case ID_FIRST_PAGE:
        // The page jumps are limited to paged kinds, while select all in the default branch goes
        // to whatever document the viewer holds.
        if (app::IsPagedKind(m_docKind))
            viewer::Command(CmdFirstPage);
        break;
    case ID_LAST_PAGE:
        if (app::IsPagedKind(m_docKind))
            viewer::Command(CmdLastPage);
        break;
    case ID_GOTO_PAGE:
        if (app::IsPagedKind(m_docKind))
            viewer::Command(CmdGoToPage);
        break;
    default:  // select all
        viewer::Command(CmdSelectAll);
        break;
    }
}

namespace {

// The layouts of the 查看 menu's items.
struct ModeItem {
    UINT id;
    DisplayMode mode;
};
// One table serves both directions: OnViewerViewCommand finds the mode for an id, and
// UpdateViewerViewItems finds the item to check for the current mode. A new layout needs a row
// here, its id in the case list of OnCommand and an entry in UIAddEntries.
constexpr ModeItem MODE_ITEMS[] = {
    {ID_MODE_SINGLE, DisplayMode::SinglePage},
    {ID_MODE_CONTINUOUS, DisplayMode::Continuous},
    {ID_MODE_FACING, DisplayMode::Facing},
    {ID_MODE_CONTINUOUS_FACING, DisplayMode::ContinuousFacing},
    {ID_MODE_BOOK, DisplayMode::BookView},
    {ID_MODE_CONTINUOUS_BOOK, DisplayMode::ContinuousBookView},
};

}  // namespace

void CMainFrame::OnViewerViewCommand(UINT id) {
    if (!app::IsPagedKind(m_docKind) || !HasViewerModel())
        return;
    // Layout ids are settled by the table; only ids without a row go on to the switch, where the
    // default is history forward.
    for (const ModeItem& item : MODE_ITEMS) {
        if (item.id == id) {
            viewer::SetDisplayMode(item.mode);
            return;
        }
    }
    switch (id) {
    case ID_VIEW_TOC:
        viewer::Command(CmdToggleToc);
        break;
    case ID_PRESENTATION:
        TogglePresentation();
        break;
    case ID_HISTORY_BACK:
        viewer::Command(CmdHistoryBack);
        break;
    default:
        viewer::Command(CmdHistoryForward);
        break;
    }
}

void CMainFrame::UpdateViewerViewItems() {
    bool paged = app::IsPagedKind(m_docKind);
    // The viewer is not asked for other kinds. They get a default State, and the checks below then
    // show its defaults.
    viewer::State state = paged ? viewer::QueryState() : viewer::State();
    UIEnable(ID_VIEW_TOC, paged && viewer::CanDo(CmdToggleToc));
    UISetCheck(ID_VIEW_TOC, state.tocShown);
    for (const ModeItem& item : MODE_ITEMS) {
        // One answer, the one for CmdSinglePage, enables or disables all layouts together.
        UIEnable(item.id, paged && viewer::CanDo(CmdSinglePage));
        // Without the hasDocument test, the mode held by an empty state would check a layout
        // although nothing is open.
        UISetCheck(item.id, state.hasDocument && state.displayMode == item.mode);
    }
    UIEnable(ID_PRESENTATION, paged && viewer::CanDo(CmdTogglePresentation));
    UISetCheck(ID_PRESENTATION, state.presentation);
}

void CMainFrame::ToggleToolbar() {
    m_toolbarVisible = !m_toolbarVisible;
    // The main and preview toolbars are two bands of one rebar and share m_toolbarVisible. Only
    // the band of the current mode is touched; entering or leaving the preview reads the flag
    // before swapping bands, so a hidden toolbar stays hidden.
    winkit::ShowReBarBand(m_hWndToolBar, m_previewMode ? BAND_PREVIEW_TOOL_BAR : BAND_MAIN_TOOL_BAR,
                          m_toolbarVisible);
    UISetCheck(ID_VIEW_TOOLBAR, m_toolbarVisible);
    UpdateLayout();
}

std::wstring CMainFrame::HelpFilePath() {
    wchar_t exe[MAX_PATH] = {};
    DWORD length = GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path(exe, length);
    size_t slash = path.find_last_of(L"\\/");
    path.erase(slash == std::wstring::npos ? 0 : slash + 1);
    return path + L"TvReader_Help.html";
}

std::wstring CMainFrame::SupportPageAddress() {
    return std::wstring(app::MAKER_WEB_ADDRESS) + app::SUPPORT_PATH;
}

void CMainFrame::ShowHelp() {
    // Failures are the shell's to report; the reader stays silent.
    ShellExecuteW(Hwnd(), L"open", HelpFilePath().c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void CMainFrame::ShowOnlineSupport() {
    ShellExecuteW(Hwnd(), L"open", SupportPageAddress().c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

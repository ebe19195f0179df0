// The status bar: where the reader is in the open document and at what zoom.
// Its texts are worked out when the thread goes idle, so scrolling through a
// document updates them at most once per burst of messages.
#include "app/MainFrame.h"

#include <richedit.h>

#include "TvPdfViewer/Viewer.h"
#include "base/StrUtil.h"
#include "app/ResourceIds.h"
#include "app/Strings.h"
#include "winkit/Bars.h"

namespace {

// The zoom part is this wide; the document's place takes the rest.
constexpr int ZOOM_PART_WIDTH = 110;

std::wstring FormatResource(unsigned id, ...) {
    std::wstring format = app::LoadResString(id);
    va_list args;
    va_start(args, id);
    WCHAR* text = str::FormatV(format.c_str(), args);
    va_end(args);
    std::wstring result = text ? text : L"";
    free(text);
    return result;
}

// Line and column of the caret, both from 1, as the text view shows the lines.
POINT CaretLineAndColumn(HWND edit) {
    CHARRANGE selection = {};
    SendMessageW(edit, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    LONG line = static_cast<LONG>(SendMessageW(edit, EM_EXLINEFROMCHAR, 0, selection.cpMin));
    LONG start = static_cast<LONG>(SendMessageW(edit, EM_LINEINDEX, line, 0));
    return POINT{line + 1, selection.cpMin - (start >= 0 ? start : 0) + 1};
}

}  // namespace

std::wstring CMainFrame::StatusText(int part) const {
    if (app::IsPagedKind(m_docKind)) {
        viewer::State state = viewer::QueryState();
        if (!state.hasDocument)
            return std::wstring();
        if (part == 1)
            return FormatResource(IDS_STATUS_ZOOM, state.zoomPercent);
        std::wstring page = state.pageLabel.empty() ? std::to_wstring(state.page) : state.pageLabel;
        return FormatResource(IDS_STATUS_PAGE, page.c_str(), state.pageCount);
    }
    if (m_imageView) {
        if (part == 1)
            return m_imageView->Zoom() > 0 ? FormatResource(IDS_STATUS_ZOOM, m_imageView->Zoom()) : std::wstring();
        const winkit::Image& picture = m_imageView->Picture();
        return FormatResource(IDS_STATUS_IMAGE_SIZE, picture.Width(), picture.Height());
    }
    if (m_textView) {
        if (part == 1)
            return std::wstring();
        POINT caret = CaretLineAndColumn(m_textView->Hwnd());
        return FormatResource(IDS_STATUS_TEXT_CARET, static_cast<int>(caret.x), static_cast<int>(caret.y));
    }
    if (m_officeFrame && part == 0)
        return FormatResource(IDS_STATUS_OFFICE, app::OfficeApplicationName(m_docKind));
    return std::wstring();
}

void CMainFrame::UpdateStatusBar() {
    HWND bar = m_hWndStatusBar;
    if (!bar || !m_statusBarVisible)
        return;
    RECT client;
    GetClientRect(Hwnd(), &client);
    if (client.right != m_statusBarWidth) {
        m_statusBarWidth = client.right;
        int edges[2] = {client.right > ZOOM_PART_WIDTH ? client.right - ZOOM_PART_WIDTH : 0, -1};
        winkit::SetStatusBarParts(bar, edges, 2);
    }
    for (int part = 0; part < 2; part++)
        winkit::SetStatusBarText(bar, part, StatusText(part).c_str());
}

void CMainFrame::ToggleStatusBar() {
    m_statusBarVisible = !m_statusBarVisible;
    ShowWindow(m_hWndStatusBar, m_statusBarVisible ? SW_SHOWNA : SW_HIDE);
    UISetCheck(ID_VIEW_STATUS_BAR, m_statusBarVisible);
    UpdateLayout();
    UpdateStatusBar();
}

void CMainFrame::OnStatusBarClick(int part) {
    // The page part asks for a page, as Ctrl+G does.
    if (part == 0 && app::IsPagedKind(m_docKind))
        OnCommand(ID_GOTO_PAGE);
}

#include "TvPdfViewer/toolbar/ToolbarBoxes.h"

#include <commctrl.h>

#include <cstdlib>

#include "TvPdfViewer/PdfXpsFrame.h"
#include "TvPdfViewer/frame/PdfViewer.h"
#include "TvPdfViewer/toolbar/ToolbarEditBox.h"
#include "TvPdfViewer/frame/ViewerCommands.h"
#include "TvPdfViewer/dialogs/ViewerGoToPage.h"
#include "TvPdfViewer/canvas/ViewerKeyboard.h"
#include "TvPdfViewer/find/Search.h"
#include "TvPdfViewer/toolbar/ViewerToolbar.h"
#include "TvPdfViewer/frame/WindowInfo.h"
#include "base/StrUtil.h"
#include "winkit/WinUtil.h"

namespace {

constexpr WCHAR PAGE_LABEL_TEXT[] = L"页码：";
constexpr WCHAR FIND_LABEL_TEXT[] = L"查找：";
constexpr WCHAR PAGE_TOTAL_FORMAT[] = L" / %d";
constexpr WCHAR PAGE_TOTAL_WITH_LABELS_FORMAT[] = L" (%d / %d)";

HWND CreateChild(HWND parent, DWORD exStyle, const WCHAR* cls, const WCHAR* text, DWORD style, int dx, int dy,
                 HINSTANCE instance) {
    return CreateWindowExW(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 1, dx, dy, parent, nullptr,
                           instance, nullptr);
}

void SetUiFont(HWND hwnd) {
    if (hwnd)
        SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(gViewerRes.uiFont), FALSE);
}

// Places label, frame and edit box after the toolbar button `after`; returns
// the label's width and fills the label's height and the frame's size.
struct BoxLayout {
    int x;
    int labelY;
    int labelWidth;
    int labelHeight;
    RectI frame;
};

BoxLayout LayOutBox(WindowInfo* win, int after, HWND label, const WCHAR* labelText, HWND frame, HWND box) {
    BoxLayout layout = {};
    SetWindowTextW(label, labelText);
    SizeI labelSize = TextSizeInWindow(label, labelText);
    layout.labelWidth = labelSize.dx + 6;
    layout.labelHeight = labelSize.dy;
    layout.frame = WindowRect(frame);
    RECT btn = {};
    SendMessageW(win->hwndToolbar, TB_GETRECT, after, reinterpret_cast<LPARAM>(&btn));
    layout.x = btn.right + 10;
    int frameY = (btn.bottom - layout.frame.dy) / 2;
    layout.labelY = frameY + (layout.frame.dy - layout.labelHeight + 1) / 2;
    int edge = GetSystemMetrics(SM_CXEDGE);
    // Each control repaints where it lands: the toolbar clips its children,
    // so nothing else paints those places.
    MoveWindow(label, layout.x, layout.labelY, layout.labelWidth, layout.labelHeight, TRUE);
    MoveWindow(frame, layout.x + layout.labelWidth, frameY, layout.frame.dx, layout.frame.dy, TRUE);
    MoveWindow(box, layout.x + layout.labelWidth + edge, layout.labelY, layout.frame.dx - 2 * edge,
               layout.labelHeight, TRUE);
    return layout;
}

void SetSeparatorWidth(HWND toolbar, int command, int width) {
    TBBUTTONINFOW info = {};
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_SIZE;
    info.cx = static_cast<WORD>(width);
    SendMessageW(toolbar, TB_SETBUTTONINFOW, command, reinterpret_cast<LPARAM>(&info));
}

int SeparatorWidth(HWND toolbar, int command) {
    RECT rc = {};
    SendMessageW(toolbar, TB_GETRECT, command, reinterpret_cast<LPARAM>(&rc));
    return rc.right - rc.left;
}

// The page total and the width it is laid out with: with page labels the
// widest the text gets, so that it does not move while paging.
WCHAR* PageTotalText(WindowInfo* win, int pageCount, int* width) {
    *width = 0;
    if (pageCount == 0)
        return str::Dup(L"");
    if (pageCount < 0) {
        WCHAR* text = WindowText(win->hwndPageTotal);
        *width = TextSizeInWindow(win->hwndPageTotal, text ? text : L"").dx;
        return text;
    }
    if (win->dm && win->dm->Engine()->HasPageLabels()) {
        WCHAR* widest = str::Format(PAGE_TOTAL_WITH_LABELS_FORMAT, pageCount, pageCount);
        *width = TextSizeInWindow(win->hwndPageTotal, widest ? widest : L"").dx;
        free(widest);
        return str::Format(PAGE_TOTAL_WITH_LABELS_FORMAT, win->dm->CurrentPage(), pageCount);
    }
    WCHAR* text = str::Format(PAGE_TOTAL_FORMAT, pageCount);
    *width = TextSizeInWindow(win->hwndPageTotal, text ? text : L"").dx;
    return text;
}

}  // namespace

void CreateToolbarBoxes(WindowInfo* win, HINSTANCE instance) {
    HWND toolbar = win->hwndToolbar;
    int edge = GetSystemMetrics(SM_CXEDGE);
    int boxDy = static_cast<int>(20 * win->uiScale + 2);
    int frameDy = ToolbarBoxFrameHeight(win);
    int pageDx = static_cast<int>(40 * win->uiScale);
    int findDx = static_cast<int>(160 * win->uiScale);

    win->hwndPageBg = CreateChild(toolbar, WS_EX_STATICEDGE, WC_STATICW, L"", 0, pageDx, frameDy, instance);
    win->hwndPageBox = CreateChild(toolbar, 0, WC_EDITW, L"0", ES_NUMBER | ES_AUTOHSCROLL | ES_RIGHT,
                                   static_cast<int>(40 * win->uiScale - 2 * edge), boxDy, instance);
    win->hwndPageLabel = CreateChild(toolbar, 0, WC_STATICW, L"", 0, 0, 0, instance);
    win->hwndPageTotal = CreateChild(toolbar, 0, WC_STATICW, L"", 0, 0, 0, instance);
    SetUiFont(win->hwndPageLabel);
    SetUiFont(win->hwndPageBox);
    SetUiFont(win->hwndPageTotal);
    if (win->hwndPageBox)
        SubclassPageBox(win->hwndPageBox);
    UpdateToolbarPageText(win, -1);

    win->hwndFindBg = CreateChild(toolbar, WS_EX_STATICEDGE, WC_STATICW, L"", 0, findDx, frameDy, instance);
    win->hwndFindBox = CreateChild(toolbar, 0, WC_EDITW, L"", ES_AUTOHSCROLL,
                                   static_cast<int>(160 * win->uiScale - 2 * edge), boxDy, instance);
    win->hwndFindLabel = CreateChild(toolbar, 0, WC_STATICW, L"", 0, 0, 0, instance);
    SetUiFont(win->hwndFindLabel);
    SetUiFont(win->hwndFindBox);
    if (win->hwndFindBox)
        SubclassFindBox(win->hwndFindBox);
}

int ToolbarBoxFrameHeight(WindowInfo* win) { return static_cast<int>(20 * win->uiScale + 4); }

bool IsToolbarBox(WindowInfo* win, HWND hwnd) {
    return hwnd && (hwnd == win->hwndPageBox || hwnd == win->hwndFindBox);
}

void UpdateFindboxState(WindowInfo* win) {
    if (!win || !win->hwndToolbar)
        return;
    bool white = win->dm != nullptr;
    SetWindowStyleBits(win->hwndFindBg, SS_WHITERECT, white);
    SetWindowStyleBits(win->hwndPageBg, SS_WHITERECT, white);
    InvalidateRect(win->hwndToolbar, nullptr, TRUE);
    UpdateWindow(win->hwndToolbar);
}

void UpdateToolbarPageText(WindowInfo* win, int pageCount) {
    if (!win || !win->hwndToolbar || !win->hwndPageBox)
        return;
    if (pageCount == 0)
        SetWindowTextW(win->hwndPageBox, L"");
    int totalWidth = 0;
    WCHAR* total = PageTotalText(win, pageCount, &totalWidth);
    SetWindowTextW(win->hwndPageTotal, total ? total : L"");
    free(total);
    totalWidth += 6;

    BoxLayout layout = LayOutBox(win, CmdPrint, win->hwndPageLabel, PAGE_LABEL_TEXT, win->hwndPageBg,
                                 win->hwndPageBox);
    MoveWindow(win->hwndPageTotal, layout.x + layout.labelWidth + layout.frame.dx, layout.labelY, totalWidth,
               layout.labelHeight, TRUE);
    InvalidateRect(win->hwndPageTotal, nullptr, TRUE);
    int width = layout.labelWidth + totalWidth + layout.frame.dx + 12;
    if (width != SeparatorWidth(win->hwndToolbar, CmdGoToPage)) {
        SetSeparatorWidth(win->hwndToolbar, CmdGoToPage, width);
        // The buttons after the page box moved, the find box with them; the
        // toolbar and every control are drawn anew where they are now.
        UpdateToolbarFindText(win);
        RedrawWindow(win->hwndToolbar, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
}

void UpdateToolbarFindText(WindowInfo* win) {
    if (!win || !win->hwndToolbar || !win->hwndFindBox)
        return;
    ShowWindow(win->hwndFindLabel, SW_SHOW);
    ShowWindow(win->hwndFindBg, SW_SHOW);
    ShowWindow(win->hwndFindBox, SW_SHOW);
    BoxLayout layout = LayOutBox(win, CmdZoomIn, win->hwndFindLabel, FIND_LABEL_TEXT, win->hwndFindBg,
                                 win->hwndFindBox);
    SetSeparatorWidth(win->hwndToolbar, CmdFind, layout.labelWidth + layout.frame.dx + 12);
}

void ShowPageInPageBox(WindowInfo* win, int pageNo) {
    if (!win || !win->dm || !win->hwndPageBox)
        return;
    WCHAR* label = win->dm->Engine()->PageLabel(pageNo);
    SetWindowTextW(win->hwndPageBox, label ? label : L"");
    free(label);
    if (win->dm->Engine()->HasPageLabels())
        UpdateToolbarPageText(win, win->dm->PageCount());
}

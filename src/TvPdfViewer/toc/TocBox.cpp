// The box of the table of contents: its windows and their layout.
#include "TvPdfViewer/toc/TocBox.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "TvPdfViewer/frame/PdfViewer.h"
#include "TvPdfViewer/toc/TocBoxWindow.h"
#include "TvPdfViewer/toc/TocCloseButton.h"
#include "TvPdfViewer/toc/TocSplitterWindow.h"
#include "TvPdfViewer/toc/TocTreeWindow.h"
#include "TvPdfViewer/toc/TocTree.h"
#include "TvPdfViewer/frame/ViewerSettings.h"
#include "TvPdfViewer/frame/WindowInfo.h"
#include "winkit/WinUtil.h"

namespace {

constexpr WCHAR TOC_TITLE[] = L"书签";
constexpr int CLOSE_SIZE = 16;


// Children start without a size; LayoutTocBox places them and finds the title and the close button
// by the id, which a child window takes in the menu argument.
HWND CreateChild(DWORD exStyle, const WCHAR* cls, const WCHAR* text, DWORD style, HWND parent, int id,
                 HINSTANCE instance) {
    return CreateWindowExW(exStyle, cls, text, style, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
}

}  // namespace

// The title and close button share the top strip and the tree gets the rest. At uiScale 1.5 with
// text 20 high and a box 240 wide, m is 3 and h is 20: the title is 218 wide and ends at 221, the
// button sits at (224, 5), and the tree starts at 26.
void LayoutTocBox(WindowInfo* win) {
    HWND box = win->hwndTocBox;
    HWND title = GetDlgItem(box, TOC_TITLE_ID);
    int m = static_cast<int>(std::floor(2 * win->uiScale));
    int h = std::max(16, TextSizeInWindow(title, TOC_TITLE).dy);
    RectI size = WindowRect(box);
    MoveWindow(title, m, m, size.dx - 2 * m - CLOSE_SIZE, h, TRUE);
    MoveWindow(GetDlgItem(box, TOC_CLOSE_ID), size.dx - CLOSE_SIZE, (h + 2 * m - CLOSE_SIZE) / 2, CLOSE_SIZE,
               CLOSE_SIZE, TRUE);
    MoveWindow(win->hwndTocTree, 0, h + 2 * m, size.dx, size.dy - h - 2 * m, TRUE);
}

bool CreateTocBox(WindowInfo* win, HINSTANCE instance) {
    HWND frame = win->hwndFrame;
    auto* splitter = new (std::nothrow) TocSplitterWindow();
    win->hwndSplitter = splitter ? splitter->Create(frame, RECT{}, nullptr, WS_CHILD, 0) : nullptr;
    // An object whose window was not made is deleted here; one with a window is kept.
    if (splitter && !win->hwndSplitter)
        delete splitter;
    // Created hidden. The width matters already, because PlaceTocBox reads it back from the
    // window; 0 there means a quarter of the frame.
    win->hwndTocBox = CreateWindowExW(0, WC_STATICW, L"", WS_CHILD, 0, 0, gViewerSettings.sidebarDx, 0, frame,
                                      nullptr, instance, nullptr);
    if (!win->hwndSplitter || !win->hwndTocBox)
        return false;
    HWND box = win->hwndTocBox;
    HWND title = CreateChild(0, WC_STATICW, TOC_TITLE, WS_CHILD | WS_VISIBLE, box, TOC_TITLE_ID, instance);
    // Without SS_NOTIFY a static control lets mouse clicks fall through to the window below.
    HWND close = CreateChild(0, WC_STATICW, L"", WS_CHILD | WS_VISIBLE | SS_NOTIFY | SS_OWNERDRAW, box, TOC_CLOSE_ID,
                             instance);
    DWORD treeStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                      TVS_DISABLEDRAGDROP | TVS_SHOWSELALWAYS | TVS_TRACKSELECT | TVS_INFOTIP | TVS_NOHSCROLL;
    win->hwndTocTree = CreateChild(WS_EX_STATICEDGE, WC_TREEVIEWW, L"TOC", treeStyle, box, TOC_TREE_ID, instance);
    if (!title || !close || !win->hwndTocTree)
        return false;
    SendMessageW(title, WM_SETFONT, reinterpret_cast<WPARAM>(gViewerRes.uiFont), TRUE);
    SendMessageW(win->hwndTocTree, WM_SETFONT, reinterpret_cast<WPARAM>(gViewerRes.uiFont), TRUE);
    TreeView_SetUnicodeFormat(win->hwndTocTree, TRUE);
    winkit::SubclassWithNew<TocCloseButton>(close);
    winkit::SubclassWithNew<TocTreeWindow>(win->hwndTocTree);
    winkit::SubclassWithNew<TocBoxWindow>(box);
    LayoutTocBox(win);
    return true;
}

int TocAreaTop(WindowInfo* win) {
    if (!gViewerSettings.toolbarVisible || win->fullScreen || win->presentation || !win->hwndReBar)
        return 0;
    return WindowRect(win->hwndReBar).dy;
}

// At a frame width of 1000 a box asked to be 700 wide gets 500. With showBox false only the canvas
// moves, and the box's place stays free.
void LayoutTocAndCanvas(WindowInfo* win, int boxDx, int y, bool showBox) {
    RectI rc = ClientRect(win->hwndFrame);
    int h = rc.dy - y;
    // In a frame narrower than twice the smallest box the canvas keeps half.
    int w = std::min(std::max(boxDx, TOC_MIN_DX), rc.dx / 2);
    if (showBox) {
        UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW;
        SetWindowPos(win->hwndTocBox, nullptr, 0, y, w, h, flags);
        SetWindowPos(win->hwndSplitter, nullptr, w, y, SPLITTER_DX, h, flags);
    }
    SetWindowPos(win->hwndCanvas, nullptr, w + SPLITTER_DX, y, rc.dx - w - SPLITTER_DX, h,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

namespace {

// The box at its width (a quarter of the frame the first time) beside the
// canvas; nothing while the frame has no area.
void PlaceTocBox(WindowInfo* win, int y, bool showBox) {
    RectI rc = ClientRect(win->hwndFrame);
    // A minimized frame has an empty client area. Going on would shrink a shown box to width 0 and
    // lose the width the next call reads back.
    if (rc.IsEmpty())
        return;
    int w = ClientRect(win->hwndTocBox).dx;
    LayoutTocAndCanvas(win, w ? w : rc.dx / 4, y, showBox);
}

}  // namespace

// The engine comes from the caller, so win->dm need not be set yet. The canvas gets the place
// ShowToc would give it in the same frame, so showing the box later need not resize it.
void MakeRoomForToc(WindowInfo* win, BaseEngine* engine) {
    win->hasOutline = engine && engine->HasOutline();
    if (win->hwndTocBox && win->hwndTocTree && win->hasOutline)
        PlaceTocBox(win, TocAreaTop(win), false);
}

void ShowToc(WindowInfo* win, bool show) {
    if (!win->hwndTocBox || !win->hwndTocTree)
        return;
    bool enable = show && win->dm && win->dm->Engine()->HasOutline();
    if (enable)
        LoadTocTree(win);
    // Moving a window sends its size messages at once, so the flag is set before that for a
    // handler that reads it.
    win->tocVisible = enable;
    RectI rc = ClientRect(win->hwndFrame);
    int y = TocAreaTop(win);
    if (!enable) {
        // The focus leaves the tree before it is hidden, or key presses could go to a window the
        // user cannot see.
        if (GetFocus() == win->hwndTocTree)
            SetFocus(win->hwndFrame);
        MoveWindow(win->hwndCanvas, 0, y, rc.dx, rc.dy - y, TRUE);
        ShowWindow(win->hwndSplitter, SW_HIDE);
        ShowWindow(win->hwndTocBox, SW_HIDE);
        return;
    }
    PlaceTocBox(win, y, true);
    UpdateTocSelection(win, win->dm->CurrentPage());
}

void ToggleToc(WindowInfo* win) {
    if (!win->dm)
        return;
    if (win->tocVisible) {
        ShowToc(win, false);
        return;
    }
    ShowToc(win, true);
    // ShowToc leaves tocVisible false for a document without an outline, and the focus then stays
    // where it was.
    if (win->tocVisible)
        SetFocus(win->hwndTocTree);
}

// The box of the table of contents: its windows, their layout and the
// procedures of the box, the tree and the close button.
#include "TvPdfViewer/TocBox.h"

#include <commctrl.h>
#include <gdiplus.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "TvPdfViewer/PdfViewer.h"
#include "TvPdfViewer/TocTree.h"
#include "TvPdfViewer/ViewerSettings.h"
#include "TvPdfViewer/WindowInfo.h"
#include "TvPdfViewer/device/GdiplusSession.h"
#include "TvPdfViewer/utils/WinUtil.h"

namespace {

constexpr WCHAR kTocTitle[] = L"书签";
constexpr WCHAR kCloseHovered[] = L"1";
constexpr int kCloseSize = 16;

// The viewer whose ToC box this is; none once the viewer is going.
WindowInfo* OwnerOfBox(HWND box) { return gWindow && gWindow->hwndTocBox == box ? gWindow : nullptr; }

// The hover state is kept in the button's own window text, which CloseButtonProc sets and clears,
// so the drawing needs no other storage.
bool CloseButtonHovered(HWND button) {
    WCHAR text[4] = {};
    GetWindowTextW(button, text, 4);
    return wcscmp(text, kCloseHovered) == 0;
}

void DrawCloseButton(DRAWITEMSTRUCT* dis) {
    RectI r = RectI::FromRECT(dis->rcItem);
    // Drawing starts at the control's own origin. At 16 by 16 the hovered disc is 14 across with a
    // cross from (4, 4) to (10, 10), and the plain cross runs from (4, 5) to (10, 11).
    r.x = r.y = 0;
    bool hovered = CloseButtonHovered(dis->hwndItem);
    Gdiplus::Graphics g(dis->hDC);
    g.SetCompositingQuality(Gdiplus::CompositingQualityHighQuality);
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    g.SetPageUnit(Gdiplus::UnitPixel);
    Gdiplus::Color face;
    face.SetFromCOLORREF(GetSysColor(COLOR_BTNFACE));
    Gdiplus::SolidBrush faceBrush(face);
    // The whole face is painted first because the button is invalidated without erasing; otherwise
    // the red disc would remain after the mouse has left.
    g.FillRectangle(&faceBrush, r.x, r.y, r.dx, r.dy);
    if (hovered) {
        Gdiplus::SolidBrush red(Gdiplus::Color(0xC1, 0x35, 0x35));
        g.FillEllipse(&red, r.x, r.y, r.dx - 2, r.dy - 2);
        Gdiplus::Pen pen(Gdiplus::Color(249, 235, 235), 2);
        g.DrawLine(&pen, 4, 4, r.dx - 6, r.dy - 6);
        g.DrawLine(&pen, r.dx - 6, 4, 4, r.dy - 6);
    } else {
        Gdiplus::Pen pen(Gdiplus::Color(160, 160, 160), 2);
        g.DrawLine(&pen, 4, 5, r.dx - 6, r.dy - 5);
        g.DrawLine(&pen, r.dx - 6, 5, 4, r.dy - 5);
    }
}

// Puts title and button in a top row and gives the tree the rest. With uiScale 1.5 and a title 20
// high, m is 3, the row is 26 high, the button starts at y = 5 and the tree at y = 26.
void LayoutTocBox(WindowInfo* win) {
    HWND box = win->hwndTocBox;
    HWND title = GetDlgItem(box, kTocTitleId);
    int m = static_cast<int>(std::floor(2 * win->uiScale));
    // The minimum equals kCloseSize, so the button fits in the row even when the title's text is
    // lower.
    int h = std::max(16, TextSizeInWindow(title, kTocTitle).dy);
    RectI size = WindowRect(box);
    MoveWindow(title, m, m, size.dx - 2 * m - kCloseSize, h, TRUE);
    MoveWindow(GetDlgItem(box, kTocCloseId), size.dx - kCloseSize, (h + 2 * m - kCloseSize) / 2, kCloseSize,
               kCloseSize, TRUE);
    MoveWindow(win->hwndTocTree, 0, h + 2 * m, size.dx, size.dy - h - 2 * m, TRUE);
}

// The entry and all below it, or every top-level list from `first` on.
void ExpandSubtrees(HWND tree, HTREEITEM first, bool siblingsToo, UINT action) {
    // An explicit stack replaces recursion, so a deeply nested outline does not use up the call
    // stack. Null handles may be pushed freely, as the loop drops them; a null `first` (nothing
    // selected) therefore does nothing.
    std::vector<HTREEITEM> stack{first};
    while (!stack.empty()) {
        HTREEITEM item = stack.back();
        stack.pop_back();
        if (!item)
            continue;
        TreeView_Expand(tree, item, action);
        stack.push_back(TreeView_GetChild(tree, item));
        // Siblings of `first` lie outside the selected subtree and are taken only on request.
        // Those of deeper entries belong to it and are always followed.
        if (siblingsToo || item != first)
            stack.push_back(TreeView_GetNextSibling(tree, item));
    }
}

// "*" expands, "/" collapses: with Shift the whole tree (a single root stays
// open), otherwise the selected entry and everything below it.
void ExpandOrCollapse(HWND tree, bool expand) {
    // GetKeyState sets the high bit while the key is down, which makes the result negative.
    bool all = GetKeyState(VK_SHIFT) < 0;
    HTREEITEM start = all ? TreeView_GetRoot(tree) : TreeView_GetSelection(tree);
    // Starting at the children of a lone root leaves the root itself untouched. With several roots
    // the walk starts at the first and collapses them all.
    if (all && !expand && start && !TreeView_GetNextSibling(tree, start))
        start = TreeView_GetChild(tree, start);
    ExpandSubtrees(tree, start, all, expand ? TVE_EXPAND : TVE_COLLAPSE);
    // Rows above the selected entry may have appeared or gone, so it is scrolled back into view.
    if (HTREEITEM selected = TreeView_GetSelection(tree))
        TreeView_EnsureVisible(tree, selected);
}

LRESULT CALLBACK TreeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    WindowInfo* win = OwnerOfBox(GetParent(hwnd));
    if (win && msg == WM_KEYDOWN && (wParam == VK_MULTIPLY || wParam == VK_DIVIDE)) {
        ExpandOrCollapse(hwnd, wParam == VK_MULTIPLY);
        // The key ends here, so the tree control's own handling of it does not run as well.
        return 0;
    }
    // The press is only reported; it still reaches the control below, which does the selecting.
    if (win && msg == WM_LBUTTONDOWN)
        OnTocTreePress(hwnd, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    // The canvas hands the wheel back only while the cursor is over the tree.
    if (win && msg == WM_MOUSEWHEEL && !IsCursorOverWindow(hwnd) && win->hwndCanvas)
        return SendMessageW(win->hwndCanvas, msg, wParam, lParam);
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

// The close button's property while it holds GDI+, which it takes at its
// first paint (a box that is never shown does not start GDI+).
constexpr wchar_t kHoldsGdiplus[] = L"TvHoldsGdiplus";

LRESULT CALLBACK CloseButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    switch (msg) {
        case WM_MOUSEMOVE:
            // Only the first move after entering gets in here, so tracking is not requested again
            // and the button is not repainted on each move.
            if (!CloseButtonHovered(hwnd)) {
                SetWindowTextW(hwnd, kCloseHovered);
                TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, hwnd, 0};
                TrackMouseEvent(&track);
                InvalidateRect(hwnd, nullptr, FALSE);
            }
            break;
        case WM_MOUSELEAVE:
            // A TrackMouseEvent request ends with its WM_MOUSELEAVE. Clearing the mark makes the
            // next move over the button request it anew.
            SetWindowTextW(hwnd, L"");
            InvalidateRect(hwnd, nullptr, FALSE);
            break;
        case WM_NCDESTROY:
            // RemovePropW returns the stored value, which is null when the button never took GDI+,
            // so a release happens only for a session that was acquired.
            if (RemovePropW(hwnd, kHoldsGdiplus))
                gdipdev::ReleaseGdiplus();
            break;
        default:
            break;
    }
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

// Takes GDI+ for the close button, once; false when GDI+ cannot start (the
// button is then not drawn).
bool HoldGdiplus(HWND button) {
    // Called for each paint; the property makes all calls after the first success return here
    // without acquiring again.
    if (GetPropW(button, kHoldsGdiplus))
        return true;
    if (!gdipdev::AcquireGdiplus())
        return false;
    // Without the property WM_NCDESTROY would not know of the session, so it is given back at
    // once.
    if (!SetPropW(button, kHoldsGdiplus, reinterpret_cast<HANDLE>(1))) {
        gdipdev::ReleaseGdiplus();
        return false;
    }
    return true;
}

// The box is the parent of title, button and tree, so their notifications arrive here. Messages
// not answered with a return go on to the static control, as do all of them once OwnerOfBox finds
// no viewer.
LRESULT CALLBACK BoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    WindowInfo* win = OwnerOfBox(hwnd);
    if (!win)
        return DefSubclassProc(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_SIZE:
            LayoutTocBox(win);
            break;
        case WM_DRAWITEM:
            if (wParam == kTocCloseId) {
                auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
                if (HoldGdiplus(dis->hwndItem))
                    DrawCloseButton(dis);
                // Reported as handled even when GDI+ could not be had and nothing was drawn.
                return 1;
            }
            break;
        case WM_NOTIFY: {
            auto* hdr = reinterpret_cast<NMHDR*>(lParam);
            if (hdr->idFrom == kTocTreeId) {
                // OnTocTreeNotify has to set this on every path, as it has no value before the
                // call.
                bool handled;
                LRESULT result = OnTocTreeNotify(win, hdr, &handled);
                if (handled)
                    return result;
            }
            break;
        }
        case WM_COMMAND:
            // A static control sends STN_CLICKED only with the SS_NOTIFY style, which CreateTocBox
            // gives the button.
            if (LOWORD(wParam) == kTocCloseId && HIWORD(wParam) == STN_CLICKED) {
                ToggleToc(win);
                return 0;
            }
            break;
        case WM_TIMER:
            if (wParam == kTocFillTimerId) {
                OnTocFillTimer(win);
                return 0;
            }
            break;
        default:
            break;
    }
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

HWND CreateChild(DWORD exStyle, const WCHAR* cls, const WCHAR* text, DWORD style, HWND parent, int id,
                 HINSTANCE instance) {
    // Children start without a size; LayoutTocBox places them. For a child window the menu
    // parameter carries its id, widened to pointer size first.
    return CreateWindowExW(exStyle, cls, text, style, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
}

}  // namespace

bool CreateTocBox(WindowInfo* win, HINSTANCE instance) {
    HWND frame = win->hwndFrame;
    // Splitter and box are created without WS_VISIBLE and stay hidden until LayoutTocAndCanvas is
    // called with showBox.
    win->hwndSplitter = CreateWindowExW(0, kViewerSplitterClass, nullptr, WS_CHILD, 0, 0, 0, 0, frame, nullptr,
                                        instance, nullptr);
    // The saved width is stored in the window itself, where PlaceTocBox reads it back; 0 makes it
    // choose a quarter of the frame.
    win->hwndTocBox = CreateWindowExW(0, WC_STATICW, L"", WS_CHILD, 0, 0, gViewerSettings.sidebarDx, 0, frame,
                                      nullptr, instance, nullptr);
    if (!win->hwndSplitter || !win->hwndTocBox)
        return false;
    HWND box = win->hwndTocBox;
    HWND title = CreateChild(0, WC_STATICW, kTocTitle, WS_CHILD | WS_VISIBLE, box, kTocTitleId, instance);
    HWND close = CreateChild(0, WC_STATICW, L"", WS_CHILD | WS_VISIBLE | SS_NOTIFY | SS_OWNERDRAW, box, kTocCloseId,
                             instance);
    DWORD treeStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                      TVS_DISABLEDRAGDROP | TVS_SHOWSELALWAYS | TVS_TRACKSELECT | TVS_INFOTIP | TVS_NOHSCROLL;
    win->hwndTocTree = CreateChild(WS_EX_STATICEDGE, WC_TREEVIEWW, L"TOC", treeStyle, box, kTocTreeId, instance);
    if (!title || !close || !win->hwndTocTree)
        return false;
    SendMessageW(title, WM_SETFONT, reinterpret_cast<WPARAM>(gViewerRes.uiFont), TRUE);
    SendMessageW(win->hwndTocTree, WM_SETFONT, reinterpret_cast<WPARAM>(gViewerRes.uiFont), TRUE);
    TreeView_SetUnicodeFormat(win->hwndTocTree, TRUE);
    SetWindowSubclass(close, CloseButtonProc, 0, 0);
    SetWindowSubclass(win->hwndTocTree, TreeProc, 0, 0);
    // Subclassed only after the children exist, since BoxProc lays them out on WM_SIZE.
    SetWindowSubclass(box, BoxProc, 0, 0);
    // The box got its size before BoxProc was installed, so the first layout has to be asked for
    // here.
    LayoutTocBox(win);
    return true;
}

// The y at which box, splitter and canvas begin in the frame: below the rebar when it is in use,
// else 0.
int TocAreaTop(WindowInfo* win) {
    if (!gViewerSettings.toolbarVisible || win->fullScreen || win->presentation || !win->hwndReBar)
        return 0;
    return WindowRect(win->hwndReBar).dy;
}

// Places the three side by side over the frame's height below y. In a frame 1000 wide, a boxDx of
// 700 is cut to 500, and the canvas starts kSplitterDx further right.
void LayoutTocAndCanvas(WindowInfo* win, int boxDx, int y, bool showBox) {
    RectI rc = ClientRect(win->hwndFrame);
    int h = rc.dy - y;
    // In a frame narrower than twice the smallest box the canvas keeps half.
    int w = std::min(std::max(boxDx, kTocMinDx), rc.dx / 2);
    if (showBox) {
        UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW;
        SetWindowPos(win->hwndTocBox, nullptr, 0, y, w, h, flags);
        SetWindowPos(win->hwndSplitter, nullptr, w, y, kSplitterDx, h, flags);
    }
    // The canvas leaves the room free even when showBox is false, so that showing the box later
    // need not resize it.
    SetWindowPos(win->hwndCanvas, nullptr, w + kSplitterDx, y, rc.dx - w - kSplitterDx, h,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

namespace {

// The box at its width (a quarter of the frame the first time) beside the
// canvas; nothing while the frame has no area.
void PlaceTocBox(WindowInfo* win, int y, bool showBox) {
    RectI rc = ClientRect(win->hwndFrame);
    // An empty frame would give a width of 0, and the box would lose the width it is remembered
    // by.
    if (rc.IsEmpty())
        return;
    // Hiding the box does not change its size, so a width set with the splitter is still there
    // when it is shown again.
    int w = ClientRect(win->hwndTocBox).dx;
    LayoutTocAndCanvas(win, w ? w : rc.dx / 4, y, showBox);
}

}  // namespace

void MakeRoomForToc(WindowInfo* win, BaseEngine* engine) {
    // Set even when there is no box to place; a null engine counts as having no outline.
    win->hasOutline = engine && engine->HasOutline();
    if (win->hwndTocBox && win->hwndTocTree && win->hasOutline)
        PlaceTocBox(win, TocAreaTop(win), false);
}

// Sets tocVisible to what was achieved, not to what was asked: without a document or an outline, a
// request to show ends up hiding the box. Callers that depend on the outcome must read the field
// afterwards, as ToggleToc does.
void ShowToc(WindowInfo* win, bool show) {
    if (!win->hwndTocBox || !win->hwndTocTree)
        return;
    bool enable = show && win->dm && win->dm->Engine()->HasOutline();
    // The tree is loaded before the box appears and before UpdateTocSelection looks for the
    // current page in it.
    if (enable)
        LoadTocTree(win);
    win->tocVisible = enable;
    RectI rc = ClientRect(win->hwndFrame);
    int y = TocAreaTop(win);
    if (!enable) {
        // Focus leaves the tree before it is hidden, so that keys do not go on to a window the
        // user cannot see.
        if (GetFocus() == win->hwndTocTree)
            SetFocus(win->hwndFrame);
        // The canvas takes the full width, including the strip of the splitter.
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
    // ShowToc may have declined, and a hidden tree must not receive the focus.
    if (win->tocVisible)
        SetFocus(win->hwndTocTree);
}

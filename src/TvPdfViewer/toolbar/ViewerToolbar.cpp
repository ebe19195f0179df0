// The toolbar itself: its buttons, their images and states, and the rebar.
// The page box and the find box inside it are in ToolbarBoxes.cpp.
#include "TvPdfViewer/toolbar/ViewerToolbar.h"

#include <commctrl.h>

#include <cmath>

#include "TvPdfViewer/find/Search.h"
#include "TvPdfViewer/toolbar/ToolbarBoxes.h"
#include "TvPdfViewer/frame/ViewerCommands.h"
#include "TvPdfViewer/frame/ViewerResources.h"
#include "TvPdfViewer/toolbar/ViewerToolbarWindow.h"
#include "TvPdfViewer/frame/WindowInfo.h"

namespace {

struct ToolbarEntry {
    // Index in the image strip; -1 for a separator (the page box and the
    // find box sit in the separators named by their commands).
    int bitmap;
    int command;
    const WCHAR* tooltip;
};

constexpr ToolbarEntry TOOLBAR_ENTRIES[] = {
    {0, CmdPrint, L"打印"},
    {-1, CmdGoToPage, nullptr},
    {1, CmdPreviousPage, L"上一页"},
    {2, CmdNextPage, L"下一页"},
    {-1, 0, nullptr},
    {3, CmdFitWidthContinuous, L"自适应宽度连续模式"},
    {4, CmdFitPageSingle, L"自适应单页模式"},
    {5, CmdActualSize, L"实际大小"},
    {6, CmdZoomOut, L"缩小"},
    {7, CmdZoomIn, L"放大"},
    {-1, CmdFind, nullptr},
    {8, CmdFindPrevious, L"向上查找"},
    {9, CmdFindNext, L"向下查找"},
};
constexpr int ENTRY_COUNT = sizeof(TOOLBAR_ENTRIES) / sizeof(TOOLBAR_ENTRIES[0]);
constexpr COLORREF MASK_COLOUR = RGB(255, 0, 255);

// The strip scaled by n in both directions (the original is deleted); the
// original when scaling fails.
HBITMAP ScaleStrip(HBITMAP strip, int n) {
    BITMAP bm = {};
    GetObjectW(strip, sizeof(bm), &bm);
    HDC screen = GetDC(nullptr);
    HDC src = CreateCompatibleDC(screen);
    HDC dst = CreateCompatibleDC(screen);
    HBITMAP scaled = CreateCompatibleBitmap(screen, bm.bmWidth * n, bm.bmHeight * n);
    if (src && dst && scaled) {
        HGDIOBJ oldSrc = SelectObject(src, strip);
        HGDIOBJ oldDst = SelectObject(dst, scaled);
        StretchBlt(dst, 0, 0, bm.bmWidth * n, bm.bmHeight * n, src, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
        SelectObject(src, oldSrc);
        SelectObject(dst, oldDst);
    }
    if (src)
        DeleteDC(src);
    if (dst)
        DeleteDC(dst);
    ReleaseDC(nullptr, screen);
    if (!scaled)
        return strip;
    DeleteObject(strip);
    return scaled;
}

// Square images as high as the strip, twice (or more) as large on screens
// where 32 pixels scaled would not fit.
HIMAGELIST LoadButtonImages(WindowInfo* win, HINSTANCE instance) {
    auto* strip = static_cast<HBITMAP>(
        LoadImageW(instance, MAKEINTRESOURCEW(IDB_VIEWER_TOOLBAR), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!strip)
        return nullptr;
    BITMAP bm = {};
    GetObjectW(strip, sizeof(bm), &bm);
    if (32 * win->uiScale > bm.bmHeight) {
        int n = static_cast<int>(std::floor(win->uiScale + 0.5f));
        if (n > 1) {
            strip = ScaleStrip(strip, n);
            GetObjectW(strip, sizeof(bm), &bm);
        }
    }
    int side = bm.bmHeight;
    HIMAGELIST images = ImageList_Create(side, side, ILC_COLOR24 | ILC_MASK, side ? bm.bmWidth / side : 0, 0);
    if (images)
        ImageList_AddMasked(images, strip, MASK_COLOUR);
    DeleteObject(strip);
    return images;
}

void AddButtons(HWND toolbar) {
    TBBUTTON buttons[ENTRY_COUNT] = {};
    for (int i = 0; i < ENTRY_COUNT; i++) {
        const ToolbarEntry& entry = TOOLBAR_ENTRIES[i];
        TBBUTTON& button = buttons[i];
        button.idCommand = entry.command;
        if (entry.bitmap < 0) {
            button.fsStyle = BTNS_SEP;
            continue;
        }
        button.iBitmap = entry.bitmap;
        button.fsState = TBSTATE_ENABLED;
        button.fsStyle = BTNS_BUTTON;
        button.iString = reinterpret_cast<INT_PTR>(entry.tooltip);
    }
    SendMessageW(toolbar, TB_ADDBUTTONSW, ENTRY_COUNT, reinterpret_cast<LPARAM>(buttons));
}

HWND CreateReBar(WindowInfo* win, HINSTANCE instance) {
    HWND rebar = CreateWindowExW(WS_EX_TOOLWINDOW, REBARCLASSNAMEW, nullptr,
                                 WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_BORDER | RBS_BANDBORDERS |
                                     RBS_VARHEIGHT | CCS_NODIVIDER | CCS_NOPARENTALIGN,
                                 0, 0, 0, 0, win->hwndFrame, reinterpret_cast<HMENU>(REBAR_CONTROL_ID), instance,
                                 nullptr);
    if (!rebar)
        return nullptr;
    REBARINFO info = {};
    info.cbSize = sizeof(info);
    SendMessageW(rebar, RB_SETBARINFO, 0, reinterpret_cast<LPARAM>(&info));

    RECT first = {};
    SendMessageW(win->hwndToolbar, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    REBARBANDINFOW band = {};
    band.cbSize = sizeof(band);
    band.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE;
    band.fStyle = RBBS_FIXEDSIZE;
    band.hwndChild = win->hwndToolbar;
    band.cxMinChild = static_cast<UINT>((first.right - first.left) * ENTRY_COUNT);
    band.cyMinChild = static_cast<UINT>(first.top + first.bottom);
    SendMessageW(rebar, RB_INSERTBANDW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band));
    // The rebar sizes itself.
    SetWindowPos(rebar, nullptr, 0, 0, 0, 0, SWP_NOZORDER);
    return rebar;
}

}  // namespace

bool CreateToolbar(WindowInfo* win, HINSTANCE instance) {
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | TBSTYLE_TOOLTIPS | TBSTYLE_FLAT | TBSTYLE_LIST | CCS_NODIVIDER |
                  CCS_NOPARENTALIGN;
    win->hwndToolbar = CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr, style, 0, 0, 0, 0, win->hwndFrame,
                                       reinterpret_cast<HMENU>(TOOLBAR_CONTROL_ID), instance, nullptr);
    if (!win->hwndToolbar)
        return false;
    HWND toolbar = win->hwndToolbar;
    SendMessageW(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    ShowWindow(toolbar, SW_SHOW);

    HIMAGELIST images = LoadButtonImages(win, instance);
    AddButtons(toolbar);
    SendMessageW(toolbar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
    // The buttons' texts are their tooltips, never drawn.
    SendMessageW(toolbar, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_MIXEDBUTTONS);
    // The boxes' frames are centred on the buttons and must fit in their
    // height: the toolbar clips its children, and buttons with 16-pixel
    // images can be lower than the frames (their edges were cut off).
    LRESULT buttonSize = SendMessageW(toolbar, TB_GETBUTTONSIZE, 0, 0);
    int minButtonDy = ToolbarBoxFrameHeight(win) + 2;
    if (HIWORD(buttonSize) < minButtonDy)
        SendMessageW(toolbar, TB_SETBUTTONSIZE, 0, MAKELPARAM(LOWORD(buttonSize), minButtonDy));

    win->hwndReBar = CreateReBar(win, instance);
    if (!win->hwndReBar) {
        DestroyToolbarImages(win);
        DestroyWindow(toolbar);
        win->hwndToolbar = nullptr;
        return false;
    }
    CreateToolbarBoxes(win, instance);
    winkit::SubclassWithNew<ViewerToolbarWindow>(toolbar);
    UpdateToolbarFindText(win);
    return true;
}

void DestroyToolbarImages(WindowInfo* win) {
    if (!win || !win->hwndToolbar)
        return;
    auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(win->hwndToolbar, TB_SETIMAGELIST, 0, 0));
    if (images)
        ImageList_Destroy(images);
}

void UpdateToolbarState(WindowInfo* win) {
    if (!win || !win->hwndToolbar)
        return;
    DisplayModel* dm = win->dm;
    // The find buttons stay disabled while a search runs.
    bool findText = win->hwndFindBox && GetWindowTextLengthW(win->hwndFindBox) > 0 && !FindInProgress(win);
    int page = dm ? dm->CurrentPage() : 0;
    for (const ToolbarEntry& entry : TOOLBAR_ENTRIES) {
        SendMessageW(win->hwndToolbar, TB_HIDEBUTTON, entry.command, FALSE);
        if (entry.bitmap < 0)
            continue;
        bool enabled = dm != nullptr;
        if (enabled && (entry.command == CmdFindNext || entry.command == CmdFindPrevious))
            enabled = findText;
        else if (enabled && entry.command == CmdNextPage)
            enabled = page < dm->PageCount();
        else if (enabled && entry.command == CmdPreviousPage)
            enabled = page > 1;
        SendMessageW(win->hwndToolbar, TB_ENABLEBUTTON, entry.command, MAKELPARAM(enabled, 0));
    }
}

/*
 * Maps key presses and typed characters to viewer actions. OnViewerKeyDown takes virtual keys and
 * OnViewerChar takes characters, and Space and Enter come back from the second into the first as
 * Page Down or Page Up. Both return whether the key was used, so the caller can pass on the rest.
 * Scrolling is done by sending scroll messages to the canvas, which keeps keys and scroll bars on
 * the same path, and page turns go directly to the display model. Modifier keys are read from the
 * keyboard state when needed, not passed in.
 */
#include "TvPdfViewer/canvas/ViewerKeyboard.h"

#include <cstdlib>
#include <cwctype>

#include "TvPdfViewer/frame/Notifications.h"
#include "TvPdfViewer/frame/ViewerCommands.h"
#include "TvPdfViewer/frame/ViewerFullScreen.h"
#include "TvPdfViewer/frame/ViewerSettings.h"
#include "TvPdfViewer/select/Selection.h"
#include "TvPdfViewer/select/SelectionCopy.h"
#include "TvPdfViewer/find/Search.h"
#include "TvPdfViewer/dialogs/ViewerGoToPage.h"
#include "TvPdfViewer/canvas/ViewerZoom.h"
#include "TvPdfViewer/frame/WindowInfo.h"
#include "base/StrUtil.h"

namespace {

constexpr WCHAR SELECT_HINT[] = L"Ctrl+鼠标左键选择内容";
constexpr WCHAR PAGE_INFO_LABEL[] = L"页码:";

// GetKeyState sets the high bit of a SHORT for a key that is down, which makes the value negative.
bool KeyDown(int vk) { return GetKeyState(vk) < 0; }

bool FocusInToolbarBox(WindowInfo* win, HWND* focus) {
    *focus = GetFocus();
    // The test for a null focus comes first, because a box that does not exist is null as well and
    // would otherwise match.
    return *focus && (*focus == win->hwndFindBox || *focus == win->hwndPageBox);
}

int ScrollPos(WindowInfo* win, int bar) {
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_POS;
    GetScrollInfo(win->hwndCanvas, bar, &si);
    return si.nPos;
}

// SendMessageW returns only after the canvas has handled the scroll, so PageKey can compare
// positions right afterwards.
void SendScroll(WindowInfo* win, UINT msg, int code) { SendMessageW(win->hwndCanvas, msg, code, 0); }

// Page Up / Page Down: a screen at a time, and on to the neighbouring row
// where the view cannot move any more.
void PageKey(WindowInfo* win, bool down) {
    DisplayModel* dm = win->dm;
    int before = ScrollPos(win, SB_VERT);
    // At ZoomFitContent no scroll is sent, so the position stays the same and the key always turns
    // the page.
    if (dm->ZoomVirtual() != ZoomFitContent)
        SendScroll(win, WM_VSCROLL, down ? SB_PAGEDOWN : SB_PAGEUP);
    // The model is read again from win, not from dm, because handling the scroll message may have
    // changed it. A moved position means the key has done its work.
    if (!win->dm || ScrollPos(win, SB_VERT) != before)
        return;
    if (down)
        win->dm->PageForward();
    else
        win->dm->PageBack(-1);
}

// The model lays out without a scroll bar on an axis when the viewport is as
// large as the window on the other one.
bool VerticalBarNeeded(DisplayModel* dm) { return dm->ViewportSize().dx != dm->WindowSize().dx; }
// With a window 600 high and a viewport of 583, a horizontal bar has taken 17 pixels, so the
// result is true.
bool HorizontalBarNeeded(DisplayModel* dm) { return dm->ViewportSize().dy != dm->WindowSize().dy; }

void CopyKey(WindowInfo* win) {
    HWND focus;
    // A toolbar box with the focus comes before the document's selection, so Ctrl+C there copies
    // the text of the box.
    if (FocusInToolbarBox(win, &focus))
        SendMessageW(focus, WM_COPY, 0, 0);
    else if (win->showSelection)
        CopySelection(win);
    else
        ShowNotification(win, SELECT_HINT, true, 1);
}

void ShowPageInfo(WindowInfo* win) {
    if (!win->fullScreen && !win->presentation)
        return;
    WCHAR* text = PageInfoText(win, win->dm->CurrentPage());
    // The 4 is the same number EscapeKey looks for, which lets Escape remove this notice. The text
    // is null when there is no valid page, and free accepts that.
    if (text)
        ShowNotification(win, text, !KeyDown(VK_SHIFT), 4);
    free(text);
}

// Escape ends what is going on, one thing per press.
void EscapeKey(WindowInfo* win) {
    // The order decides what one press does: Escape during a search in full screen stops the
    // search and stays in full screen, and only a later press leaves it.
    if (FindInProgress(win)) {
        AbortFind(win, false);
    } else if (HasNotification(win, 4)) {
        RemoveNotifications(win, 4);
    } else if (win->presentation || win->fullScreen) {
        RequestFullScreen(win, viewer::FullScreenRequest::Leave);
    } else if (win->showSelection) {
        ClearSelection(win, true);
        win->RepaintAsync(0);
    }
}

}  // namespace

bool OnViewerKeyDown(WindowInfo* win, WPARAM key, bool inTextBox) {
    bool shift = KeyDown(VK_SHIFT), ctrl = KeyDown(VK_CONTROL);
    // Swallowed before the model is checked, so these combinations do nothing even when the
    // document failed to load.
    if ((key == VK_LEFT || key == VK_RIGHT) && shift && ctrl && win->docOpened && !inTextBox)
        return true;
    DisplayModel* dm = win->dm;
    if (!dm)
        return false;

    // Letter keys arrive as their capital letters whatever the case typed. A Ctrl combination not
    // listed here falls through to the plain keys below, so Ctrl+Down acts like Down.
    if (ctrl) {
        HWND focus;
        switch (key) {
            case 'C':
                CopyKey(win);
                return true;
            case 'G':
                GoToPageCommand(win);
                return true;
            case 'A':
                // In a box the box's own text is selected, not the document.
                if (FocusInToolbarBox(win, &focus))
                    SendMessageW(focus, EM_SETSEL, 0, -1);
                else
                    SelectAll(win);
                return true;
            case 'F':
                FindCommand(win);
                return true;
            default:
                break;
        }
    }

    // These keys act on the document even while a text box has the focus.
    switch (key) {
        case VK_F3:
            if (shift)
                FindPreviousCommand(win);
            else
                FindNextCommand(win);
            return true;
        case VK_F5:
            // Presentation has no key of its own in a host's accelerators.
            RequestFullScreen(win, viewer::FullScreenRequest::TogglePresentation);
            return true;
        case VK_PRIOR:
        case VK_NEXT:
            PageKey(win, key == VK_NEXT);
            return true;
        case VK_UP:
            // With no vertical bar there is nothing to scroll, so the arrow turns the page
            // instead.
            if (VerticalBarNeeded(dm))
                SendScroll(win, WM_VSCROLL, SB_LINEUP);
            else
                dm->PageBack(-1);
            return true;
        case VK_DOWN:
            if (VerticalBarNeeded(dm))
                SendScroll(win, WM_VSCROLL, SB_LINEDOWN);
            else
                dm->PageForward();
            return true;
        default:
            break;
    }
    // Left, Right, Home, End, * and / are needed for editing in the box, so they are handed back
    // before the second switch.
    if (inTextBox)
        return false;

    switch (key) {
        case VK_LEFT:
            // Shift widens the step from a line to a page, but makes no difference when the arrow
            // turns pages.
            if (HorizontalBarNeeded(dm))
                SendScroll(win, WM_HSCROLL, shift ? SB_PAGELEFT : SB_LINELEFT);
            else
                dm->PageBack(0);
            return true;
        case VK_RIGHT:
            if (HorizontalBarNeeded(dm))
                SendScroll(win, WM_HSCROLL, shift ? SB_PAGERIGHT : SB_LINERIGHT);
            else
                dm->PageForward();
            return true;
        case VK_HOME:
            dm->FirstPage();
            return true;
        case VK_END:
            dm->LastPage();
            return true;
        case VK_MULTIPLY:
            dm->Rotate(90);
            return true;
        case VK_DIVIDE:
            dm->Rotate(-90);
            return true;
        default:
            return false;
    }
}

bool OnViewerChar(WindowInfo* win, WPARAM ch) {
    // Makes "I" work like "i" under Shift or Caps Lock. The range check keeps the cast to the
    // 16-bit wint_t from cutting off higher bits.
    if (ch < 0x10000 && iswupper(static_cast<wint_t>(ch)))
        ch = towlower(static_cast<wint_t>(ch));
    // The VK_ constants used here have the same values as the control characters WM_CHAR delivers,
    // such as 27 for Escape. Tab and Escape work without a document; the characters in the next
    // switch need one.
    switch (ch) {
        case VK_TAB:
            CycleFocus(win);
            return true;
        case VK_ESCAPE:
            EscapeKey(win);
            return true;
        default:
            break;
    }
    if (!win->dm)
        return false;
    switch (ch) {
        case VK_BACK:
            win->dm->StepHistory(KeyDown(VK_SHIFT) ? 1 : -1);
            return true;
        case VK_RETURN:
        case VK_SPACE:
            // Shift+Space and Shift+Enter page backwards. The key goes through OnViewerKeyDown so
            // that paging follows the same rules as the paging keys.
            OnViewerKeyDown(win, KeyDown(VK_SHIFT) ? VK_PRIOR : VK_NEXT, false);
            return true;
        case '+':
            ZoomAroundSelection(win, 1.2f, true);
            return true;
        case '-':
            // The inverse of 1.2, so "+" followed by "-" goes from 100% to 120% and back to 100%.
            ZoomAroundSelection(win, 0.8333333f, true);
            return true;
        case 'i':
            ShowPageInfo(win);
            return true;
        default:
            return false;
    }
}

void CycleFocus(WindowInfo* win) {
    // The boxes can take the focus only while the toolbar shows and a document is loaded.
    bool boxes = gViewerSettings.toolbarVisible && !win->fullScreen && !win->presentation && win->dm;
    HWND targets[4] = {win->hwndFrame, win->hwndPageBox, win->hwndFindBox, win->hwndTocTree};
    bool eligible[4] = {true, boxes && win->hwndPageBox, boxes && win->hwndFindBox,
                        win->tocLoaded && win->tocVisible && win->hwndTocTree};
    HWND focus = GetFocus();
    // 4 is one past the last target and stands for a focus found in none of them.
    int i = 4;
    for (int k = 0; k < 4; k++) {
        if (focus && targets[k] == focus)
            i = k;
    }
    int step = KeyDown(VK_SHIFT) ? -1 : 1;
    if (i == 4) {
        // From outside the four, both directions lead to the frame.
        SetFocus(win->hwndFrame);
        return;
    }
    for (int k = 1; k <= 4; k++) {
        // The remainder of a negative number is negative in C++, hence the added 4: going back
        // from the frame, (-1 % 4 + 4) % 4 gives 3, the table of contents. The fourth step returns
        // to the start, and the frame is always eligible, so one target is found.
        int next = ((i + step * k) % 4 + 4) % 4;
        if (eligible[next]) {
            SetFocus(targets[next]);
            return;
        }
    }
}

// Returns null without a model or for a page number out of range, so callers must check before
// showing the text.
WCHAR* PageInfoText(WindowInfo* win, int pageNo) {
    if (!win->dm || !win->dm->ValidPageNo(pageNo))
        return nullptr;
    BaseEngine* engine = win->dm->Engine();
    int count = win->dm->PageCount();
    if (!engine->HasPageLabels())
        return str::Format(L"%s %d / %d", PAGE_INFO_LABEL, pageNo, count);
    WCHAR* label = engine->PageLabel(pageNo);
    WCHAR* text = str::Format(L"%s %s (%d / %d)", PAGE_INFO_LABEL, label ? label : L"", pageNo, count);
    // The label belongs to this function and is freed once its characters are in text. A page
    // without a label shows an empty one before the numbers.
    free(label);
    return text;
}

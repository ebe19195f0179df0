// Mouse buttons, movement and the canvas timers.
#include <cstdlib>

#include "TvPdfViewer/canvas/CanvasInput.h"
#include "TvPdfViewer/links/LinkHandler.h"
#include "TvPdfViewer/select/Selection.h"
#include "TvPdfViewer/frame/WindowInfo.h"
#include "TvPdfViewer/frame/PdfViewer.h"

namespace {

// At most 50 ticks a second, each moving the view by autoScrollSpeed.
constexpr UINT SMOOTH_SCROLL_MS = 20;
constexpr UINT HIDE_CURSOR_MS = 3000;

bool CursorShown() { return GetCursor() != nullptr; }

// The window record owns this element. The null matters as much as the delete, because MoveDocBy
// refuses to scroll while the pointer is set.
void ForgetLinkOnButtonDown(WindowInfo* win) {
    delete win->linkOnLastButtonDown;
    win->linkOnLastButtonDown = nullptr;
}

bool ShiftHeld(WPARAM keys) { return (keys & MK_SHIFT) != 0; }

bool InFullScreenOrPresentation(const WindowInfo* win) { return win->fullScreen || win->presentation; }

// Whether the press that ends at (x, y) moved beyond a click.
bool DidDrag(const WindowInfo* win, int x, int y) {
    // OnMouseMove clears dragStartPending once the pointer has left the threshold, so a press that
    // wanders off and returns to its start is still a drag. The distance test catches a release
    // whose last stretch came without a move message.
    return !win->dragStartPending || !WithinDragThreshold(win->dragStart, x, y);
}

}  // namespace

// The limits themselves still belong to the click: with a system value of 4, 4 pixels are a click
// and 5 a drag.
bool WithinDragThreshold(PointI start, int x, int y) {
    return abs(x - start.x) <= GetSystemMetrics(SM_CXDRAG) && abs(y - start.y) <= GetSystemMetrics(SM_CYDRAG);
}

void MoveDocBy(WindowInfo* win, int dx, int dy) {
    if (!win->dm || win->linkOnLastButtonDown)
        return;
    if (dx != 0)
        win->dm->MoveScrollX(dx);
    if (dy != 0 && win->dm)
        win->dm->MoveScrollY(dy, false);
}

void DraggingStart(WindowInfo* win, int x, int y, bool right) {
    // With the capture, moves and the release reach the canvas even when the pointer has left it.
    SetCapture(win->hwndCanvas);
    win->mouseAction = right ? MA_RIGHT_DRAGGING : MA_DRAGGING;
    win->dragPrevPos = PointI(x, y);
    if (CursorShown())
        SetCursor(gViewerRes.cursorDrag);
}

void DraggingStop(WindowInfo* win, int x, int y, bool aborted) {
    // Without the capture the drag has already ended elsewhere, and nothing more is applied.
    if (GetCapture() != win->hwndCanvas)
        return;
    if (CursorShown())
        SetCursor(gViewerRes.cursorArrow);
    ReleaseCapture();
    if (aborted)
        return;
    // The stretch since the last move the canvas saw, the same way the drag
    // itself moves the document: it follows the pointer.
    MoveDocBy(win, win->dragPrevPos.x - x, win->dragPrevPos.y - y);
    win->dragPrevPos = PointI(x, y);
}

void OnLeftButtonDown(WindowInfo* win, int x, int y, WPARAM keys) {
    if (!win->dm) {
        SetFocus(win->hwndFrame);
        return;
    }
    // A left press during a right drag is ignored; the right button ends its own drag.
    if (win->mouseAction == MA_RIGHT_DRAGGING)
        return;
    if (win->mouseAction == MA_AUTO_SCROLLING) {
        // The click only ends auto-scrolling.
        win->mouseAction = MA_IDLE;
        return;
    }
    SetFocus(win->hwndFrame);
    ForgetLinkOnButtonDown(win);
    // The element is owned here: a link is kept until the release or the start of a drag, anything
    // else is deleted at once.
    PageElement* element = win->dm->ElementAtPoint(PointI(x, y));
    if (element && element->AsDestination())
        win->linkOnLastButtonDown = element;
    else
        delete element;
    win->dragStartPending = true;
    win->dragStart = PointI(x, y);
    // A plain press over text selects, and Shift makes it a drag instead. Ctrl starts a selection
    // anywhere, with or without Shift.
    bool overText = !(keys & MK_SHIFT) && win->dm->PointOverText(PointI(x, y));
    if (overText || (keys & MK_CONTROL))
        BeginSelection(win, x, y, keys);
    else
        DraggingStart(win, x, y, false);
}

void OnLeftButtonUp(WindowInfo* win, int x, int y, WPARAM keys) {
    // Idle is also the state after a press that only ended auto-scrolling, so that its release
    // turns no page.
    if (!win->dm || win->mouseAction == MA_IDLE || win->mouseAction == MA_RIGHT_DRAGGING)
        return;
    bool didDrag = DidDrag(win, x, y);
    if (win->mouseAction == MA_DRAGGING)
        DraggingStop(win, x, y, !didDrag);
    else if (win->mouseAction == MA_SELECTING || win->mouseAction == MA_SELECTING_TEXT)
        EndSelection(win, x, y, !didDrag);

    // A click does one thing, in this order: follow the link it was pressed and released on, else
    // clear the selection shown, else turn the page in full screen or presentation.
    if (!didDrag && win->dm) {
        PageElement* link = win->linkOnLastButtonDown;
        if (link && link->Rect().Contains(win->dm->ScreenToPage(PointI(x, y), -1))) {
            // The element stays ours while the link is followed.
            win->linkHandler->GotoLink(link->AsDestination());
            SetCursor(gViewerRes.cursorArrow);
        } else if (win->showSelection) {
            ClearSelection(win, true);
            win->RepaintAsync(0);
        } else if (InFullScreenOrPresentation(win)) {
            if (ShiftHeld(keys))
                win->dm->PageBack(0);
            else
                win->dm->PageForward();
        }
    }
    win->mouseAction = MA_IDLE;
    ForgetLinkOnButtonDown(win);
}

void OnRightButtonDown(WindowInfo* win, int x, int y) {
    if (!win->dm) {
        SetFocus(win->hwndFrame);
        win->dragStart = PointI(x, y);
        return;
    }
    // Unlike a left press, a right press during auto-scrolling ends it and goes on to start a
    // drag.
    if (win->mouseAction == MA_AUTO_SCROLLING)
        win->mouseAction = MA_IDLE;
    else if (win->mouseAction != MA_IDLE)
        return;
    SetFocus(win->hwndFrame);
    win->dragStartPending = true;
    win->dragStart = PointI(x, y);
    DraggingStart(win, x, y, true);
}

void OnRightButtonDoubleClick(WindowInfo* win, int x, int y, WPARAM keys) {
    // An exact comparison: with Shift, Ctrl or another button held the double click is ignored.
    if (InFullScreenOrPresentation(win) && keys == MK_RBUTTON)
        OnRightButtonDown(win, x, y);
}

void OnRightButtonUp(WindowInfo* win, int x, int y, WPARAM keys) {
    if (!win->dm || win->mouseAction != MA_RIGHT_DRAGGING)
        return;
    bool didDrag = DidDrag(win, x, y);
    DraggingStop(win, x, y, !didDrag);
    // The reverse of the left button.
    if (!didDrag && win->dm && InFullScreenOrPresentation(win)) {
        if (ShiftHeld(keys))
            win->dm->PageForward();
        else
            win->dm->PageBack(0);
    }
    win->mouseAction = MA_IDLE;
}

void OnMiddleButtonDown(WindowInfo* win, int x, int y) {
    if (!win->dm)
        return;
    // Started even when this press ends auto-scrolling; the next tick then finds nothing to do and
    // OnCanvasTimer stops the timer.
    SetTimer(win->hwndCanvas, SMOOTH_SCROLL_TIMER_ID, SMOOTH_SCROLL_MS, nullptr);
    ToggleAutoScroll(win, x, y);
}

void ToggleAutoScroll(WindowInfo* win, int x, int y) {
    // During a drag or a selection neither branch applies and the action goes on.
    if (win->mouseAction == MA_IDLE) {
        win->mouseAction = MA_AUTO_SCROLLING;
        win->dragStart = PointI(x, y);
        SetCursor(gViewerRes.cursorSizeAll);
    } else if (win->mouseAction == MA_AUTO_SCROLLING) {
        win->mouseAction = MA_IDLE;
    }
}

void OnMouseMove(WindowInfo* win, int x, int y) {
    if (!win->dm)
        return;
    // Windows also sends WM_MOUSEMOVE when the pointer has not moved, for instance after a window
    // under it changed. Such a message must not bring the hidden cursor back.
    if (win->presentation && PointI(x, y) != win->dragPrevPos) {
        if (!CursorShown()) {
            if (win->mouseAction == MA_IDLE)
                SetCursor(gViewerRes.cursorArrow);
            else
                SendMessageW(win->hwndCanvas, WM_SETCURSOR, reinterpret_cast<WPARAM>(win->hwndCanvas),
                             MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        }
        // Setting a timer that is already running restarts it, so the cursor goes 3 seconds after
        // the last movement.
        SetTimer(win->hwndCanvas, HIDE_CURSOR_TIMER_ID, HIDE_CURSOR_MS, nullptr);
    }
    if (win->dragStartPending) {
        // Within the drag rectangle the press is still a click.
        if (WithinDragThreshold(win->dragStart, x, y))
            return;
        // From here on it is a drag. Forgetting the link keeps the release from following it and
        // also lets MoveDocBy scroll. dragPrevPos was not updated while the threshold held, so the
        // first step makes up the whole distance since the press.
        win->dragStartPending = false;
        ForgetLinkOnButtonDown(win);
    }
    switch (win->mouseAction) {
        case MA_DRAGGING:
        case MA_RIGHT_DRAGGING:
            // Previous minus current: a pointer going from x 100 to 90 gives 10.
            MoveDocBy(win, win->dragPrevPos.x - x, win->dragPrevPos.y - y);
            break;
        case MA_SELECTING_TEXT:
            if (CursorShown())
                SetCursor(gViewerRes.cursorIBeam);
            [[fallthrough]];
        case MA_SELECTING:
            // x and y stay fixed while dx and dy reach to the pointer, so they are negative to the
            // left and above: from (100, 50) to (80, 70) they are -20 and 20.
            win->selectionRect.dx = x - win->selectionRect.x;
            win->selectionRect.dy = y - win->selectionRect.y;
            win->RepaintAsync(0);
            AutoScrollSelection(win, x, y);
            break;
        // Only sets the speed; the timer does the scrolling. It is a tenth of the distance from
        // the starting point per tick: 35 pixels give 3, -35 give -3, and up to 9 pixels either
        // way the view rests.
        case MA_AUTO_SCROLLING:
            // C++ division truncates toward zero.
            win->autoScrollSpeed = PointI((x - win->dragStart.x) / 10, (y - win->dragStart.y) / 10);
            break;
        default:
            break;
    }
    win->dragPrevPos = PointI(x, y);
}

void OnCaptureChanged(WindowInfo* win) {
    // A button's own release comes here too, in the middle of ending the
    // drag: only the action changes, which it does not read afterwards (the
    // link under the press stays for it). Selections end themselves.
    if (win->mouseAction == MA_DRAGGING || win->mouseAction == MA_RIGHT_DRAGGING)
        win->mouseAction = MA_IDLE;
}

void OnCanvasTimer(WindowInfo* win, UINT_PTR id) {
    if (id == SMOOTH_SCROLL_TIMER_ID) {
        if (win->mouseAction == MA_SELECTING || win->mouseAction == MA_SELECTING_TEXT) {
            // Edge scrolling goes on while the mouse rests.
            POINT pt;
            if (GetCursorPos(&pt) && ScreenToClient(win->hwndCanvas, &pt))
                OnMouseMove(win, pt.x, pt.y);
        } else if (win->mouseAction == MA_AUTO_SCROLLING) {
            MoveDocBy(win, win->autoScrollSpeed.x, win->autoScrollSpeed.y);
        } else {
            // Any other action means that the scrolling is over, so the timer ends itself here and
            // the speed is cleared for the next start.
            KillTimer(win->hwndCanvas, SMOOTH_SCROLL_TIMER_ID);
            win->autoScrollSpeed = PointI();
        }
    } else if (id == HIDE_CURSOR_TIMER_ID) {
        // Used as a one-shot: the next movement in presentation sets it again.
        KillTimer(win->hwndCanvas, HIDE_CURSOR_TIMER_ID);
        if (win->presentation)
            SetCursor(nullptr);
    }
}

void ResetCanvasInput(WindowInfo* win) {
    ForgetLinkOnButtonDown(win);
    DeleteInfotip(win);
    if (win->hwndCanvas) {
        KillTimer(win->hwndCanvas, SMOOTH_SCROLL_TIMER_ID);
        // Asked first, because ReleaseCapture would also take the capture from another window of
        // this thread.
        if (GetCapture() == win->hwndCanvas)
            ReleaseCapture();
    }
    // Set here for every action, since OnCaptureChanged ends only the two kinds of drag and leaves
    // selections and auto-scrolling on.
    win->mouseAction = MA_IDLE;
    win->dragStartPending = false;
    win->autoScrollSpeed = PointI();
}

// The cursor over the canvas and the infotip over links and comments.
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>

#include "TvPdfViewer/canvas/CanvasInput.h"
#include "TvPdfViewer/frame/PdfViewer.h"
#include "TvPdfViewer/frame/WindowInfo.h"

namespace {

constexpr int INFOTIP_MAX_WIDTH = 500;

// The control knows a tool by its window and uId together. The same pair is used throughout, so
// adding, changing and deleting all mean the one tool of this canvas.
TOOLINFOW InfotipTool(WindowInfo* win) {
    TOOLINFOW ti = {};
    // Without the reserved field: understood by every version of the control.
    ti.cbSize = TTTOOLINFOW_V2_SIZE;
    ti.hwnd = win->hwndCanvas;
    ti.uId = 0;
    return ti;
}

// The pointer in canvas coordinates, when it can be read.
bool CursorInCanvas(WindowInfo* win, PointI* pt) {
    POINT p;
    if (!GetCursorPos(&p) || !ScreenToClient(win->hwndCanvas, &p))
        return false;
    *pt = PointI(p.x, p.y);
    return true;
}

}  // namespace

// Keeps at most one tool: the first call adds it, later ones move it and change its text.
// infotipVisible says that the tool is registered, not that the tip is on the screen at this
// moment.
void CreateInfotip(WindowInfo* win, const WCHAR* text, RectI rect) {
    if (!text || !*text || !win->hwndInfotip) {
        DeleteInfotip(win);
        return;
    }
    TOOLINFOW ti = InfotipTool(win);
    // TTF_SUBCLASS lets the control watch the canvas's mouse messages itself, so they need not be
    // relayed to it.
    ti.uFlags = TTF_SUBCLASS;
    ti.lpszText = const_cast<WCHAR*>(text);
    ti.rect = rect.ToRECT();
    if (win->infotipVisible) {
        SendMessageW(win->hwndInfotip, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&ti));
        // From one element straight to the next: its text too.
        SendMessageW(win->hwndInfotip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
    } else {
        SendMessageW(win->hwndInfotip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    }
    // Setting a maximum width also makes the control break long texts into several lines.
    SendMessageW(win->hwndInfotip, TTM_SETMAXTIPWIDTH, 0, INFOTIP_MAX_WIDTH);
    win->infotipVisible = true;
}

void DeleteInfotip(WindowInfo* win) {
    if (!win->infotipVisible)
        return;
    TOOLINFOW ti = InfotipTool(win);
    SendMessageW(win->hwndInfotip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    win->infotipVisible = false;
}

bool OnSetCursor(WindowInfo* win) {
    if (!win->dm) {
        DeleteInfotip(win);
        return false;
    }
    // During a drag, a selection or auto-scrolling no infotip stays up.
    if (win->mouseAction != MA_IDLE)
        DeleteInfotip(win);
    switch (win->mouseAction) {
        case MA_IDLE: {
            PointI pt;
            if (!GetCursor() || !CursorInCanvas(win, &pt)) {
                DeleteInfotip(win);
                // In presentation the cursor may be hidden; true keeps the default handling from
                // bringing the class's cursor back.
                return win->presentation;
            }
            PageElement* element = win->dm->ElementAtPoint(pt);
            if (element) {
                WCHAR* text = element->ValueIfReady();
                CreateInfotip(win, text, win->dm->PageToScreen(element->PageNo(), element->Rect()));
                free(text);
                // Read before the delete below: the element belongs to this function, and so does
                // its text, freed above.
                bool link = element->AsDestination() != nullptr;
                delete element;
                if (link) {
                    SetCursor(gViewerRes.cursorHand);
                    return true;
                }
            } else {
                DeleteInfotip(win);
            }
            // Reached over a comment too, since an element that is no link has no cursor of its
            // own.
            SetCursor(win->dm->PointOverText(pt) ? gViewerRes.cursorIBeam : gViewerRes.cursorArrow);
            return true;
        }
        case MA_DRAGGING:
        case MA_RIGHT_DRAGGING:
            SetCursor(gViewerRes.cursorDrag);
            return true;
        case MA_AUTO_SCROLLING:
            SetCursor(gViewerRes.cursorSizeAll);
            return true;
        case MA_SELECTING_TEXT:
            SetCursor(gViewerRes.cursorIBeam);
            return true;
        default:
            // A rectangle being selected: the class's arrow (in presentation
            // the cursor stays as it is).
            return win->presentation;
    }
}

/*
 * Carries out the zoom commands on a window's display model and keeps the toolbar's zoom buttons
 * in step with it. FitToggle sets the display mode first and then zooms through
 * ZoomAroundSelection, which ends by showing the pressed buttons. The zoom and mode to return to
 * are kept in the window, and ZoomInvalid in prevZoomVirtual means there is nothing to return to.
 * UpdateZoomButtons writes that mark, so FitToggle reads both fields before calling it.
 */
#include "TvPdfViewer/canvas/ViewerZoom.h"

#include <windows.h>
#include <commctrl.h>

#include "TvPdfViewer/select/Selection.h"
#include "TvPdfViewer/frame/ViewerCommands.h"
#include "TvPdfViewer/toolbar/ViewerToolbar.h"
#include "TvPdfViewer/frame/WindowInfo.h"

void ZoomAroundSelection(WindowInfo* win, float zoom, bool relative) {
    if (!win || !win->dm)
        return;
    DisplayModel* dm = win->dm;
    // The fix point: in a shown selection, else the visible corner of the
    // first visible page.
    PointI fixPoint;
    bool fixed = false;
    // When a shown selection yields no point, the model gets a null fix point; the page corner is
    // not tried in its place.
    if (win->showSelection && win->selectionOnPage) {
        fixed = SelectionFixPoint(win, &fixPoint);
    } else if (const PageInfo* pageInfo = dm->PageInfoFor(dm->FirstVisiblePage())) {
        RectI visible = pageInfo->pageOnScreen.Intersect(win->canvasRc);
        if (!visible.IsEmpty()) {
            fixPoint = visible.TL();
            int page = dm->PageAtPoint(fixPoint);
            // The corner counts only if a visible page lies under it.
            fixed = dm->ValidPageNo(page) && dm->PageVisible(page);
        }
    }
    if (relative)
        dm->ScaleZoom(zoom, fixed ? &fixPoint : nullptr);
    else
        dm->SetZoom(zoom, fixed ? &fixPoint : nullptr);
    UpdateToolbarState(win);
    ShowZoomButtonStates(win);
}

void FitToggle(WindowInfo* win, float zoom, bool continuous) {
    if (!win || !win->dm)
        return;
    DisplayModel* dm = win->dm;
    DisplayMode target = continuous ? DisplayMode::Continuous : DisplayMode::SinglePage;
    if (dm->GetDisplayMode() == target && dm->ZoomVirtual() == zoom) {
        // The toggle is on: back to what it replaced, if known.
        float previousZoom = win->prevZoomVirtual;
        if (previousZoom == ZoomInvalid)
            return;
        dm->SetDisplayMode(static_cast<DisplayMode>(win->prevDisplayMode));
        UpdateZoomButtons(win);
        ZoomAroundSelection(win, previousZoom, false);
        return;
    }
    // From one toggle straight to the other keeps what the first replaced.
    float savedZoom = win->prevZoomVirtual;
    int savedMode = win->prevDisplayMode;
    float zoomBefore = dm->ZoomVirtual();
    int modeBefore = static_cast<int>(dm->GetDisplayMode());
    if (dm->GetDisplayMode() != target) {
        dm->SetDisplayMode(target);
        UpdateZoomButtons(win);
    }
    ZoomAroundSelection(win, zoom, false);
    // With nothing stored, fit width pressed at zoom 150 in single-page mode stores 150 and
    // SinglePage. Fit page pressed next has its mode change clear the stored zoom, so 150 is
    // written back from savedZoom, and a second fit page returns to 150 instead of to fit width.
    if (savedZoom == ZoomInvalid) {
        win->prevZoomVirtual = zoomBefore;
        win->prevDisplayMode = modeBefore;
    } else {
        win->prevZoomVirtual = savedZoom;
        win->prevDisplayMode = savedMode;
    }
}

void ShowZoomButtonStates(WindowInfo* win) {
    if (!win || !win->dm)
        return;
    if (HWND toolbar = win->hwndToolbar) {
        float zoom = win->dm->ZoomVirtual();
        DisplayMode mode = win->dm->GetDisplayMode();
        auto press = [toolbar](int command, bool pressed) {
            SendMessageW(toolbar, TB_CHECKBUTTON, command, MAKELPARAM(pressed, 0));
        };
        press(CmdActualSize, zoom == ZoomActualSize);
        press(CmdFitWidthContinuous, mode == DisplayMode::Continuous && zoom == ZoomFitWidth);
        press(CmdFitPageSingle, mode == DisplayMode::SinglePage && zoom == ZoomFitPage);
    }
}

void UpdateZoomButtons(WindowInfo* win) {
    if (!win || !win->dm)
        return;
    ShowZoomButtonStates(win);
    win->prevZoomVirtual = ZoomInvalid;
}

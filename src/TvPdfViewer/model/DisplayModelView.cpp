// Changes of how the document is viewed (mode, presentation, zoom, rotation,
// window size) that keep the user's place, and the view positions and
// history that keeping it relies on.
#include <algorithm>

#include "TvPdfViewer/model/DisplayModel.h"
#include "TvPdfViewer/model/ViewerInvariant.h"

namespace {

constexpr char SOURCE_UNIT[] = "TvPdfViewer/DisplayModel";

// A ViewPosition coordinate that the position does not fix.
constexpr double NO_OFFSET = -1.0;

}  // namespace

void DisplayModel::SetDisplayMode(DisplayMode mode) {
    if (!TV_INVARIANT(SOURCE_UNIT, IsKnownDisplayMode(static_cast<int>(mode)) && mode != DisplayMode::Automatic))
        return;
    if (mode == displayMode || !pagesInfo)
        return;
    int p = CurrentPage();
    // Leaving the cover layout the view moves on to the row of p's partner
    // page rather than back to the page before p.
    if ((mode == DisplayMode::Facing || mode == DisplayMode::ContinuousFacing) && ShowsCover() && p < pageCount)
        p++;
    displayMode = mode;
    if (Continuous()) {
        for (int n = 1; n <= pageCount; n++) {
            pagesInfo[n - 1].shown = true;
            pagesInfo[n - 1].visibleRatio = 0;
        }
        Layout(zoomVirtual, rotation);
    }
    ShowPage(p, 0, false, -1);
}

void DisplayModel::SetPresenting(bool on) {
    // Entering twice would save the presentation's own mode and zoom.
    if (on == presenting)
        return;
    presenting = on;
    float zoom;
    if (on) {
        savedDisplayMode = displayMode;
        savedZoomVirtual = zoomVirtual;
        spacing = &PRESENTATION_SPACING;
        SetDisplayMode(DisplayMode::SinglePage);
        zoom = ZoomFitPage;
    } else {
        spacing = &NORMAL_SPACING;
        SetDisplayMode(savedDisplayMode);
        if (!ValidZoomVirtual(savedZoomVirtual))
            savedZoomVirtual = zoomVirtual;
        zoom = savedZoomVirtual;
    }
    SetZoom(zoom, nullptr);
}

void DisplayModel::SetZoom(float zoom, const PointI* fixPoint) {
    if (!ValidZoomVirtual(zoom) || !pagesInfo)
        return;
    ViewPosition pos = SaveViewPosition();
    int fixPage = 0;
    PointD anchor;
    if (fixPoint) {
        fixPage = PageAtPoint(*fixPoint);
        if (ValidPageNo(fixPage))
            anchor = ScreenToPage(*fixPoint, fixPage);
        else
            fixPoint = nullptr;
    }
    // Fitting whole pages shows the page from its top.
    if (zoom == ZoomFitContent || zoom == ZoomFitPage) {
        fixPoint = nullptr;
        pos.x = pos.y = NO_OFFSET;
    }
    Layout(zoom, rotation);
    RestoreViewPosition(pos);
    if (fixPoint) {
        PointI moved = PageToScreen(fixPage, anchor);
        if (moved.x != fixPoint->x)
            MoveScrollX(moved.x - fixPoint->x);
        if (moved.y != fixPoint->y)
            MoveScrollY(moved.y - fixPoint->y, false);
    }
}

void DisplayModel::ScaleZoom(float factor, const PointI* fixPoint) {
    float zoom = scale * 100.0f / dpiRatio * factor;
    SetZoom(std::clamp(zoom, ZoomMin, ZoomMax), fixPoint);
}

void DisplayModel::Rotate(int delta) {
    int newRotation = NormalizeRotation(delta);
    if (!TV_INVARIANT(SOURCE_UNIT, 0 != newRotation) || !pagesInfo || !ValidZoomVirtual(zoomVirtual))
        return;
    int p = CurrentPage();
    Layout(zoomVirtual, NormalizeRotation(newRotation + rotation));
    ShowPage(p, 0, false, -1);
}

void DisplayModel::SetWindowSize(SizeI size) {
    // Before the first layout (zoom still invalid) only the size is kept.
    bool laidOut = pagesInfo && ValidZoomVirtual(zoomVirtual);
    bool loaded = laidOut && ValidPageNo(startPage) && scale > 0;
    ViewPosition pos;
    if (loaded)
        pos = SaveViewPosition();
    windowSize = size;
    if (!laidOut)
        return;
    Layout(zoomVirtual, rotation);
    if (loaded) {
        if (zoomVirtual == ZoomFitContent)
            ShowPage(pos.page, 0, false, -1);
        else
            RestoreViewPosition(pos);
    } else {
        UpdateVisibility();
        RequestVisiblePages();
        callback->DocumentSizeChanged(documentSize);
    }
}

// The first visible page, and the page point at the viewport's top-left
// corner in each screen direction in which that page is cut off.
ViewPosition DisplayModel::SaveViewPosition() const {
    int page = FirstVisiblePage();
    if (!ValidPageNo(page))
        page = CurrentPage();
    ViewPosition pos(page, NO_OFFSET, NO_OFFSET);
    if (!ValidPageNo(page))
        return pos;
    const RectI onScreen = pagesInfo[page - 1].pageOnScreen;
    if (onScreen.x > 0 && onScreen.y > 0)
        return pos;

    RectI visible = onScreen.Intersect(RectI(0, 0, viewportSize.dx, viewportSize.dy));
    pos.page = NearestPage(visible.TL());
    PointD corner = ScreenToPage(visible.TL(), pos.page);
    bool cutLeft = onScreen.x <= 0, cutTop = onScreen.y <= 0;
    // Turned by a quarter, the page's x runs down the screen.
    bool swapped = PageAxesSwapped(pos.page);
    if (swapped ? cutTop : cutLeft)
        pos.x = corner.x;
    if (swapped ? cutLeft : cutTop)
        pos.y = corner.y;
    return pos;
}

void DisplayModel::RestoreViewPosition(const ViewPosition& pos) {
    ShowPage(pos.page, 0, false, -1);
    bool hasX = pos.x != NO_OFFSET, hasY = pos.y != NO_OFFSET;
    if (!ValidPageNo(pos.page) || (!hasX && !hasY))
        return;
    // The page's own edge stands in for an unfixed coordinate; it only
    // decides the screen direction that is then left alone.
    PointI corner = PageToScreen(pos.page, PointD(hasX ? pos.x : 0, hasY ? pos.y : 0));
    bool swapped = PageAxesSwapped(pos.page);
    bool fixesLeft = swapped ? hasY : hasX;
    bool fixesTop = swapped ? hasX : hasY;
    long long scrollX = fixesLeft ? corner.x + scrollOffset.x : -1;
    int scrollY = fixesTop ? corner.y : 0;
    ShowPage(pos.page, scrollY, false, scrollX);
}

void DisplayModel::PushHistory(bool keepForward) {
    if (pagesInfo)
        history.Push(SaveViewPosition(), keepForward);
}

void DisplayModel::StepHistory(int delta) {
    if (!pagesInfo || !history.CanStep(delta))
        return;
    ViewPosition target = history.Step(delta, SaveViewPosition());
    if (delta != 0 && target.page != 0)
        RestoreViewPosition(target);
}

// One open PDF or XPS document as the viewer shows it: its engine, one
// PageInfo per page, the display mode, zoom and rotation, the scroll
// position, and the navigation history.
//
// The model lays the pages out in rows and columns with fixed spacing,
// decides which pages are visible and how much of each, converts between
// viewport pixels, document pixels and page units, and moves the view. It
// never paints: it reports to its DisplayModelCallback.
//
// Only the UI thread changes the model. The render and find threads read its
// geometry without a lock; a stale value costs them one page rendered or
// searched too many or too few, and the UI thread repaints afterwards.
#pragma once
#include <windows.h>

#include <atomic>

#include "TvPdfViewer/model/DisplayMode.h"
#include "TvPdfViewer/model/DisplayModelCallback.h"
#include "TvPdfViewer/model/PageInfo.h"
#include "TvPdfViewer/model/PageSpacing.h"
#include "TvPdfViewer/engine/BaseEngine.h"
#include "TvPdfViewer/model/TextSearch.h"
#include "TvPdfViewer/model/TextSelection.h"
#include "TvPdfViewer/model/ViewHistory.h"
#include "TvPdfViewer/model/ZoomAndRotation.h"
#include "base/BaseUtil.h"

class DisplayModel {
public:
    explicit DisplayModel(DisplayModelCallback* callback);
    // Marks the model closing, has the callback release it (no rendering for
    // it afterwards), then frees the page table and the engine.
    ~DisplayModel();
    DisplayModel(const DisplayModel&) = delete;
    DisplayModel& operator=(const DisplayModel&) = delete;

    // ---- Showing a document, in this order ----

    // Takes the engine over: the model deletes it, also when this fails.
    // engineType: 1 PDF, 2 XPS. False without an engine or without pages.
    bool Load(BaseEngine* engine, int engineType);
    // windowSize: the canvas client size without scroll bars. Resolves
    // Automatic from the engine's layout hint, takes right-to-left from it,
    // and builds the page table. False when there is no document or the
    // table cannot be allocated.
    bool SetInitialView(DisplayMode mode, SizeI windowSize);
    // Then Layout(zoom, 0) and RestoreViewPosition(ViewPosition(1, -1, -1)).

    // Width of a vertical and height of a horizontal scroll bar, which the
    // layout subtracts when it needs them; the system metrics by default.
    void SetScrollbarSize(SizeI size);
    // Stops all further rendering for this model and gives up the page texts
    // being extracted for it (done again by destruction).
    void MarkClosing();

    // ---- State ----

    BaseEngine* Engine() const { return engine; }
    int EngineType() const { return engineType; }
    int PageCount() const { return pageCount; }
    DisplayMode GetDisplayMode() const { return displayMode; }
    // What the user asked for: a percentage or a fit value.
    float ZoomVirtual() const { return zoomVirtual; }
    // What is used: pixels per page unit.
    float Scale() const { return scale; }
    // 0, 90, 180 or 270; -1 before the first layout.
    int Rotation() const { return rotation; }
    // Screen dots per inch over the engine's page units per inch.
    float DpiRatio() const { return dpiRatio; }
    // Document pixel at the viewport's top-left corner.
    PointL ScrollOffset() const { return scrollOffset; }
    // The window size minus the scroll bars the layout needs.
    SizeI ViewportSize() const { return viewportSize; }
    SizeI WindowSize() const { return windowSize; }
    // The laid-out area; never smaller than the viewport.
    SizeL DocumentSize() const { return documentSize; }
    // First page of the shown row in non-continuous modes.
    int StartPage() const { return startPage; }
    bool RightToLeft() const { return rightToLeft; }
    bool Presenting() const { return presenting; }
    bool IsClosing() const { return closing; }
    const PageSpacing& Spacing() const { return *spacing; }
    const ViewHistory& History() const { return history; }
    // The pages' text and character boxes; none before Load.
    TextSelection* GetTextSelection() const { return textSelection; }
    // The search through the pages' text; none before Load.
    TextSearch* GetTextSearch() const { return textSearch; }

    // ---- Pages ----

    bool ValidPageNo(int n) const { return 1 <= n && n <= pageCount && pagesInfo; }
    // None for an invalid page.
    const PageInfo* PageInfoFor(int n) const { return ValidPageNo(n) ? &pagesInfo[n - 1] : nullptr; }
    bool PageShown(int n) const { return ValidPageNo(n) && pagesInfo[n - 1].shown; }
    bool PageVisible(int n) const { return ValidPageNo(n) && pagesInfo[n - 1].visibleRatio > 0; }
    // Whether a page of n's row, the row before or the row after is visible:
    // the render cache keeps and renders only such pages.
    bool PageVisibleNearby(int n) const;
    // Lowest visible page, or -1.
    int FirstVisiblePage() const;
    // Non-continuous: the start page. Continuous: the most visible page (the
    // first of equals); with none visible, the last page when the view lies
    // below page 1, else 1. -1 before the page table exists.
    int CurrentPage() const;
    // The scale at which page n is rendered: the current one for pages being
    // shown, the one the page will get when its row is shown otherwise.
    float PageScale(int n) const;

    // ---- Coordinates: viewport pixels, page units ----

    // Top-left corner of what page n draws, in pixels from the page's own
    // top-left corner at the current scale and rotation; (0, 0) when unknown.
    PointI ContentOrigin(int n) const;
    // First shown page whose on-screen rectangle contains the point (edges
    // included); -1 when none.
    int PageAtPoint(PointI pt) const;
    // PageAtPoint, else the shown page with the nearest centre (ties to the
    // lower page); the start page when no page is shown.
    int NearestPage(PointI pt) const;
    // The viewport pixel of a point in page units: (0, 0) for an invalid page.
    PointI PageToScreen(int n, PointD pt) const;
    RectI PageToScreen(int n, RectD rect) const;
    // A viewport pixel in page units of page n (of the nearest page when n is
    // not valid); the pixel's own convention is the inverse of PageToScreen.
    PointD ScreenToPage(PointI pt, int n) const;
    // New element (the caller's) of the page under the point, or none.
    PageElement* ElementAtPoint(PointI pt) const;
    // Whether the point lies on a character of the page under it. Never
    // waits for the engine: a page whose text is not at hand yet is fetched
    // in the background and counts as without text until then.
    bool PointOverText(PointI pt);
    // New string (release with free()) with the characters of page n that lie
    // at least 30 percent inside `rect` (page units), lines separated by
    // "\r\n"; none when the page has no text.
    // cookie (may be none) lets another thread stop the extraction.
    WCHAR* TextInRect(int n, RectD rect, RenderCookie* cookie = nullptr) const;

    // ---- Layout ----

    // Places every shown page at the zoom and rotation, decides the scroll
    // bars and sizes the document. Changes neither the vertical scroll
    // position nor the visibility (see UpdateVisibility).
    void Layout(float zoomVirtual, int rotation);
    // Non-continuous modes: shows the row that starts at page n.
    void SetStartPage(int n);
    // Visible ratios and on-screen rectangles for the scroll position.
    void UpdateVisibility();
    // Asks for the visible pages, then the pages just after and before them.
    void RequestVisiblePages();

    // ---- Moving the view (offsets and fix points in viewport pixels) ----

    // The engine's page sizes became final (they may have been estimates
    // until then): lays out again with them, keeping the view position.
    // Whether any page changed.
    bool RefreshPageSizes();

    // The canvas client size changed (given without scroll bars).
    void SetWindowSize(SizeI size);
    // Goes to page n (its row), scrollY pixels into it; scrollX -1 keeps the
    // horizontal position. Nothing for an invalid page.
    void ShowPage(int n, int scrollY = 0, bool addHistory = false, long long scrollX = -1);
    void SetDisplayMode(DisplayMode mode);
    // Presentation: single page, fit page, no spacing around the pages;
    // leaving restores the mode and zoom from before.
    void SetPresenting(bool on);
    // Next row; a view straddling two rows first aligns the lower one. The
    // bool results tell whether the view moved.
    bool PageForward();
    // Previous row: scrollY 0 shows its top, -1 its bottom. In continuous
    // modes a page scrolled into goes to its own top first.
    bool PageBack(int scrollY = 0);
    bool FirstPage();
    bool LastPage();
    void SetScrollX(long long x);
    void MoveScrollX(int dx);
    void SetScrollY(long long y);
    // changePage: in non-continuous modes, scrolling on at the top or the
    // bottom of the row moves to the previous or next row.
    void MoveScrollY(int dy, bool changePage);
    // Keeps the page point under fixPoint (none: keeps the view position).
    // Invalid zooms change nothing.
    void SetZoom(float zoomVirtual, const PointI* fixPoint = nullptr);
    // Multiplies the effective zoom, within ZoomMin..ZoomMax.
    void ScaleZoom(float factor, const PointI* fixPoint = nullptr);
    // By a multiple of 90 degrees, clockwise; keeps the current page.
    void Rotate(int delta);
    // Scrolls a search result (page rectangles in page units) fully into
    // view with a 5-pixel margin; whether it scrolled.
    bool RevealRects(int count, const int* pages, const RectI* rects);

    // ---- View positions and history ----

    ViewPosition SaveViewPosition() const;
    void RestoreViewPosition(const ViewPosition& pos);
    void PushHistory(bool keepForward);
    // -1 back, +1 forward.
    void StepHistory(int delta);

private:
    bool BuildPageInfo();
    // The engine's box and rotation of page n into its record (the default
    // paper for a page without a box); whether they changed.
    bool ReadPageSize(int n);

    int Columns() const { return ColumnsFor(displayMode); }
    bool Continuous() const { return displayModeContinuous(displayMode); }
    bool ShowsCover() const { return displayModeShowsCover(displayMode); }
    int RowStart(int n) const { return FirstPageInRow(n, Columns(), ShowsCover()); }
    int RowEnd(int n) const { return LastPageInRow(n, Columns(), ShowsCover(), pageCount); }
    // The page of n's row shown at the left edge.
    int LeftmostPageInRow(int n) const;

    // The content box, fetched from the engine once.
    RectD ContentBox(int n) const;
    // Size of the page box (or content box) at scale 1 and the rotation.
    SizeD PageSizeRotated(int n, bool fitToContent) const;
    // Whether page x runs along screen y at the current rotation.
    bool PageAxesSwapped(int n) const;

    float FitScale(float zoom, int n) const;
    void ApplyZoomVirtual(float zoom);
    struct RowLayout;
    bool PlaceRows(float zoom, RowLayout& layout);
    void PlaceColumns(RowLayout& layout);

    void GoToPage(int n, int scrollY, bool addHistory, long long scrollX, bool toRowBottom);
    // scrollY that shows the bottom of n's row.
    int RowBottomScrollY(int n) const;
    long long MaxScrollX() const;
    long long MaxScrollY() const;
    // After a scroll: visibility, rendering and the callback's updates.
    void ScrollChanged(int pageBefore, bool requestPages, bool documentSizeChanged);

    BaseEngine* engine = nullptr;
    int engineType = 0;
    DisplayModelCallback* callback;
    PageInfo* pagesInfo = nullptr;
    int pageCount = 0;

    PointL scrollOffset;
    SizeI viewportSize;
    SizeI windowSize;
    SizeL documentSize;
    SizeI scrollbarSize;
    DisplayMode displayMode = DisplayMode::Automatic;
    int startPage = -1;
    const PageSpacing* spacing = &NORMAL_SPACING;
    float scale = ZoomInvalid;
    float zoomVirtual = ZoomInvalid;
    int rotation = -1;
    float dpiRatio = 1.0f;
    bool rightToLeft = false;
    bool presenting = false;
    float savedZoomVirtual = ZoomInvalid;
    DisplayMode savedDisplayMode = DisplayMode::Automatic;
    ViewHistory history;
    TextSelection* textSelection = nullptr;
    TextSearch* textSearch = nullptr;
    // Read by the render thread.
    std::atomic<bool> closing{false};
};

// Construction, loading, the page table and the page queries.
#include "TvPdfViewer/model/DisplayModel.h"

#include <new>

#include "TvPdfViewer/model/ViewerInvariant.h"

namespace {

constexpr char SOURCE_UNIT[] = "TvPdfViewer/DisplayModel";

// The paper a page without a usable box is shown on: A4 where the user's
// locale measures in metric, US Letter elsewhere.
SizeD DefaultPaperSizeInches() {
    WCHAR measure[4] = {};
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IMEASURE, measure, 4) > 0 && measure[0] == L'0' &&
        measure[1] == 0)
        return SizeD(8.26771653543307, 11.69291338582677);
    return SizeD(8.5, 11.0);
}

}  // namespace

DisplayModel::DisplayModel(DisplayModelCallback* callback)
    : callback(callback),
      scrollbarSize(GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL)) {}

DisplayModel::~DisplayModel() {
    MarkClosing();
    if (callback)
        callback->ReleaseModel(this);
    delete[] pagesInfo;
    // It may be reading a page's text: it goes before the engine.
    delete textSelection;
    delete textSearch;
    delete engine;
}

void DisplayModel::MarkClosing() {
    closing = true;
    // Text still being extracted for the model gives up.
    if (textSelection)
        textSelection->StopFetching();
    if (textSearch)
        textSearch->StopFetching();
}

bool DisplayModel::Load(BaseEngine* newEngine, int newEngineType) {
    if (!TV_INVARIANT(SOURCE_UNIT, !engine)) {
        delete newEngine;
        return false;
    }
    engine = newEngine;
    if (!engine)
        return false;
    pageCount = engine->PageCount();
    if (!TV_INVARIANT(SOURCE_UNIT, pageCount > 0)) {
        pageCount = 0;
        return false;
    }
    engineType = newEngineType;
    startPage = 1;
    textSelection = new (std::nothrow) TextSelection(engine);
    textSearch = new (std::nothrow) TextSearch(engine);
    double fileDpi = engine->FileDpi();
    dpiRatio = fileDpi > 0 ? static_cast<float>(callback->ScreenDpi() / fileDpi) : 1.0f;
    return true;
}

bool DisplayModel::SetInitialView(DisplayMode mode, SizeI newWindowSize) {
    if (!engine || pageCount <= 0)
        return false;
    if (!TV_INVARIANT(SOURCE_UNIT, IsKnownDisplayMode(static_cast<int>(mode))))
        mode = DisplayMode::Automatic;
    windowSize = newWindowSize;
    startPage = 1;
    int hint = engine->LayoutHint();
    if (mode == DisplayMode::Automatic) {
        switch (hint & ~LayoutRightToLeft) {
            case LayoutFacing:
                mode = DisplayMode::ContinuousFacing;
                break;
            case LayoutBook:
                mode = DisplayMode::ContinuousBookView;
                break;
            default:
                mode = DisplayMode::Continuous;
                break;
        }
    }
    displayMode = savedDisplayMode = mode;
    rightToLeft = (hint & LayoutRightToLeft) != 0;
    return BuildPageInfo();
}

void DisplayModel::SetScrollbarSize(SizeI size) { scrollbarSize = size; }

bool DisplayModel::BuildPageInfo() {
    if (!TV_INVARIANT(SOURCE_UNIT, !pagesInfo))
        return false;
    // The only allocation of the layout: one record per page, zero-filled.
    pagesInfo = new (std::nothrow) PageInfo[pageCount]();
    if (!pagesInfo)
        return false;

    int columns = Columns();
    int first = startPage;
    if (ShowsCover() && startPage == 1 && columns > 1)
        first = 0;
    bool continuous = Continuous();
    for (int n = 1; n <= pageCount; n++) {
        PageInfo& pageInfo = pagesInfo[n - 1];
        ReadPageSize(n);
        pageInfo.shown = continuous || (first <= n && n < first + columns);
        pageInfo.visibleRatio = 0;
    }
    return true;
}

bool DisplayModel::ReadPageSize(int n) {
    PageInfo& pageInfo = pagesInfo[n - 1];
    RectD box = engine->PageBounds(n);
    if (box.IsEmpty()) {
        SizeD paper = DefaultPaperSizeInches();
        double fileDpi = engine->FileDpi();
        box = RectD(0, 0, paper.dx * fileDpi, paper.dy * fileDpi);
    }
    int ownRotation = engine->PageRotation(n);
    int pageRotation = ownRotation % 90 == 0 ? NormalizeRotation(ownRotation) : 0;
    if (box == pageInfo.mediaBox && pageRotation == pageInfo.pageRotation)
        return false;
    pageInfo.mediaBox = box;
    pageInfo.pageRotation = pageRotation;
    pageInfo.contentBox = RectD();
    return true;
}

bool DisplayModel::RefreshPageSizes() {
    if (!pagesInfo)
        return false;
    bool changed = false;
    for (int n = 1; n <= pageCount; n++)
        changed |= ReadPageSize(n);
    if (!changed)
        return false;
    ViewPosition pos = SaveViewPosition();
    Layout(zoomVirtual, rotation);
    RestoreViewPosition(pos);
    return true;
}

bool DisplayModel::PageVisibleNearby(int n) const {
    int columns = Columns();
    int first = RowStart(n);
    for (int p = first - columns; p < first + 2 * columns; p++) {
        if (PageVisible(p))
            return true;
    }
    return false;
}

int DisplayModel::FirstVisiblePage() const {
    for (int n = 1; n <= pageCount && pagesInfo; n++) {
        if (pagesInfo[n - 1].visibleRatio > 0)
            return n;
    }
    return -1;
}

int DisplayModel::CurrentPage() const {
    if (!pagesInfo)
        return -1;
    if (!Continuous())
        return startPage;
    int mostVisible = 0;
    float largestRatio = 0;
    for (int n = 1; n <= pageCount; n++) {
        if (pagesInfo[n - 1].visibleRatio > largestRatio) {
            mostVisible = n;
            largestRatio = pagesInfo[n - 1].visibleRatio;
        }
    }
    if (mostVisible > 0)
        return mostVisible;
    const RectL& first = pagesInfo[0].pos;
    return scrollOffset.y > first.y + first.dy ? pageCount : 1;
}

int DisplayModel::LeftmostPageInRow(int n) const {
    // Right to left, a row starts at its right edge.
    if (rightToLeft && Columns() > 1)
        return RowEnd(n);
    return RowStart(n);
}

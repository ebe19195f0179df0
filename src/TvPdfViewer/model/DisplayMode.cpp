#include "TvPdfViewer/model/DisplayMode.h"

#include <algorithm>

bool IsKnownDisplayMode(int value) {
    return value >= static_cast<int>(DisplayMode::Automatic) &&
           value <= static_cast<int>(DisplayMode::ContinuousBookView);
}

bool displayModeContinuous(DisplayMode mode) {
    return mode == DisplayMode::Continuous || mode == DisplayMode::ContinuousFacing ||
           mode == DisplayMode::ContinuousBookView;
}

bool displayModeSingle(DisplayMode mode) {
    return mode == DisplayMode::SinglePage || mode == DisplayMode::Continuous;
}

bool displayModeShowsCover(DisplayMode mode) {
    return mode == DisplayMode::BookView || mode == DisplayMode::ContinuousBookView;
}

int ColumnsFor(DisplayMode mode) { return displayModeSingle(mode) ? 1 : 2; }

int FirstPageInRow(int n, int columns, bool showsCover) {
    bool cover = showsCover && columns > 1;
    if (cover)
        n++;
    // Floored modulo, so that page numbers before the first page fall into a
    // row that starts before page 1 instead of wrapping onto the first row.
    int inRow = (n - 1) % columns;
    if (inRow < 0)
        inRow += columns;
    int first = n - inRow;
    if (cover && first > 1)
        first--;
    return first;
}

int LastPageInRow(int n, int columns, bool showsCover, int pageCount) {
    int last = FirstPageInRow(n, columns, showsCover) + columns - 1;
    if (showsCover && n < columns)
        last--;
    return std::min(last, pageCount);
}

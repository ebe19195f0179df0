// How pages are arranged: the display modes and the rows they form.
#pragma once

// Stored as an int by the viewer; Automatic is resolved from the engine's
// layout hint when a document is shown.
enum class DisplayMode : int {
    Automatic = 0,
    SinglePage = 1,          // one page at a time
    Facing = 2,              // two pages side by side, one row at a time
    BookView = 3,            // as Facing, the first page alone on the right
    Continuous = 4,          // all pages, one below the other
    ContinuousFacing = 5,    // all pages, two per row
    ContinuousBookView = 6,  // all pages, two per row, the first alone
};

// Whether `value` names one of the modes above.
bool IsKnownDisplayMode(int value);

// All pages are laid out one row after another (otherwise only the row of
// the current page is).
bool displayModeContinuous(DisplayMode mode);
// One page per row.
bool displayModeSingle(DisplayMode mode);
// Page 1 stands alone in the right-hand column so that 2 and 3, 4 and 5, ...
// face each other.
bool displayModeShowsCover(DisplayMode mode);
int ColumnsFor(DisplayMode mode);

// First and last page of the row that holds page n. With the cover shown the
// rows are {1}, {2, 3}, {4, 5}, ...; without it {1, 2}, {3, 4}, ... Page
// numbers before the first page give a result below 1 (no such row).
int FirstPageInRow(int n, int columns, bool showsCover);
int LastPageInRow(int n, int columns, bool showsCover, int pageCount);

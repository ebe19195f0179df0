// Pixel spacing around and between the laid-out pages.
#pragma once

struct PageSpacing {
    int top;       // above the first row
    int left;      // left of the first column
    int bottom;    // below the last row
    int right;     // right of the last column
    int betweenX;  // between the two columns
    int betweenY;  // between rows
};

inline constexpr PageSpacing NORMAL_SPACING = {2, 4, 2, 4, 4, 4};
// Pages reach the screen's edges in presentation mode.
inline constexpr PageSpacing PRESENTATION_SPACING = {0, 0, 0, 0, 4, 4};

// A place in a document, independent of zoom, rotation and layout.
#pragma once

struct ViewPosition {
    // 0: no position.
    int page = 0;
    // A point of that page in page units that goes to the viewport's top-left
    // corner; -1.0 for no offset in that direction (the page's own edge).
    double x = 0.0;
    double y = 0.0;

    ViewPosition() = default;
    ViewPosition(int page, double x, double y) : page(page), x(x), y(y) {}

    bool operator==(const ViewPosition& o) const { return page == o.page && x == o.x && y == o.y; }
    bool operator!=(const ViewPosition& o) const { return !(*this == o); }
};

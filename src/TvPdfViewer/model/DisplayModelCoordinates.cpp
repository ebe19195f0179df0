// Conversions between viewport pixels and page units, and what lies under a
// point of the viewport.
#include <cmath>
#include <limits>

#include "TvPdfViewer/model/DisplayModel.h"

PointI DisplayModel::ContentOrigin(int n) const {
    if (!ValidPageNo(n))
        return PointI();
    RectD content = engine->TransformRect(ContentBox(n), n, scale, rotation);
    if (content.IsEmpty())
        return PointI();
    return PointI(geom::RoundToInt(content.x), geom::RoundToInt(content.y));
}

int DisplayModel::PageAtPoint(PointI pt) const {
    if (!pagesInfo || scale <= 0)
        return -1;
    for (int n = 1; n <= pageCount; n++) {
        const PageInfo& pageInfo = pagesInfo[n - 1];
        if (pageInfo.shown && pageInfo.pageOnScreen.Contains(pt))
            return n;
    }
    return -1;
}

int DisplayModel::NearestPage(PointI pt) const {
    if (!pagesInfo || scale <= 0)
        return startPage;
    int n = PageAtPoint(pt);
    if (ValidPageNo(n))
        return n;
    int nearest = startPage;
    double nearestDistance = std::numeric_limits<double>::infinity();
    for (int p = 1; p <= pageCount; p++) {
        const PageInfo& pageInfo = pagesInfo[p - 1];
        if (!pageInfo.shown)
            continue;
        const RectI& r = pageInfo.pageOnScreen;
        double distance = std::hypot(r.x + r.dx / 2.0 - pt.x, r.y + r.dy / 2.0 - pt.y);
        if (distance < nearestDistance) {
            nearest = p;
            nearestDistance = distance;
        }
    }
    return nearest;
}

// Pixel x covers [x - 1, x): a page point goes to the pixel it falls in, and
// ScreenToPage takes the middle of a pixel, so that pixel -> page -> pixel
// returns the same pixel.
PointI DisplayModel::PageToScreen(int n, PointD pt) const {
    if (!ValidPageNo(n))
        return PointI();
    PointD p = engine->TransformPoint(pt, n, scale, rotation);
    const RectI& onScreen = pagesInfo[n - 1].pageOnScreen;
    return PointI(geom::ToIntClamped(std::floor(p.x + onScreen.x + 0.5 + 0.5)),
                  geom::ToIntClamped(std::floor(p.y + onScreen.y + 0.5 + 0.5)));
}

RectI DisplayModel::PageToScreen(int n, RectD rect) const {
    PointI topLeft = PageToScreen(n, rect.TL());
    PointI bottomRight = PageToScreen(n, PointD(rect.x + rect.dx, rect.y + rect.dy));
    return RectI::FromCorners(topLeft, bottomRight);
}

PointD DisplayModel::ScreenToPage(PointI pt, int n) const {
    if (!ValidPageNo(n))
        n = NearestPage(pt);
    if (!ValidPageNo(n))
        return PointD();
    const RectI& onScreen = pagesInfo[n - 1].pageOnScreen;
    PointD inPage(pt.x - 0.5 - onScreen.x, pt.y - 0.5 - onScreen.y);
    return engine->TransformPoint(inPage, n, scale, rotation, true);
}

PageElement* DisplayModel::ElementAtPoint(PointI pt) const {
    int n = PageAtPoint(pt);
    if (!ValidPageNo(n))
        return nullptr;
    return engine->ElementAt(n, ScreenToPage(pt, n));
}

/*
 * Answers geometry and text queries from a list of page descriptions, with no document behind
 * them. Page numbers are 1-based and index the list unchecked, so callers must pass existing
 * pages. Rectangles are mapped through the point transform, and text requests are logged under a
 * lock because they may come from several threads.
 */
#include "FakeEngine.h"

#include <cstdlib>
#include <cstring>

FakePage Page(double width, double height, int rotation) {
    FakePage page;
    page.box = RectD(0, 0, width, height);
    page.rotation = rotation;
    return page;
}

RectD FakeEngine::PageContentBounds(int pageNo, RenderPurpose, RenderCookie*) {
    // Nothing is cached here, so the count reveals whether the caller keeps a box once measured.
    contentBoundsCalls++;
    const FakePage& page = pages[pageNo - 1];
    return page.content.IsEmpty() ? page.box : page.content;
}

// As the PDF engine does it: the page box's top-left corner (after the
// page's and the view's rotation together) moves to the origin, y is
// flipped, then the page is turned clockwise.
PointD FakeEngine::TransformPoint(PointD pt, int pageNo, float zoom, int rotation, bool inverse) {
    const RectD& box = pages[pageNo - 1].box;
    // Adding 360 before the second modulo brings negative turns into range: -90 becomes 270.
    int total = ((rotation + pages[pageNo - 1].rotation) % 360 + 360) % 360;
    double x0 = box.x, y0 = box.y, x1 = box.x + box.dx, y1 = box.y + box.dy;
    // The origin is the box corner that ends up top-left after the turn. For a 200 x 300 box at 90
    // that is (0, 0), and (0, 300) maps to (300, 0) at zoom 1.
    double originX = total == 0 || total == 90 ? x0 : x1;
    double originY = total == 90 || total == 180 ? y0 : y1;
    if (!inverse) {
        double sx = (pt.x - originX) * zoom, sy = -(pt.y - originY) * zoom;
        switch (total) {
            case 90:
                return PointD(-sy, sx);
            case 180:
                return PointD(-sx, -sy);
            case 270:
                return PointD(sy, -sx);
            default:
                return PointD(sx, sy);
        }
    }
    double sx, sy;
    // The inverse undoes the steps backwards: turn first, then zoom and flip, then origin.
    switch (total) {
        case 90:
            sx = pt.y, sy = -pt.x;
            break;
        case 180:
            sx = -pt.x, sy = -pt.y;
            break;
        case 270:
            sx = -pt.y, sy = pt.x;
            break;
        default:
            sx = pt.x, sy = pt.y;
            break;
    }
    return PointD(sx / zoom + originX, -sy / zoom + originY);
}

RectD FakeEngine::TransformRect(RectD rect, int pageNo, float zoom, int rotation, bool inverse) {
    PointD a = TransformPoint(rect.TL(), pageNo, zoom, rotation, inverse);
    PointD b = TransformPoint(PointD(rect.x + rect.dx, rect.y + rect.dy), pageNo, zoom, rotation, inverse);
    // Flip and turn change which corner has the smaller coordinates, so both mapped corners are
    // needed.
    return RectD::FromCorners(a, b);
}

std::vector<int> FakeEngine::TextPagesAsked() {
    std::lock_guard<std::mutex> guard(textLock);
    return textPagesAsked;
}

WCHAR* FakeEngine::PageText(int pageNo, const WCHAR*, RectI** coordsOut, RenderPurpose, RenderCookie*) {
    {
        std::lock_guard<std::mutex> guard(textLock);
        // Logged before the text is looked at, so pages without text appear too.
        textPagesAsked.push_back(pageNo);
    }
    const FakePage& page = pages[pageNo - 1];
    if (page.text.empty())
        return nullptr;
    size_t len = page.text.size();
    WCHAR* text = static_cast<WCHAR*>(malloc((len + 1) * sizeof(WCHAR)));
    memcpy(text, page.text.c_str(), (len + 1) * sizeof(WCHAR));
    if (coordsOut) {
        *coordsOut = static_cast<RectI*>(calloc(len, sizeof(RectI)));
        // Characters without a box keep the zeroed one from calloc.
        for (size_t i = 0; i < len && i < page.charBoxes.size(); i++)
            (*coordsOut)[i] = page.charBoxes[i];
    }
    return text;
}

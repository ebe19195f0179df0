// The text of a page region.
#include <cstdlib>
#include <cwchar>

#include "TvPdfViewer/model/DisplayModel.h"

namespace {

// A character belongs to the region when at least this share of its box lies
// inside it.
constexpr double MIN_COVERED_SHARE = 0.3;

// Divides the overlap by the box's whole area: a 10 by 10 box with 4 columns inside gives 0.4 and
// counts, with 2 columns 0.2 and does not.
bool MostlyInside(const RectI& box, const RectI& region) {
    RectI covered = box.Intersect(region);
    if (covered.IsEmpty())
        return false;
    double coveredArea = static_cast<double>(covered.dx) * covered.dy;
    return coveredArea / (static_cast<double>(box.dx) * box.dy) >= MIN_COVERED_SHARE;
}

}  // namespace

bool DisplayModel::PointOverText(PointI pt) {
    int n = PageAtPoint(pt);
    // Until RequestPage succeeds for the page, the point counts as not over text.
    if (!ValidPageNo(n) || !textSelection || !textSelection->RequestPage(n))
        return false;
    PointD p = ScreenToPage(pt, n);
    return textSelection->PointOnGlyph(n, p.x, p.y);
}

// The caller releases the result with free. It is an empty string when no character qualifies, and
// null when the page or its text is unavailable.
WCHAR* DisplayModel::TextInRect(int n, RectD rect, RenderCookie* cookie) const {
    if (!ValidPageNo(n))
        return nullptr;
    RectI* boxes = nullptr;
    WCHAR* text = engine->PageText(n, L"\r\n", &boxes, RenderPurpose::View, cookie);
    if (!text) {
        free(boxes);
        return nullptr;
    }
    RectI region = rect.Enclosing();
    size_t len = wcslen(text);
    // Each character is copied at most once, so len plus the terminator suffices.
    WCHAR* result = static_cast<WCHAR*>(malloc((len + 1) * sizeof(WCHAR)));
    if (result) {
        size_t resultLen = 0;
        for (size_t i = 0; i < len; i++) {
            WCHAR c = text[i];
            // Of two successive \r\n pairs after a character, the first is copied whole and the
            // second dropped.
            if (c == L'\r' || c == L'\n') {
                // No leading line break and no empty lines.
                if (resultLen > 0 && result[resultLen - 1] != L'\n')
                    result[resultLen++] = c;
            } else if (boxes && MostlyInside(boxes[i], region)) {
                result[resultLen++] = c;
            }
        }
        result[resultLen] = 0;
    }
    free(text);
    free(boxes);
    return result;
}

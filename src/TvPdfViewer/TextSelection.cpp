/*
 * Keeps one slot per page with the engine's text, a box per character, the length and a load
 * state, and answers mouse questions from it. LoadPage fills a slot in place, while RequestPage
 * hands the work to one helper thread and reports false until a later call finds the page loaded.
 * Both end in FetchPage, whose release store of Loaded lets PageLoaded vouch for the other arrays.
 * ClosestGlyph and PointOnGlyph load the page first, so they can wait for the engine.
 */
#include "TvPdfViewer/TextSelection.h"

#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <new>

namespace {

// Characters with x and dx both 0 have no place on the page and never count as nearest.
bool HasBox(const RectI& box) { return box.x != 0 || box.dx != 0; }

}  // namespace

TextSelection::TextSelection(BaseEngine* engine) : engine(engine) {
    int count = engine ? engine->PageCount() : 0;
    pageTexts = new (std::nothrow) WCHAR*[count > 0 ? count : 1]();
    glyphBoxes = new (std::nothrow) RectI*[count > 0 ? count : 1]();
    lens = new (std::nothrow) int[count > 0 ? count : 1]();
    state = new (std::nothrow) std::atomic<int>[count > 0 ? count : 1]();
    // If one allocation fails, pageCount stays 0, so ValidPage refuses each page number and no
    // array is indexed.
    if (pageTexts && glyphBoxes && lens && state)
        pageCount = count;
}

TextSelection::~TextSelection() {
    JoinHelper();
    for (int i = 0; i < pageCount; i++) {
        free(pageTexts[i]);
        free(glyphBoxes[i]);
    }
    delete[] pageTexts;
    delete[] glyphBoxes;
    delete[] lens;
    delete[] state;
}

void TextSelection::JoinHelper() {
    if (helper.joinable())
        helper.join();
}

void TextSelection::FetchPage(int pageNo) {
    RectI* boxes = nullptr;
    WCHAR* text = engine->PageText(pageNo, L"\n", &boxes, RenderPurpose::View);
    if (!text) {
        // A page whose text cannot be read is a page without text.
        free(boxes);
        boxes = nullptr;
        text = static_cast<WCHAR*>(calloc(1, sizeof(WCHAR)));
    }
    pageTexts[pageNo - 1] = text;
    glyphBoxes[pageNo - 1] = boxes;
    lens[pageNo - 1] = text ? static_cast<int>(wcslen(text)) : 0;
    // Must stay last: a reader that sees Loaded reads the three values above without a lock.
    state[pageNo - 1].store(Loaded, std::memory_order_release);
}

bool TextSelection::PageLoaded(int pageNo) const {
    return ValidPage(pageNo) && state[pageNo - 1].load(std::memory_order_acquire) == Loaded;
}

void TextSelection::LoadPage(int pageNo) {
    if (!ValidPage(pageNo) || PageLoaded(pageNo))
        return;
    // Only the helper can be at work here, since a fetch on this thread ends before LoadPage
    // returns.
    if (state[pageNo - 1].load(std::memory_order_acquire) == Loading) {
        JoinHelper();
        return;
    }
    state[pageNo - 1].store(Loading, std::memory_order_relaxed);
    FetchPage(pageNo);
}

bool TextSelection::RequestPage(int pageNo) {
    if (!ValidPage(pageNo))
        return false;
    if (PageLoaded(pageNo))
        return true;
    if (state[pageNo - 1].load(std::memory_order_acquire) == Loading)
        return false;
    // One fetch at a time; a page asked for meanwhile is asked again by the
    // next mouse move.
    if (helperPage.load(std::memory_order_acquire) != 0)
        return false;
    // The previous thread has finished its fetch but is still joinable, and assigning to a
    // joinable std::thread ends the program.
    JoinHelper();
    state[pageNo - 1].store(Loading, std::memory_order_relaxed);
    helperPage.store(pageNo, std::memory_order_relaxed);
    try {
        helper = std::thread([this, pageNo] {
            FetchPage(pageNo);
            helperPage.store(0, std::memory_order_release);
        });
    } catch (...) {
        // No thread could be started, so the page is fetched here and the caller waits.
        helperPage.store(0, std::memory_order_relaxed);
        FetchPage(pageNo);
        return true;
    }
    return false;
}

int TextSelection::ClosestGlyph(int pageNo, double x, double y) {
    LoadPage(pageNo);
    if (!PageLoaded(pageNo) || lens[pageNo - 1] == 0 || !glyphBoxes[pageNo - 1])
        return 0;
    const RectI* boxes = glyphBoxes[pageNo - 1];
    int len = lens[pageNo - 1];
    int best = -1;
    double bestDistance = 0;
    for (int i = 0; i < len; i++) {
        if (!HasBox(boxes[i]))
            continue;
        double dx = x - (boxes[i].x + boxes[i].dx * 0.5);
        double dy = y - (boxes[i].y + boxes[i].dy * 0.5);
        double distance = std::sqrt(dx * dx + dy * dy);
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    if (best < 0)
        return 0;
    // The position after the glyph when the point lies right of its middle
    // (as the page is shown unrotated).
    RectD box = engine->TransformRect(boxes[best].Convert<double>(), pageNo, 1.0f, 0);
    PointD pt = engine->TransformPoint(PointD(x, y), pageNo, 1.0f, 0);
    // With x 100 and dx 10 the middle is 105: 107 gives best + 1, while 105 itself gives best.
    return box.x + box.dx * 0.5 < pt.x ? best + 1 : best;
}

bool TextSelection::PointOnGlyph(int pageNo, double x, double y) {
    int g = ClosestGlyph(pageNo, x, y);
    if (!PageLoaded(pageNo) || !glyphBoxes[pageNo - 1])
        return false;
    PointI p(static_cast<int>(std::floor(x + 0.5)), static_cast<int>(std::floor(y + 0.5)));
    const RectI* boxes = glyphBoxes[pageNo - 1];
    // A point in a glyph's right half yields the position after it, so the glyph before is tried
    // too. Testing for the end first keeps the index in range, and g may become -1.
    if (g == lens[pageNo - 1] || !boxes[g].Contains(p))
        g--;
    return g >= 0 && boxes[g].Contains(p);
}

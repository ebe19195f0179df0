/*
 * Stands in for a document engine by filling each bitmap with one colour computed from page and
 * zoom. A render logs its call, waits at the gate, then fails, reports lack of memory or returns a
 * bitmap. The call log, the completed pages and the bitmap handles are shared between the
 * rendering and the asking threads, so a mutex guards them; it is not held during the wait, so the
 * counts can be read while a render is held.
 */
#include "RenderFakeEngine.h"

#include <algorithm>

COLORREF FakePageColour(int pageNo, float zoom) {
    // Rounds the zoom to whole percent. Page 1 at zoom 1.0 gives RGB(57, 120, 90); at 0.5 the
    // green becomes 70.
    int z = static_cast<int>(zoom * 100 + 0.5f);
    return RGB((pageNo * 37) % 200 + 20, (z * 53) % 200 + 20, 90);
}

// The event is manual-reset and starts signalled, so renders pass until it is reset, and setting
// it releases every waiting one.
RenderFakeEngine::RenderFakeEngine(std::vector<FakePage> pages)
    : FakeEngine(std::move(pages), 72.0f), gate(CreateEventW(nullptr, TRUE, TRUE, nullptr)) {}

RenderFakeEngine::~RenderFakeEngine() { CloseHandle(gate); }

void RenderFakeEngine::CompletePage(int pageNo, RenderCookie*) {
    std::lock_guard<std::mutex> lock(mutex);
    completed.push_back(pageNo);
}

std::vector<int> RenderFakeEngine::CompletedPages() {
    std::lock_guard<std::mutex> lock(mutex);
    return completed;
}

PageBitmap* RenderFakeEngine::RenderPageBitmap(int pageNo, float zoom, int rotation, RectD* pageRect, RenderPurpose,
                                               RenderCookie* cookie) {
    RectD area = pageRect ? *pageRect : PageBounds(pageNo);
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Logged before the wait, so a test can tell from the call count that a render has reached
        // the gate.
        calls.push_back(RenderCall{pageNo, zoom, rotation, area});
    }
    // Like a real engine, a held render looks at its cookie now and then.
    while (WaitForSingleObject(gate, 1) == WAIT_TIMEOUT) {
        // The cookie is looked at only after a wait of 1 ms times out; with the gate open, an
        // aborted render still runs to its end.
        if (cookie && cookie->abort) {
            aborted++;
            return nullptr;
        }
    }
    if (failingPages.count(pageNo))
        return nullptr;
    RectI pixels = TransformRect(area, pageNo, zoom, rotation, false).Enclosing();
    if (pixels.IsEmpty())
        return nullptr;
    // The cast keeps the product from overflowing int. With a limit of 250000, 500 x 500 pixels
    // still fit and 500 x 501 do not; the result then has a size but no handle, unlike the null of
    // a failed page.
    if (memoryLimitPixels > 0 && static_cast<long long>(pixels.dx) * pixels.dy > memoryLimitPixels)
        return new PageBitmap(nullptr, pixels.GetSize());

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = pixels.dx;
    info.bmiHeader.biHeight = -pixels.dy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return nullptr;
    COLORREF colour = FakePageColour(pageNo, zoom);
    // Swaps red and blue from COLORREF order into the bitmap's order: RGB(57, 120, 90) becomes
    // 0x0039785A.
    DWORD pixel = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    std::fill_n(static_cast<DWORD*>(bits), static_cast<size_t>(pixels.dx) * pixels.dy, pixel);
    {
        std::lock_guard<std::mutex> lock(mutex);
        made.push_back(bitmap);
    }
    return new PageBitmap(bitmap, pixels.GetSize());
}

int RenderFakeEngine::CallCount() {
    std::lock_guard<std::mutex> lock(mutex);
    return static_cast<int>(calls.size());
}

std::vector<RenderCall> RenderFakeEngine::Calls() {
    std::lock_guard<std::mutex> lock(mutex);
    return calls;
}

int RenderFakeEngine::LiveBitmaps() {
    std::lock_guard<std::mutex> lock(mutex);
    // A deleted bitmap's handle is no object any more (a handle value taken
    // over by a later bitmap of this engine is counted once).
    made.erase(std::remove_if(made.begin(), made.end(),
                              [](HBITMAP h) { return GetObjectType(h) != OBJ_BITMAP; }),
               made.end());
    // unique removes only neighbouring duplicates, so equal handles must be sorted together first.
    std::sort(made.begin(), made.end());
    made.erase(std::unique(made.begin(), made.end()), made.end());
    return static_cast<int>(made.size());
}

// The cache of recorded page drawings.
#include <gtest/gtest.h>

#include <memory>

#include "EngineTestUtil.h"
#include "TestDocuments.h"
#include "TvPdfViewer/engine/EngineLock.h"
#include "TvPdfViewer/engine/PdfEngineImpl.h"

namespace {

// A page is recorded by its second view (another tile or zoom).
void ViewTwice(BaseEngine* engine, int pageNo) {
    delete engine->RenderPageBitmap(pageNo, 0.2f, 0);
    delete engine->RenderPageBitmap(pageNo, 0.25f, 0);
}

TEST(RunCache, KeepsTheEightMostRecentlyRenderedPages) {
    auto engine = LoadPdf(NumberedPagesPdf(10));
    ASSERT_TRUE(engine);
    auto* impl = static_cast<CPdfEngine*>(engine.get());
    for (int p = 1; p <= 9; p++)
        ViewTwice(engine.get(), p);
    EXPECT_FALSE(impl->HasPageRun(1));
    for (int p = 2; p <= 9; p++)
        EXPECT_TRUE(impl->HasPageRun(p)) << p;
    // Using page 2 again makes page 3 the next to go.
    delete engine->RenderPageBitmap(2, 0.2f, 0);
    ViewTwice(engine.get(), 10);
    EXPECT_TRUE(impl->HasPageRun(2));
    EXPECT_FALSE(impl->HasPageRun(3));
    // Printing and exporting never record.
    delete engine->RenderPageBitmap(1, 0.2f, 0, nullptr, RenderPurpose::Print);
    delete engine->RenderPageBitmap(1, 0.2f, 0, nullptr, RenderPurpose::Export);
    EXPECT_FALSE(impl->HasPageRun(1));
}

// The first view draws straight into the bitmap; the second records and
// replays. Both give the same pixels, and so does a completed page.
TEST(RunCache, FirstViewDrawsDirectlyAndLaterViewsReplayTheSamePixels) {
    std::string pdf = DrawingPdf();
    auto engine = LoadPdf(pdf);
    ASSERT_TRUE(engine);
    auto* impl = static_cast<CPdfEngine*>(engine.get());
    for (int p = 1; p <= engine->PageCount(); p++) {
        SCOPED_TRACE(p);
        Image first = RenderWithEngine(engine.get(), p, 1.25f, 90);
        EXPECT_FALSE(impl->HasPageRun(p));
        Image second = RenderWithEngine(engine.get(), p, 1.25f, 90);
        EXPECT_TRUE(impl->HasPageRun(p));
        Image third = RenderWithEngine(engine.get(), p, 1.25f, 90);
        EXPECT_EQ(0, CompareImages(first, second, 0).maxDiff);
        EXPECT_EQ(0, CompareImages(first, third, 0).maxDiff);
    }
    auto other = LoadPdf(pdf);
    ASSERT_TRUE(other);
    other->CompletePage(2);  // a page never shown: nothing to complete
    EXPECT_FALSE(static_cast<CPdfEngine*>(other.get())->HasPageRun(2));
    ASSERT_TRUE(other->PreloadPage(2));
    other->CompletePage(2);
    EXPECT_TRUE(static_cast<CPdfEngine*>(other.get())->HasPageRun(2));
    EXPECT_EQ(0, CompareImages(RenderWithEngine(other.get(), 2, 1.25f, 90), RenderWithEngine(engine.get(), 2, 1.25f, 90), 0)
                     .maxDiff);
}

// Closing an engine frees every recording it holds (each release moves the
// later cache entries down, so a walk over the slots skipped every second).
TEST(RunCache, ClosingTheEngineFreesEveryRecording) {
    int before = CPdfEngine::LiveRecordings();
    {
        auto engine = LoadPdf(NumberedPagesPdf(10));
        ASSERT_TRUE(engine);
        for (int p = 1; p <= 8; p++)
            ViewTwice(engine.get(), p);
        EXPECT_EQ(before + 8, CPdfEngine::LiveRecordings());
    }
    EXPECT_EQ(before, CPdfEngine::LiveRecordings());
}

// A render whose cookie is aborted yields nothing, whether it would draw the
// page straight away or replay its recording.
TEST(RunCache, AbortedCookieStopsTheRender) {
    auto engine = LoadPdf(DrawingPdf());
    ASSERT_TRUE(engine);
    RenderCookie cookie;
    cookie.abort = 1;
    EXPECT_EQ(nullptr, engine->RenderPageBitmap(1, 1.0f, 0, nullptr, RenderPurpose::View, &cookie));
    ViewTwice(engine.get(), 1);
    ASSERT_TRUE(static_cast<CPdfEngine*>(engine.get())->HasPageRun(1));
    EXPECT_EQ(nullptr, engine->RenderPageBitmap(1, 1.0f, 0, nullptr, RenderPurpose::View, &cookie));
    RenderCookie running;
    std::unique_ptr<PageBitmap> bitmap(engine->RenderPageBitmap(1, 1.0f, 0, nullptr, RenderPurpose::View, &running));
    EXPECT_TRUE(bitmap && bitmap->bitmap);
}

// A recording pushed out of the cache while a thread still replays it stays
// valid until that thread lets it go.
TEST(RunCache, EvictedRecordingStaysUsableForItsHolder) {
    auto engine = LoadPdf(NumberedPagesPdf(10));
    ASSERT_TRUE(engine);
    auto* impl = static_cast<CPdfEngine*>(engine.get());
    // View page 1 twice (which records it), then hold its recording.
    ViewTwice(engine.get(), 1);
    PdfPageRun* held = impl->GetPageRun(1, true);
    ASSERT_TRUE(held);
    EXPECT_EQ(2, held->refs);
    for (int p = 2; p <= 10; p++)
        ViewTwice(engine.get(), p);
    EXPECT_FALSE(impl->HasPageRun(1));
    EXPECT_EQ(1, held->refs);
    fz_rect bounds = fz_empty_rect;
    {
        ScopedLock lock(&impl->docLock);
        fz_device* dev = fz_new_bbox_device(impl->ctx, &bounds);
        fz_run_display_list(impl->ctx, held->list, dev, fz_identity, fz_infinite_rect, nullptr);
        fz_close_device(impl->ctx, dev);
        fz_drop_device(impl->ctx, dev);
    }
    EXPECT_FALSE(fz_is_empty_rect(bounds));
    impl->ReleasePageRun(held);
}

}  // namespace

// The cache of recorded page drawings.
#include <gtest/gtest.h>

#include "EngineTestUtil.h"
#include "TestDocuments.h"
#include "TvPdfViewer/PdfEngine/EngineLock.h"
#include "TvPdfViewer/PdfEngine/PdfEngineImpl.h"

namespace {

TEST(RunCache, KeepsTheEightMostRecentlyRenderedPages) {
    auto engine = LoadPdf(NumberedPagesPdf(10));
    ASSERT_TRUE(engine);
    auto* impl = static_cast<CPdfEngine*>(engine.get());
    for (int p = 1; p <= 9; p++)
        delete engine->RenderPageBitmap(p, 0.2f, 0);
    EXPECT_FALSE(impl->HasPageRun(1));
    for (int p = 2; p <= 9; p++)
        EXPECT_TRUE(impl->HasPageRun(p)) << p;
    // Using page 2 again makes page 3 the next to go.
    delete engine->RenderPageBitmap(2, 0.2f, 0);
    delete engine->RenderPageBitmap(10, 0.2f, 0);
    EXPECT_TRUE(impl->HasPageRun(2));
    EXPECT_FALSE(impl->HasPageRun(3));
    // Printing and exporting never record.
    delete engine->RenderPageBitmap(1, 0.2f, 0, nullptr, RenderPurpose::Print);
    EXPECT_FALSE(impl->HasPageRun(1));
}

// A recording pushed out of the cache while a thread still replays it stays
// valid until that thread lets it go.
TEST(RunCache, EvictedRecordingStaysUsableForItsHolder) {
    auto engine = LoadPdf(NumberedPagesPdf(10));
    ASSERT_TRUE(engine);
    auto* impl = static_cast<CPdfEngine*>(engine.get());
    // Render page 1 (which records it), then hold its recording.
    delete engine->RenderPageBitmap(1, 0.2f, 0);
    PdfPageRun* held = impl->GetPageRun(nullptr, impl->LoadPage(1, true), true);
    ASSERT_TRUE(held);
    EXPECT_EQ(2, held->refs);
    for (int p = 2; p <= 10; p++)
        delete engine->RenderPageBitmap(p, 0.2f, 0);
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

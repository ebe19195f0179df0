// Rendering compared with MuPDF's own rendering of the same page.
#include <gtest/gtest.h>

#include <string>

#include "EngineTestUtil.h"
#include "PdfBuilder.h"
#include "TvPdfViewer/engine/DibPool.h"
#include "TvPdfViewer/engine/PageDib.h"
#include "TestDocuments.h"

namespace {

struct RenderCase {
    int page;
    float zoom;
    int rotation;
};

std::string CaseName(const char* prefix, const RenderCase& c) {
    return std::string(prefix) + "_p" + std::to_string(c.page) + "_z" + std::to_string(int(c.zoom * 100)) + "_r" +
           std::to_string(c.rotation);
}

// Through a pixmap the engine uses MuPDF's rasteriser with the same
// transform: apart from rounding in the last bit of a matrix, the pixels must
// be MuPDF's.
TEST(RenderPixmap, MatchesMuPdfOnEveryDrawingOperation) {
    std::string pdf = DrawingPdf();
    auto engine = LoadPdf(pdf);
    ASSERT_TRUE(engine);
    ASSERT_EQ(4, engine->PageCount());
    const RenderCase cases[] = {{1, 1.0f, 0},  {1, 1.5f, 90}, {2, 1.0f, 0},   {2, 0.5f, 180},
                                {3, 1.0f, 0},  {3, 1.25f, 270}, {4, 1.0f, 0}, {4, 2.0f, -90}};
    for (const RenderCase& c : cases) {
        SCOPED_TRACE(CaseName("pixmap", c));
        Image ours = RenderWithEngine(engine.get(), c.page, c.zoom, c.rotation);
        Image reference = ReferenceRender(pdf, c.page, c.zoom, c.rotation);
        DumpImage(ours, CaseName("ours", c));
        DumpImage(reference, CaseName("ref", c));
        ASSERT_EQ(reference.w, ours.w);
        ASSERT_EQ(reference.h, ours.h);
        ImageDiff diff = CompareImages(ours, reference, 8);
        EXPECT_LT(diff.fractionOver, 0.0005) << "max " << diff.maxDiff << " mean " << diff.meanDiff;
        EXPECT_GT(InkPixels(ours), size_t(1000));
    }
}

// A part of a page is the same part of the whole page.
TEST(RenderPixmap, PageRectGivesThatPartOfThePage) {
    std::string pdf = DrawingPdf();
    auto engine = LoadPdf(pdf);
    ASSERT_TRUE(engine);
    RectD part(100, 300, 200, 150);
    Image ours = RenderWithEngine(engine.get(), 1, 2.0f, 0, &part);
    EXPECT_EQ(400, ours.w);
    EXPECT_EQ(300, ours.h);
    Image reference = ReferenceRender(pdf, 1, 2.0f, 0, &part);
    EXPECT_LT(CompareImages(ours, reference, 8).fractionOver, 0.0005);
}

// The 8-bit palette path (fewer than 256 colours) and the 32-bit path (256)
// both keep every pixel.
TEST(RenderPixmap, PaletteAndTrueColourBitmapsKeepThePixels) {
    for (int rects : {254, 255}) {
        SCOPED_TRACE(rects + 1);
        std::string pdf = ColorsPdf(rects);
        auto engine = LoadPdf(pdf);
        ASSERT_TRUE(engine);
        Image ours = RenderWithEngine(engine.get(), 1, 1.0f, 0);
        Image reference = ReferenceRender(pdf, 1, 1.0f, 0);
        ImageDiff diff = CompareImages(ours, reference, 0);
        EXPECT_EQ(0, diff.maxDiff);
    }
}

// GDI+ rasterises differently from MuPDF (anti-aliasing, image filters,
// curve flattening): edges may differ by a pixel and smooth areas by a few
// levels, but shapes, colours, images, masks and blending must agree. The
// tolerance: fewer than 6% of the pixels differ by more than 48 levels in a
// channel, and the mean difference stays below 6 levels.
TEST(RenderGdiplus, DrawPageMatchesMuPdfWithinTolerance) {
    std::string pdf = DrawingPdf();
    auto engine = LoadPdf(pdf);
    ASSERT_TRUE(engine);
    const RenderCase cases[] = {{1, 1.0f, 0}, {2, 1.0f, 0}, {3, 1.0f, 0}, {4, 1.0f, 0}, {1, 0.75f, 90}, {3, 1.0f, 180}};
    for (const RenderCase& c : cases) {
        SCOPED_TRACE(CaseName("gdiplus", c));
        Image ours = DrawWithEngine(engine.get(), c.page, c.zoom, c.rotation);
        Image reference = ReferenceRender(pdf, c.page, c.zoom, c.rotation);
        DumpImage(ours, CaseName("gdip", c));
        ASSERT_EQ(reference.w, ours.w);
        ASSERT_EQ(reference.h, ours.h);
        ImageDiff diff = CompareImages(ours, reference, 48);
        EXPECT_LT(diff.fractionOver, 0.06) << "max " << diff.maxDiff << " mean " << diff.meanDiff;
        EXPECT_LT(diff.meanDiff, 6.0);
    }
}

// Above zoom 40 RenderPageBitmap draws through GDI+; the tolerance is the
// one above.
TEST(RenderGdiplus, HighZoomTileMatchesMuPdf) {
    std::string pdf = DrawingPdf();
    auto engine = LoadPdf(pdf);
    ASSERT_TRUE(engine);
    struct Tile {
        int page;
        RectD rect;
    };
    const Tile tiles[] = {{1, RectD(60, 530, 6, 6)}, {2, RectD(120, 420, 5, 5)}, {4, RectD(62, 680, 6, 4)}};
    for (const Tile& t : tiles) {
        SCOPED_TRACE(t.page);
        RectD rect = t.rect;
        Image ours = RenderWithEngine(engine.get(), t.page, 41.0f, 0, &rect);
        Image reference = ReferenceRender(pdf, t.page, 41.0f, 0, &t.rect);
        DumpImage(ours, "tile_ours_" + std::to_string(t.page));
        DumpImage(reference, "tile_ref_" + std::to_string(t.page));
        ASSERT_EQ(reference.w, ours.w);
        ASSERT_EQ(reference.h, ours.h);
        ImageDiff diff = CompareImages(ours, reference, 48);
        EXPECT_LT(diff.fractionOver, 0.06) << "max " << diff.maxDiff << " mean " << diff.meanDiff;
    }
}

// DrawPage fills its rectangle white, draws only inside it and places the
// page's corner on the rectangle's.
TEST(RenderGdiplus, DrawPageStaysInsideScreenRect) {
    auto engine = LoadPdf(DrawingPdf());
    ASSERT_TRUE(engine);
    BITMAPINFO info = TopDown32(400, 400);
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_TRUE(dib);
    auto* px = static_cast<uint32_t*>(bits);
    std::fill(px, px + 400 * 400, 0x00808080);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, dib);
    RectD part(0, 592, 200, 200);  // the top-left corner of page 1
    EXPECT_TRUE(engine->DrawPage(dc, RectI(100, 50, 200, 200), 1, 1.0f, 0, &part, RenderPurpose::Print));
    GdiFlush();
    SelectObject(dc, old);
    DeleteDC(dc);
    Image image = BitmapPixels(dib);
    DeleteObject(dib);
    ASSERT_EQ(400, image.w);
    EXPECT_EQ(0x808080u, image.At(99, 60));
    EXPECT_EQ(0x808080u, image.At(300, 60));
    EXPECT_EQ(0x808080u, image.At(150, 49));
    EXPECT_EQ(0x808080u, image.At(150, 250));
    EXPECT_EQ(0xFFFFFFu, image.At(100, 50));
    // Page 1's red rectangle covers x 50..200 and y 600..720 of the page.
    EXPECT_EQ(0xFF0000u, image.At(100 + 100, 50 + (792 - 650)));
}

}  // namespace

// Page bitmaps are kept after use and handed to the next render that fits:
// the new page must show nothing of the old one, and a larger kept bitmap
// serves a view only (its top-left part), never an export.
TEST(RenderPixmap, ReusedBitmapShowsOnlyTheNewPage) {
    PdfBuilder builder;
    TestPage inked, blank, smaller;
    inked.content = "0 0 1 rg 0 0 612 792 re f";
    smaller.extra = "/MediaBox [0 0 600 700]";
    std::string pdf = builder.BuildPages({inked, blank, smaller});
    auto engine = LoadPdf(pdf);
    ASSERT_TRUE(engine);
    ReleaseDibPool();

    PageBitmap* first = engine->RenderPageBitmap(1, 0.5f, 0);
    ASSERT_TRUE(first && first->bitmap);
    EXPECT_GT(InkPixels(BitmapPixels(*first)), size_t(0));
    SizeI size = first->size;
    HBITMAP kept = first->bitmap;
    delete first;
    EXPECT_EQ(PageDibBytes(size), DibPoolBytes());

    PageBitmap* second = engine->RenderPageBitmap(2, 0.5f, 0);
    ASSERT_TRUE(second && second->bitmap);
    EXPECT_EQ(size, second->size);
    EXPECT_EQ(0u, DibPoolBytes()) << "the kept bitmap is used again";
    EXPECT_EQ(size_t(0), InkPixels(BitmapPixels(*second)));
    delete second;

    // A smaller page for export gets a bitmap of its own size.
    PageBitmap* exported = engine->RenderPageBitmap(3, 0.5f, 0, nullptr, RenderPurpose::Export);
    ASSERT_TRUE(exported && exported->bitmap);
    EXPECT_NE(kept, exported->bitmap);
    BITMAP bm = {};
    ASSERT_TRUE(GetObject(exported->bitmap, sizeof(bm), &bm));
    EXPECT_EQ(SizeI(300, 350), SizeI(bm.bmWidth, bm.bmHeight));
    delete exported;
    ReleaseDibPool();

    // Viewed, it takes the top-left of the larger kept one, all white.
    PageBitmap* inkedAgain = engine->RenderPageBitmap(1, 0.5f, 0);
    ASSERT_TRUE(inkedAgain);
    kept = inkedAgain->bitmap;
    delete inkedAgain;
    PageBitmap* viewed = engine->RenderPageBitmap(3, 0.5f, 0);
    ASSERT_TRUE(viewed && viewed->bitmap);
    EXPECT_EQ(kept, viewed->bitmap);
    EXPECT_EQ(SizeI(300, 350), viewed->size);
    EXPECT_EQ(size_t(0), InkPixels(BitmapPixels(*viewed)));
    delete viewed;
    ReleaseDibPool();
    EXPECT_EQ(0u, DibPoolBytes());
}

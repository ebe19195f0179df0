// The XPS engine over generated packages: page sizes from the page headers,
// drawing against MuPDF's own, text, links and named targets, the outline,
// the properties, OpenXPS, and damaged packages.
#include <algorithm>
#include <thread>

#include <gtest/gtest.h>
#include <mupdf/fitz.h>

#include "EngineTestUtil.h"
#include "XpsBuilder.h"
#include "TvPdfViewer/engine/XpsEngineImpl.h"
#include "support/TestSupport.h"

namespace {

// Null when the stream can't be made or the engine refuses the bytes, which the damaged package
// test relies on; a null engine stays null through the cast. The stream reference held here is
// released in either case.
std::unique_ptr<CXpsEngine> LoadXps(const std::string& bytes) {
    IStream* stream = NewStreamOnBytes(bytes);
    if (!stream)
        return nullptr;
    XpsEngine* engine = CreateXpsEngine(stream);
    stream->Release();
    return std::unique_ptr<CXpsEngine>(static_cast<CXpsEngine*>(engine));
}

// Empty when the fixture isn't found, so callers assert on it before building a package.
std::string TestFont() {
    std::wstring path = FixturePath(L"DejaVuSans.ttf");
    return path.empty() ? std::string() : ReadFileBytes(path);
}

std::wstring Take(WCHAR* s) {
    std::wstring value = s ? s : L"<none>";
    free(s);
    return value;
}

// MuPDF drawing the page by itself, at `zoom` pixels per 1/96 inch.
Image RawXpsRender(const std::string& bytes, int pageNo, float zoom) {
    // Gathered in one struct so that a single fz_var keeps all four pointers valid in the cleanup
    // after an error.
    struct Raw {
        fz_buffer* buf = nullptr;
        fz_stream* stm = nullptr;
        fz_document* doc = nullptr;
        fz_pixmap* pix = nullptr;
    } raw;
    Image image;
    // A context of its own, apart from the engine under test, so the result can serve as an
    // independent reference.
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_var(raw);
    fz_try(ctx) {
        fz_register_document_handlers(ctx);
        raw.buf = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(bytes.data()),
                                                 bytes.size());
        raw.stm = fz_open_buffer(ctx, raw.buf);
        raw.doc = fz_open_document_with_stream(ctx, "xps", raw.stm);
        // MuPDF measures pages in points of 1/72 inch. Page 1 is 816 units, or 612 points, wide,
        // and at zoom 1 the factor 96/72 brings it back to 816 pixels.
        float scale = zoom * 96.0f / 72.0f;
        // MuPDF counts pages from 0, the engine from 1. The last argument asks for no alpha, so
        // the page is drawn on an opaque background.
        raw.pix = fz_new_pixmap_from_page_number(ctx, raw.doc, pageNo - 1, fz_scale(scale, scale),
                                                 fz_device_rgb(ctx), 0);
    }
    fz_always(ctx) {
        fz_drop_document(ctx, raw.doc);
        fz_drop_stream(ctx, raw.stm);
        fz_drop_buffer(ctx, raw.buf);
    }
    fz_catch(ctx) { raw.pix = nullptr; }
    // The pixels are taken while the context is still alive; after a failure the image stays as
    // constructed.
    if (raw.pix)
        image = PixmapPixels(raw.pix);
    fz_drop_pixmap(ctx, raw.pix);
    fz_drop_context(ctx);
    return image;
}

// Ink in a rectangle of the image.
size_t InkIn(const Image& image, int x0, int y0, int x1, int y1) {
    // Whatever isn't pure white counts, pale edge pixels included. The right and bottom edges are
    // exclusive, and parts of the rectangle outside the image are ignored.
    size_t ink = 0;
    for (int y = std::max(0, y0); y < std::min(image.h, y1); y++) {
        for (int x = std::max(0, x0); x < std::min(image.w, x1); x++)
            ink += image.At(x, y) != 0xFFFFFF;
    }
    return ink;
}

// Gives each test a newly loaded engine on the main document. That matters because several tests
// check which pages have been loaded so far, which a shared engine would blur.
class XpsEngineTest : public ::testing::Test {
protected:
    // The assertions are fatal, so a test body doesn't run without a font, a package and an
    // engine.
    void SetUp() override {
        font = TestFont();
        ASSERT_FALSE(font.empty()) << "the fixture DejaVuSans.ttf is missing (xps-fixtures.sh)";
        bytes = ZipParts(TestXpsParts(font));
        ASSERT_FALSE(bytes.empty());
        engine = LoadXps(bytes);
        ASSERT_NE(engine, nullptr);
    }

    // `bytes` is kept after loading so that tests can draw the same package with MuPDF alone or
    // compare it with the engine's copy of the file.
    std::string font, bytes;
    std::unique_ptr<CXpsEngine> engine;
};

}  // namespace

// Checks that asking for a size doesn't load a page unless its header can't be read by a quick
// scan. LoadPage with true serves as the probe: it is expected to give null for a page not loaded
// yet.
TEST_F(XpsEngineTest, PageSizesComeFromThePageHeadersWithoutLoadingThePages) {
    ASSERT_EQ(engine->PageCount(), 4);
    EXPECT_EQ(engine->FileDpi(), 96.0f);
    EXPECT_STREQ(engine->DefaultExtension(), L".xps");
    struct Case {
        int pageNo;
        RectD box;
        bool loadsThePage;
    } cases[] = {
        {1, RectD(0, 0, 816, 1056), false},
        {2, RectD(0, 0, 600, 800), false},
        {3, RectD(0, 0, 500, 700), false},  // UTF-16 with a byte-order mark
        {4, RectD(0, 0, 640, 480), true},   // '>' inside the start tag: parsed in full
    };
    for (const Case& c : cases) {
        RectD box = engine->PageBounds(c.pageNo);
        EXPECT_EQ(box, c.box) << "page " << c.pageNo;
        EXPECT_EQ(engine->LoadPage(c.pageNo, true) != nullptr, c.loadsThePage) << "page " << c.pageNo;
        // Screen space at zoom 1: the same box, turned for 90 degrees.
        EXPECT_EQ(engine->TransformRect(box, c.pageNo, 1, 0), c.box);
        // A quarter turn swaps the sides: page 1 becomes 1056 wide and 816 high, still starting at
        // (0, 0).
        EXPECT_EQ(engine->TransformRect(box, c.pageNo, 1, 90), RectD(0, 0, c.box.dy, c.box.dx));
    }
}

TEST_F(XpsEngineTest, TransformsRoundTripForEveryRotation) {
    RectD r(100, 200, 50, 30);
    // -90 and 450 lie outside the usual range and stand for 270 and 90 degrees.
    for (int rotation : {0, 90, 180, 270, -90, 450}) {
        RectD screen = engine->TransformRect(r, 1, 1.5f, rotation);
        // The last argument asks for the inverse, from screen back to page. The tolerance below
        // leaves room for float rounding.
        RectD back = engine->TransformRect(screen, 1, 1.5f, rotation, true);
        EXPECT_NEAR(back.x, r.x, 1e-3) << rotation;
        EXPECT_NEAR(back.y, r.y, 1e-3) << rotation;
        EXPECT_NEAR(back.dx, r.dx, 1e-3) << rotation;
        EXPECT_NEAR(back.dy, r.dy, 1e-3) << rotation;
        // The page's origin may land on another corner of the turned page, but not at negative
        // coordinates.
        PointD p = engine->TransformPoint(PointD(0, 0), 1, 1.0f, rotation);
        EXPECT_GE(p.x, 0) << rotation;
        EXPECT_GE(p.y, 0) << rotation;
    }
}

TEST_F(XpsEngineTest, RendersLikeMuPdfItself) {
    for (float zoom : {1.0f, 0.5f}) {
        Image ours = RenderWithEngine(engine.get(), 1, zoom, 0);
        Image raw = RawXpsRender(bytes, 1, zoom);
        // At zoom 0.5 page 1 is 408 x 528. Sizes are asserted first, since comparing pixels means
        // little when they differ.
        ASSERT_EQ(ours.w, static_cast<int>(816 * zoom));
        ASSERT_EQ(ours.h, static_cast<int>(1056 * zoom));
        ASSERT_EQ(ours.w, raw.w);
        ASSERT_EQ(ours.h, raw.h);
        ImageDiff diff = CompareImages(ours, raw, 8);
        EXPECT_LT(diff.fractionOver, 0.001) << "zoom " << zoom;
        DumpImage(ours, "xps-page1");
    }
    // Again from the recording the first view left for later views.
    Image first = RenderWithEngine(engine.get(), 1, 1.0f, 0);
    Image replayed = RenderWithEngine(engine.get(), 1, 1.0f, 0);
    EXPECT_TRUE(engine->HasPageRun(1));
    // Replaying must be exact, with a tolerance of 0, unlike the comparison with MuPDF above.
    EXPECT_EQ(CompareImages(first, replayed, 0).maxDiff, 0);
}

TEST_F(XpsEngineTest, EmbeddedAndObfuscatedFontsAndTheImageAreDrawn) {
    Image page = RenderWithEngine(engine.get(), 1, 1.0f, 0);
    ASSERT_EQ(page.w, 816);
    // The same words in the embedded font and in its obfuscated copy: the same
    // pixels (a font that failed to load would be replaced by another).
    int x0 = 96, x1 = 400;
    // Guards the loop below: two blank areas would be equal as well.
    EXPECT_GT(InkIn(page, x0, 96, x1, 125), 200u);
    for (int y = 96; y < 125; y++) {
        for (int x = x0; x < x1; x++)
            ASSERT_EQ(page.At(x, y), page.At(x, y + 80)) << x << "," << y;
    }
    // The image brush stretches red and blue over the square's halves.
    uint32_t left = page.At(140, 700), right = page.At(250, 700);
    EXPECT_GT(left >> 16 & 0xFF, 200u);
    EXPECT_LT(left & 0xFF, 60u);
    EXPECT_GT(right & 0xFF, 200u);
    EXPECT_LT(right >> 16 & 0xFF, 60u);
}

TEST_F(XpsEngineTest, TheDeviceContextPathDrawsTheSamePage) {
    Image viaPixmap = RenderWithEngine(engine.get(), 2, 1.0f, 0);
    Image viaDc = DrawWithEngine(engine.get(), 2, 1.0f, 0);
    ASSERT_EQ(viaDc.w, viaPixmap.w);
    // The box is 100 x 100 pixels at this zoom, 10000 in all, so the limit leaves room for its
    // edges.
    EXPECT_GT(InkIn(viaDc, 50, 500, 150, 600), 9000u);  // the blue box
    EXPECT_LT(CompareImages(viaPixmap, viaDc, 64).fractionOver, 0.01);
    // Above zoom 40 a render goes through the same device.
    RectD part(50, 500, 10, 10);
    PageBitmap* big = engine->RenderPageBitmap(2, 41.0f, 0, &part);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->size, SizeI(410, 410));
    Image pixels = BitmapPixels(big->bitmap);
    EXPECT_EQ(pixels.At(205, 205), 0x0000FFu);
    delete big;
}

TEST_F(XpsEngineTest, TextComesWithCharacterBoxes) {
    RectI* boxes = nullptr;
    std::wstring text = Take(engine->PageText(1, L"\n", &boxes));
    free(boxes);
    EXPECT_NE(text.find(L"Hello XPS\n"), std::wstring::npos) << text;
    // The line is 10 characters long with its separator, so this holds only when the text occurs
    // exactly twice, one directly after the other.
    EXPECT_EQ(text.find(L"Hello XPS\n"), text.rfind(L"Hello XPS\n") - 10) << text;
    // Text of a page not shown yet leaves it unloaded.
    EXPECT_EQ(engine->LoadPage(2, true), nullptr);
    text = Take(engine->PageText(2, L"|", &boxes));
    EXPECT_EQ(text, L"Target|");
    ASSERT_NE(boxes, nullptr);
    // 'T' at origin (100, 300), 24 units high: its box sits on the baseline.
    EXPECT_NEAR(boxes[0].x, 100, 2);
    EXPECT_LT(boxes[0].y, 300);
    EXPECT_GT(boxes[0].y + boxes[0].dy, 290);
    // "Target" fills indexes 0 to 5. The separator has an entry too, an empty box, so boxes and
    // characters keep the same index.
    EXPECT_EQ(boxes[6], RectI());  // the separator
    free(boxes);
    // Asked again after the text was read, to show that extraction didn't leave the page loaded.
    EXPECT_EQ(engine->LoadPage(2, true), nullptr);
}

TEST_F(XpsEngineTest, LinksLeadToNamedTargetsAndAddresses) {
    ASSERT_NE(engine->LoadPage(1), nullptr);
    Vec<PageElement*>* elements = engine->PageElements(1);
    ASSERT_NE(elements, nullptr);
    // The two explicit links come first, in the order of the markup, then the address recognised
    // in plain text.
    ASSERT_EQ(elements->Count(), 3u);
    // The path linking to page 2's target: known from the FixedDocument's
    // LinkTargets before page 2 loads, with its place once it has.
    PageElement* toTarget = elements->At(0);
    EXPECT_EQ(toTarget->Rect(), RectD(500, 96, 200, 50));
    PageDestination* dest = toTarget->AsDestination();
    EXPECT_STREQ(dest->DestinationKind(), "ScrollTo");
    EXPECT_EQ(dest->DestinationPage(), 2);
    // Page 2 isn't loaded yet, so the page number is known but the place is still empty.
    EXPECT_EQ(dest->DestinationRect(), RectD());
    EXPECT_EQ(Take(toTarget->Value()), L"<none>");
    ASSERT_NE(engine->LoadPage(2), nullptr);
    // The same destination object now gives a place, so it must look the position up when asked
    // rather than when created. The box ends near the baseline at y 300.
    RectD place = dest->DestinationRect();
    EXPECT_NEAR(place.x, 100, 2);
    EXPECT_NEAR(place.y + place.dy, 300, 8);
    // An address in capitals still leaves the document.
    PageDestination* web = elements->At(1)->AsDestination();
    EXPECT_STREQ(web->DestinationKind(), "LaunchURL");
    EXPECT_EQ(Take(web->DestinationValue()), L"HTTPS://EXAMPLE.COM/x");
    EXPECT_EQ(web->DestinationPage(), 0);
    // The address written as plain text.
    EXPECT_EQ(Take(elements->At(2)->Value()), L"http://www.example.org");
    // The destinations above belong to these elements and are not deleted separately, so they must
    // not be used after this.
    DeletePageElements(elements);

    // (600, 120) is inside the linked path, which covers x 500 to 700 and y 96 to 146. Unlike the
    // list's elements, a single hit is deleted by the caller.
    PageElement* hit = engine->ElementAt(1, PointD(600, 120));
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->AsDestination()->DestinationPage(), 2);
    delete hit;
    EXPECT_EQ(engine->ElementAt(1, PointD(10, 10)), nullptr);
    // A named target is no element.
    EXPECT_EQ(engine->ElementAt(2, PointD(100, 550)), nullptr);
}

TEST_F(XpsEngineTest, NamedDestinationsAreFoundByTheirEnd) {
    // Page 2 has to be loaded because "Box" isn't among the FixedDocument's link targets.
    ASSERT_NE(engine->LoadPage(2), nullptr);
    std::vector<std::string> targets;
    for (XpsLinkEntry* entry = engine->PageLinks(2); entry; entry = entry->next)
        targets.push_back(std::string(entry->target) + (entry->isTarget ? " (name)" : ""));
    EXPECT_EQ(targets, (std::vector<std::string>{"Target2 (name)", "Box (name)"}));
    struct Case {
        const WCHAR* name;
        int pageNo;
    } cases[] = {
        {L"Target2", 2},
        {L"#target2", 2},
        {L"BOX", 2},
        {L"#Box", 2},
        // A page part's name is no destination name.
        {L"/Documents/1/Pages/2.fpage#Box", 0},
        {L"Nowhere", 0},
        {L"get2", 0},
    };
    for (const Case& c : cases) {
        PageDestination* dest = engine->FindNamedDestination(c.name);
        EXPECT_EQ(dest ? dest->DestinationPage() : 0, c.pageNo) << c.name;
        if (dest && c.pageNo) {
            EXPECT_EQ(dest->DestinationKind(), nullptr);
            EXPECT_FALSE(dest->DestinationRect().IsEmpty()) << c.name;
        }
        delete dest;
    }
}

TEST_F(XpsEngineTest, TheOutlineComesFromTheDocumentStructure) {
    ASSERT_TRUE(engine->HasOutline());
    DocToCItem* toc = engine->BuildOutline();
    ASSERT_NE(toc, nullptr);
    EXPECT_STREQ(toc->title, L"第一章");
    // Ids count the entries in reading order, parent before child: 1 for the chapter, 2 for "Box".
    // No page was loaded here, so page 2 is known from the link targets.
    EXPECT_EQ(toc->id, 1);
    EXPECT_FALSE(toc->open);
    EXPECT_EQ(toc->pageNo, 2);
    EXPECT_STREQ(toc->Destination()->DestinationKind(), "ScrollTo");
    ASSERT_NE(toc->child, nullptr);
    EXPECT_STREQ(toc->child->title, L"Box");
    EXPECT_EQ(toc->child->id, 2);
    EXPECT_EQ(toc->next, nullptr);
    delete toc;
}

TEST_F(XpsEngineTest, CorePropertiesAreDocumentProperties) {
    EXPECT_EQ(Take(engine->DocumentProperty("Title")), L"测试文档");
    // "Author" is answered from dc:creator and "CreationDate" from dcterms:created, whose text is
    // returned unchanged.
    EXPECT_EQ(Take(engine->DocumentProperty("Author")), L"Tavrel Tests");
    EXPECT_EQ(Take(engine->DocumentProperty("CreationDate")), L"2024-01-02T03:04:05Z");
    EXPECT_EQ(Take(engine->DocumentProperty("Subject")), L"<none>");  // empty
    EXPECT_EQ(Take(engine->DocumentProperty("Producer")), L"<none>");
    EXPECT_EQ(Take(engine->DocumentProperty(nullptr)), L"<none>");
}

TEST_F(XpsEngineTest, ACopyRendersOnAnotherThreadAtTheSameTime) {
    std::unique_ptr<BaseEngine> copy(engine->CreateCopy());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->PageCount(), 4);
    size_t sizes[2] = {};
    // Each thread uses its own engine and writes only its own slot of `sizes`, so no lock is
    // needed; the slots are compared after join. Both draw pages 1, 2, 1, 2, 1 and should reach
    // the same total.
    std::thread other([&] {
        for (int i = 0; i < 5; i++)
            sizes[0] += RenderWithEngine(copy.get(), 1 + i % 2, 0.5f, 0).px.size();
    });
    for (int i = 0; i < 5; i++)
        sizes[1] += RenderWithEngine(engine.get(), 1 + i % 2, 0.5f, 0).px.size();
    other.join();
    EXPECT_EQ(sizes[0], sizes[1]);
    size_t len = 0;
    unsigned char* data = copy->CopyFileData(&len);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), len), bytes);
    free(data);
}

// What a page draws, in its own units of 1/96 inch, clipped to the page; a
// page drawing nothing counts as all of it. Every purpose measures alike.
TEST(XpsEngine, ContentBoundsAreWhatThePageDraws) {
    // The second triangle runs to (500, 400) on a page of 400 x 300. Its slanted side meets the
    // page corner (400, 300), so the visible part is 100 x 100 units at (300, 200).
    struct Case {
        const char* what;
        std::string body;
        RectD content;
    } cases[] = {
        {"a triangle", "<Path Fill=\"#FFFF0000\" Data=\"M 100,100 L 200,100 200,200 Z\"/>", RectD(100, 100, 100, 100)},
        {"a triangle crossing the edge", "<Path Fill=\"#FF0000FF\" Data=\"M 300,200 L 500,200 500,400 Z\"/>",
         RectD(300, 200, 100, 100)},
        {"nothing", "", RectD(0, 0, 400, 300)},
    };
    for (const Case& c : cases) {
        auto engine = LoadXps(ZipParts(PagesXpsParts({PageMarkup(400, 300, c.body)})));
        ASSERT_NE(engine, nullptr) << c.what;
        for (RenderPurpose purpose : {RenderPurpose::View, RenderPurpose::Print}) {
            RectD box = engine->PageContentBounds(1, purpose);
            // One unit of slack allows for edges rounded to whole pixels.
            EXPECT_NEAR(box.x, c.content.x, 1) << c.what;
            EXPECT_NEAR(box.y, c.content.y, 1) << c.what;
            EXPECT_NEAR(box.dx, c.content.dx, 1) << c.what;
            EXPECT_NEAR(box.dy, c.content.dy, 1) << c.what;
        }
    }
}

TEST(XpsEngine, OpenXpsDocumentsLoadLikeXps) {
    std::string font = TestFont();
    ASSERT_FALSE(font.empty()) << "the fixture DejaVuSans.ttf is missing (xps-fixtures.sh)";
    // The same document with the OpenXPS namespaces and relationship types, so sizes, outline and
    // drawing are expected as for XPS.
    std::string bytes = ZipParts(TestXpsParts(font, true));
    auto engine = LoadXps(bytes);
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->PageCount(), 4);
    EXPECT_EQ(engine->PageBounds(1), RectD(0, 0, 816, 1056));
    EXPECT_TRUE(engine->HasOutline());
    EXPECT_EQ(CompareImages(RenderWithEngine(engine.get(), 1, 0.5f, 0), RawXpsRender(bytes, 1, 0.5f), 8).fractionOver,
              0.0);
    std::wstring text = Take(engine->PageText(1, L"\n"));
    EXPECT_NE(text.find(L"Hello XPS"), std::wstring::npos);
}

// Damaged packages: loading fails cleanly, or the pages that can be drawn
// are, and the others report empty results.
TEST(XpsEngine, DamagedPackagesFailCleanlyOrShowWhatTheyCan) {
    std::string good = ZipParts(PagesXpsParts({SquarePage("816", "1056"), SquarePage("400", "300")}));
    struct Case {
        const char* name;
        std::string bytes;
        int pages;             // 0: loading fails
        RectD secondPageBox;  // the second page's box when it loads
    } cases[] = {
        {"truncated zip", good.substr(0, good.size() / 2), 0, RectD()},
        {"no zip at all", std::string("PK\x03\x04", 4) + "garbage", 0, RectD()},
        {"missing FixedPage", ZipParts(PagesXpsParts({SquarePage("816", "1056"), ""})), 2, RectD()},
        {"markup that is no XML", ZipParts(PagesXpsParts({SquarePage("816", "1056"), "<FixedPage Width='4"})), 2,
         RectD()},
        {"page of 1e9 units", ZipParts(PagesXpsParts({SquarePage("816", "1056"), SquarePage("1000000000", "1000000000")})),
         2, RectD(0, 0, 1e9, 1e9)},
        {"size written as 1e9", ZipParts(PagesXpsParts({SquarePage("816", "1056"), SquarePage("1e9", "1e9")})), 2,
         RectD(0, 0, 1, 1)},
        {"no size at all", ZipParts(PagesXpsParts({SquarePage("816", "1056"), SquarePage("0", "0")})), 2, RectD()},
    };
    for (const Case& c : cases) {
        auto engine = LoadXps(c.bytes);
        // Nothing more can be checked without an engine; the remaining cases must load with both
        // pages counted.
        if (!c.pages) {
            EXPECT_EQ(engine, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(engine, nullptr) << c.name;
        EXPECT_EQ(engine->PageCount(), c.pages) << c.name;
        EXPECT_EQ(engine->PageBounds(2), c.secondPageBox) << c.name;
        // Whatever the second page is, the first one draws.
        EXPECT_GT(InkPixels(RenderWithEngine(engine.get(), 1, 1.0f, 0)), 2000u) << c.name;
        PageBitmap* bmp = engine->RenderPageBitmap(2, 1.0f, 0);
        // A page without a size must give no bitmap. For the others either outcome is accepted at
        // zoom 1, where 1e9 units would mean as many pixels.
        if (c.secondPageBox.IsEmpty()) {
            EXPECT_EQ(bmp, nullptr) << c.name;
        }
        delete bmp;
        // These results aren't compared; the calls only have to come back for a page that may be
        // unreadable, and what they return is freed.
        free(engine->PageText(2, L"\n"));
        DeletePageElements(engine->PageElements(2));
        // A huge page still draws at a zoom that fits it on a screen.
        float fit = c.secondPageBox.IsEmpty() ? 1.0f : float(1000 / c.secondPageBox.dx);
        bmp = engine->RenderPageBitmap(2, fit, 0);
        if (!c.secondPageBox.IsEmpty()) {
            ASSERT_NE(bmp, nullptr) << c.name;
            EXPECT_NE(bmp->bitmap, nullptr) << c.name;
        }
        delete bmp;
    }
}

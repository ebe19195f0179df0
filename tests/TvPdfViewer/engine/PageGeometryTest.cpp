// Page boxes, rotation and the mapping between page and screen space.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

#include "EngineTestUtil.h"
#include "PdfBuilder.h"
#include "TestDocuments.h"
#include "support/MessagePump.h"

namespace {

// Builds small PDFs in memory, loads them and compares the boxes, rotations, transforms and
// bitmaps the engine reports with values worked out by hand. Boxes are in page space, where y
// grows upwards, while rendered images have their rows top-down. Most tests load through LoadPdf,
// which returns with the page sizes measured. The last two create the engine directly, because
// they look at the time before that measuring is done.
void ExpectRect(RectD expected, RectD actual, double tolerance = 1e-3) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.dx, actual.dx, tolerance);
    EXPECT_NEAR(expected.dy, actual.dy, tolerance);
}

// One page dictionary and the box it must give. pageEntries go into the page itself and
// pagesEntries into the tree node above it, from which the page can inherit. warns tells whether
// loading must report a guessed box.
struct BoxCase {
    const char* name;
    std::string pageEntries;
    std::string pagesEntries;
    RectD expected;
    bool warns;
};

TEST(PageGeometry, PageBoundsFollowMediaBoxAndCropBox) {
    // Fractions widen the box to whole points: 10.5 to 300.7 becomes 10 to 301, a width of 291,
    // and 20.2 to 400.1 becomes 20 to 401, a height of 381. A crop box is cut to the media box, so
    // 500 to 900 ends at 612 and leaves 112. A crop box wholly outside gives an empty rectangle
    // without a warning, whereas a missing or unusable media box gives 612 by 792 with one.
    const BoxCase cases[] = {
        {"letter", "/MediaBox [0 0 612 792]", "", RectD(0, 0, 612, 792), false},
        {"rounded outward", "/MediaBox [10.5 20.2 300.7 400.1]", "", RectD(10, 20, 291, 381), false},
        {"corners swapped", "/MediaBox [612 792 0 0]", "", RectD(0, 0, 612, 792), false},
        {"crop inside", "/MediaBox [0 0 612 792] /CropBox [100 100 300.5 400]", "", RectD(100, 100, 201, 300),
         false},
        {"crop overlapping", "/MediaBox [0 0 612 792] /CropBox [500 700 900 900]", "", RectD(500, 700, 112, 92),
         false},
        {"crop outside", "/MediaBox [0 0 612 792] /CropBox [700 800 900 900]", "", RectD(), false},
        {"inherited", "", "/MediaBox [0 0 300 400]", RectD(0, 0, 300, 400), false},
        {"missing", "", "", RectD(0, 0, 612, 792), true},
        {"no width", "/MediaBox [0 0 0 500]", "", RectD(0, 0, 612, 792), true},
        {"not an array", "/MediaBox 42", "", RectD(0, 0, 612, 792), true},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        PdfBuilder b;
        std::string pdf = b.BuildPages({TestPage{"0 0 1 rg 10 10 50 50 re f", "<< >>", c.pageEntries}},
                                       c.pagesEntries);
        // Boxes are read while the document loads.
        WarningCapture warnings;
        auto engine = LoadPdf(pdf);
        ASSERT_TRUE(engine);
        ExpectRect(c.expected, engine->PageBounds(1));
        EXPECT_EQ(c.warns, warnings.Contains("cannot find page bounds, guessing page bounds."));
    }
}

// The fallback box is also the one the page is drawn in.
TEST(PageGeometry, PageWithoutMediaBoxRendersAsLetter) {
    auto engine = LoadPdf(OnePagePdf(TestPage{"0 0 1 rg 0 0 100 100 re f", "<< >>", ""}));
    ASSERT_TRUE(engine);
    Image image = RenderWithEngine(engine.get(), 1, 1.0f, 0);
    ASSERT_EQ(612, image.w);
    ASSERT_EQ(792, image.h);
    // The square lies at the bottom left of the page, so its middle at y = 50 is found in row 792
    // - 50 = 742 of the image.
    EXPECT_EQ(0x0000FFu, image.At(50, 792 - 50));
}

// The page table follows the tree as MuPDF numbers its pages: attributes
// inherited from any level, in a well-formed tree (walked once) and in one
// with a leaf and a subtree without /Type (looked up page by page). With a
// wrong /Count MuPDF's numbering skips by the count, and the table agrees
// with the page it then loads.
TEST(PageGeometry, PageTableFollowsNestedTrees) {
    enum Variant { WellFormed, Untyped, WrongCount };
    for (Variant v : {WellFormed, Untyped, WrongCount}) {
        SCOPED_TRACE(v);
        PdfBuilder b;
        int content = b.AddStream("", "0 g 0 0 10 10 re f");
        // The object numbers are reserved before the dictionaries are written, because parents and
        // kids refer to each other.
        int root = b.Reserve(), inner = b.Reserve(), deeper = b.Reserve();
        auto page = [&](int parent, const std::string& extra) {
            return b.Add("<< /Type /Page /Parent " + Ref(parent) + " /Contents " + Ref(content) + " " + extra + " >>");
        };
        int p1 = page(root, "/MediaBox [0 0 100 200]");
        int p2 = page(inner, "");
        int p3 = b.Add(std::string("<< ") + (v == Untyped ? "" : "/Type /Page ") + "/Parent " + Ref(deeper) +
                       " /Contents " + Ref(content) + " /Rotate 90 >>");
        int p4 = page(deeper, "/CropBox [10 10 50 50]");
        int p5 = page(root, "");
        b.Set(deeper, std::string("<< ") + (v == Untyped ? "" : "/Type /Pages ") + "/Parent " + Ref(inner) +
                          " /Kids [" + Ref(p3) + " " + Ref(p4) + "] /Count 2 /Rotate 180 >>");
        b.Set(inner, "<< /Type /Pages /Parent " + Ref(root) + " /Kids [" + Ref(p2) + " " + Ref(deeper) +
                         "] /Count " + (v == WrongCount ? "1" : "3") + " /MediaBox [0 0 300 400] >>");
        b.Set(root, "<< /Type /Pages /Kids [" + Ref(p1) + " " + Ref(inner) + " " + Ref(p5) +
                        "] /Count 5 /MediaBox [0 0 500 600] /Rotate 270 >>");
        int catalog = b.Add("<< /Type /Catalog /Pages " + Ref(root) + " >>");
        auto engine = LoadPdf(b.Build(catalog));
        ASSERT_TRUE(engine);
        ASSERT_EQ(5, engine->PageCount());
        // Here inner claims one page although it holds three. Numbering gives page 1 to p1, page 2
        // to inner and page 3 to p5, which takes its box and its rotation of 270 from the root.
        if (v == WrongCount) {
            ASSERT_TRUE(engine->PreloadPage(3));
            ExpectRect(RectD(0, 0, 500, 600), engine->PageBounds(3));
            EXPECT_EQ(270, engine->PageRotation(3));
            continue;
        }
        // The nearest level that has an attribute wins. Page 2 takes its box from inner and its
        // rotation from the root, page 3 has its own rotation of 90, and page 4 crops the
        // inherited box to 40 by 40 and takes 180 from deeper. Pages 1 and 5 get 270 from the
        // root.
        const struct {
            RectD box;
            int rotation;
        } expected[] = {{RectD(0, 0, 100, 200), 270},
                        {RectD(0, 0, 300, 400), 270},
                        {RectD(0, 0, 300, 400), 90},
                        {RectD(10, 10, 40, 40), 180},
                        {RectD(0, 0, 500, 600), 270}};
        for (int p = 1; p <= 5; p++) {
            SCOPED_TRACE(p);
            ExpectRect(expected[p - 1].box, engine->PageBounds(p));
            EXPECT_EQ(expected[p - 1].rotation, engine->PageRotation(p));
        }
    }
}

TEST(PageGeometry, RotationIsTheFilesMultipleOfNinety) {
    // Multiples of 90 come back as written, so -90 and 450 are not brought into the range 0 to
    // 359. Other numbers and values that are no number count as 0.
    struct {
        const char* rotate;
        int expected;
    } cases[] = {{"", 0}, {"/Rotate 90", 90}, {"/Rotate 180", 180}, {"/Rotate -90", -90}, {"/Rotate 45", 0},
                 {"/Rotate 450", 450}, {"/Rotate 91", 0}, {"/Rotate (x)", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rotate);
        auto engine = LoadPdf(OnePagePdf(TestPage{"", "<< >>", std::string("/MediaBox [0 0 200 100] ") + c.rotate}));
        ASSERT_TRUE(engine);
        EXPECT_EQ(c.expected, engine->PageRotation(1));
    }
}

// "Rotate -90" shows like 270; "Rotate 45" like none.
TEST(PageGeometry, RotatedPagesRenderTurned) {
    const std::string content = "1 0 0 rg 0 0 50 100 re f";
    auto plain = LoadPdf(OnePagePdf(TestPage{content, "<< >>", "/MediaBox [0 0 200 100]"}));
    auto minus90 = LoadPdf(OnePagePdf(TestPage{content, "<< >>", "/MediaBox [0 0 200 100] /Rotate -90"}));
    auto odd = LoadPdf(OnePagePdf(TestPage{content, "<< >>", "/MediaBox [0 0 200 100] /Rotate 45"}));
    ASSERT_TRUE(plain && minus90 && odd);
    Image turned = RenderWithEngine(minus90.get(), 1, 1.0f, 0);
    // The rotation asked for at rendering does here what /Rotate does in the other file: -90 and
    // 270 are the same turn. The 200 by 100 page comes out 100 wide and 200 high.
    Image byHand = RenderWithEngine(plain.get(), 1, 1.0f, 270);
    ASSERT_EQ(100, turned.w);
    ASSERT_EQ(200, turned.h);
    EXPECT_EQ(0, CompareImages(turned, byHand, 0).maxDiff);
    // The red left edge of the page ends up at the bottom.
    EXPECT_EQ(0xFF0000u, turned.At(50, 190));
    EXPECT_EQ(0, CompareImages(RenderWithEngine(odd.get(), 1, 1.0f, 0), RenderWithEngine(plain.get(), 1, 1.0f, 0), 0)
                     .maxDiff);
}

TEST(PageGeometry, TransformRectRoundTripsForEveryRotation) {
    // The box does not start at the origin and the page has a rotation of its own, so both the
    // offset and the file's rotation take part in the mapping and have to be undone on the way
    // back.
    auto engine = LoadPdf(OnePagePdf(TestPage{"", "<< >>", "/MediaBox [20 30 632 822] /Rotate 90"}));
    ASSERT_TRUE(engine);
    RectD rect(100.25, 200.5, 50.75, 80);
    for (int rotation : {0, 90, 180, 270, -90, 450}) {
        SCOPED_TRACE(rotation);
        RectD screen = engine->TransformRect(rect, 1, 1.7f, rotation);
        // The last argument asks for the inverse mapping, from screen to page, and needs the same
        // zoom and rotation as the forward one.
        ExpectRect(rect, engine->TransformRect(screen, 1, 1.7f, rotation, true), 1e-2);
        PointD pt(123.5, 456.25);
        PointD back = engine->TransformPoint(engine->TransformPoint(pt, 1, 1.7f, rotation), 1, 1.7f, rotation, true);
        EXPECT_NEAR(pt.x, back.x, 1e-2);
        EXPECT_NEAR(pt.y, back.y, 1e-2);
    }
}

TEST(PageGeometry, PageBoxMapsToTheScreenOrigin) {
    auto engine = LoadPdf(OnePagePdf(TestPage{"", "<< >>", "/MediaBox [20 30 632 822]"}));
    ASSERT_TRUE(engine);
    RectD box = engine->PageBounds(1);
    ExpectRect(RectD(0, 0, 612, 792), engine->TransformRect(box, 1, 1.0f, 0));
    // A quarter turn swaps width and height, and the result must still start at 0, 0 although the
    // page box starts at 20, 30.
    ExpectRect(RectD(0, 0, 792, 612), engine->TransformRect(box, 1, 1.0f, 90));
    ExpectRect(RectD(0, 0, 1224, 1584), engine->TransformRect(box, 1, 2.0f, 180));
    // The page's top-left corner (y grows upwards in PDF).
    PointD topLeft = engine->TransformPoint(PointD(20, 822), 1, 1.0f, 0);
    EXPECT_NEAR(0, topLeft.x, 1e-3);
    EXPECT_NEAR(0, topLeft.y, 1e-3);
}

TEST(PageGeometry, BitmapSizeIsThePageAtTheZoom) {
    auto engine = LoadPdf(NumberedPagesPdf(1));
    ASSERT_TRUE(engine);
    // The caller owns the returned bitmap and deletes it. At zoom 2 a page of 612 by 792 points
    // gives 1224 by 1584 pixels.
    PageBitmap* bmp = engine->RenderPageBitmap(1, 2.0f, 0);
    ASSERT_TRUE(bmp);
    EXPECT_EQ(1224, bmp->size.dx);
    EXPECT_EQ(1584, bmp->size.dy);
    delete bmp;
}

TEST(PageGeometry, ContentBoundsAreWhatThePageDraws) {
    auto engine = LoadPdf(OnePagePdf(TestPage{"0 0 1 rg 100 200 50 60 re f 0 g 500 -50 300 80 re f"}));
    ASSERT_TRUE(engine);
    // The result is the union of both rectangles. The first spans 100 to 150 by 200 to 260, and
    // the second, after the cut, 500 to 612 by 0 to 30. Together they reach from 100 to 612 and
    // from 0 to 260.
    RectD content = engine->PageContentBounds(1);
    // The second rectangle is cut at the page box.
    ExpectRect(RectD(100, 0, 512, 260), content, 1.0);
    auto blank = LoadPdf(OnePagePdf(TestPage{""}));
    ASSERT_TRUE(blank);
    // A page that draws nothing reports its whole box instead of an empty rectangle.
    ExpectRect(RectD(0, 0, 612, 792), blank->PageContentBounds(1));
}

TEST(PageGeometry, SingleImagePagesAreRecognised) {
    PdfBuilder b;
    // The length of the image data is given explicitly, since it begins with a zero byte, at which
    // a plain C string would end.
    int image = b.AddStream("/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray "
                            "/BitsPerComponent 8",
                            std::string("\x00\x80\x80\xff", 4));
    std::string res = "<< /XObject << /Im " + Ref(image) + " >> >>";
    // Only the first page consists of the image alone. The second draws a rectangle over it and
    // the third has no image at all, though the image is among its resources.
    std::string pdf = b.BuildPages({TestPage{"q 612 0 0 792 0 0 cm /Im Do Q", res},
                                    TestPage{"q 612 0 0 792 0 0 cm /Im Do Q 0 g 0 0 10 10 re f", res},
                                    TestPage{"0 g 0 0 10 10 re f", res}});
    auto engine = LoadPdf(pdf);
    ASSERT_TRUE(engine);
    EXPECT_FALSE(engine->PageIsSingleImage(1));  // not loaded yet
    for (int page = 1; page <= 3; page++)
        ASSERT_TRUE(engine->PreloadPage(page));
    // Asking never interprets the page: the answer comes with its recording.
    EXPECT_FALSE(engine->PageIsSingleImage(1));
    for (int page = 1; page <= 3; page++)
        engine->CompletePage(page);
    EXPECT_TRUE(engine->PageIsSingleImage(1));
    EXPECT_FALSE(engine->PageIsSingleImage(2));
    EXPECT_FALSE(engine->PageIsSingleImage(3));
}

TEST(PageGeometry, EngineConstants) {
    auto engine = LoadPdf(NumberedPagesPdf(3));
    ASSERT_TRUE(engine);
    EXPECT_EQ(3, engine->PageCount());
    EXPECT_EQ(72.0f, engine->FileDpi());
    EXPECT_STREQ(L".pdf", engine->DefaultExtension());
    EXPECT_FALSE(engine->IsImageSet());
    // This engine was loaded from a stream, so there is no path to report.
    EXPECT_EQ(nullptr, engine->SourcePath());
    EXPECT_EQ(nullptr, engine->DecryptionKey());
}

}  // namespace

namespace {

// Many pages in one flat tree: page 1 is Letter, every later page is A4
// landscape, and every tenth is turned.
std::string ManyPagesPdf(int count) {
    std::vector<TestPage> pages(static_cast<size_t>(count));
    // Index i is page i + 1, so the turned pages are 11, 21, 31 and so on. The loop starts at 1
    // and leaves the first page without a box of its own.
    for (int i = 1; i < count; i++)
        pages[i].extra = std::string("/MediaBox [0 0 842 595]") + (i % 10 == 0 ? " /Rotate 90" : "");
    PdfBuilder b;
    return b.BuildPages(pages);
}

// Counts the notifications. The callback is a plain function with a user pointer, so the object
// must outlive every engine it is registered with.
struct Listener {
    std::atomic<int> calls{0};
    static void Done(void* user) { static_cast<Listener*>(user)->calls++; }
};

}  // namespace

// Loading reads the first page's size only; the others are measured in the
// background once asked for, and the first page's size stands for them until
// then. The
// listener hears once that the sizes are final; an engine closed while it
// measures stops without calling it.
TEST(PageGeometry, PageSizesAreMeasuredAfterLoading) {
    std::string pdf = ManyPagesPdf(3000);
    IStream* stream = NewStreamOnBytes(pdf);
    // LoadPdf would return with the sizes already measured, so the engine is created directly to
    // see it before that.
    std::unique_ptr<PdfEngine> engine(CreatePdfEngine(stream, nullptr));
    ASSERT_TRUE(engine);
    ASSERT_EQ(3000, engine->PageCount());
    ExpectRect(RectD(0, 0, 612, 792), engine->PageBounds(1));
    EXPECT_FALSE(engine->PageSizesFinal());
    ExpectRect(RectD(0, 0, 612, 792), engine->PageBounds(2999));

    Listener listener;
    engine->WhenPageSizesFinal(Listener::Done, &listener);
    ASSERT_TRUE(engine->WaitForPageSizes(30000));
    EXPECT_TRUE(engine->PageSizesFinal());
    // Of these only page 11 is turned, since (11 - 1) % 10 is 0. Its bounds are still 842 by 595,
    // because PageBounds leaves the rotation out.
    for (int p : {2, 11, 1500, 3000}) {
        SCOPED_TRACE(p);
        ExpectRect(RectD(0, 0, 842, 595), engine->PageBounds(p));
        EXPECT_EQ((p - 1) % 10 == 0 ? 90 : 0, engine->PageRotation(p));
    }
    // Rendering a page at any time uses its own size.
    PageBitmap* bitmap = engine->RenderPageBitmap(3000, 1.0f, 0);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(SizeI(842, 595), bitmap->size);
    delete bitmap;
    // The listener is told once (within the deadline), even when set again late.
    testsupport::PumpUntil([&] { return listener.calls != 0; }, 30000, testsupport::PumpedMessages::None);
    EXPECT_EQ(1, listener.calls.load());

    Listener early;
    // Each round deletes its engine right after registering, with measuring possibly still under
    // way.
    for (int i = 0; i < 5; i++) {
        IStream* again = NewStreamOnBytes(pdf);
        PdfEngine* closed = CreatePdfEngine(again, nullptr);
        again->Release();
        ASSERT_TRUE(closed);
        closed->WhenPageSizesFinal(Listener::Done, &early);
        delete closed;
    }
    // An engine may finish before it is deleted, so the count is anything from 0 to one call for
    // each of the five engines.
    EXPECT_LE(early.calls.load(), 5);
    stream->Release();
}

// A render before the table is complete draws the page at its own size.
TEST(PageGeometry, RenderBeforeMeasuringEndsUsesThePagesOwnBox) {
    std::string pdf = ManyPagesPdf(3000);
    IStream* stream = NewStreamOnBytes(pdf);
    std::unique_ptr<PdfEngine> engine(CreatePdfEngine(stream, nullptr));
    // The test gives up its own reference at once, so the rendering below relies on the one the
    // engine keeps.
    stream->Release();
    ASSERT_TRUE(engine);
    PageBitmap* bitmap = engine->RenderPageBitmap(2500, 0.5f, 0);
    ASSERT_TRUE(bitmap);
    // Half of 842 by 595 is 421 by 297.5, and the height comes out as 298. The first page's size,
    // which stands in until measuring ends, would give 306 by 396 instead.
    EXPECT_EQ(SizeI(421, 298), bitmap->size);
    delete bitmap;
}

// The model over the real PDF engine lays out a real document exactly as it
// lays out the same pages given by the fake engine, whose layouts are checked
// by hand in the layout table: every mode, zoom and rotation.
#include <objidl.h>

#include <string>
#include <vector>

#include "ModelTestFixture.h"
#include "TvPdfViewer/engine/PdfEngine.h"
#include "TvPdfViewer/engine/EngineTestUtil.h"
#include "TvPdfViewer/engine/PdfBuilder.h"

namespace {

std::string Number(double v) { return std::to_string(static_cast<int>(v)); }

// The mixed pages as a PDF: the same boxes and rotations, each page filled
// with ink over its whole box, so that fit content measures the box too.
std::string MixedPagesPdf() {
    std::vector<TestPage> pages;
    for (const FakePage& fake : MixedPages()) {
        const RectD& b = fake.box;
        TestPage page;
        page.content = "0.5 g " + Number(b.x) + " " + Number(b.y) + " " + Number(b.dx) + " " +
                       Number(b.dy) + " re f";
        page.extra = "/MediaBox [" + Number(b.x) + " " + Number(b.y) + " " + Number(b.x + b.dx) + " " +
                     Number(b.y + b.dy) + "] /Rotate " + std::to_string(fake.rotation);
        pages.push_back(page);
    }
    return PdfBuilder().BuildPages(pages);
}

struct Layout {
    SizeL documentSize;
    std::vector<RectL> positions;  // of each page while it is shown
};

Layout LayOut(BaseEngine* engine, DisplayMode mode, float zoom, int rotation) {
    RecordingCallback callback;
    DisplayModel dm(&callback);
    dm.SetScrollbarSize(SizeI(SCROLLBAR_WIDTH, SCROLLBAR_WIDTH));
    Layout layout;
    if (!dm.Load(engine, 1) || !dm.SetInitialView(mode, SizeI(700, 500)))
        return layout;
    dm.Layout(zoom, rotation);
    layout.documentSize = dm.DocumentSize();
    for (int n = 1; n <= dm.PageCount(); n++) {
        dm.ShowPage(n);
        layout.positions.push_back(dm.PageInfoFor(n)->pos);
    }
    return layout;
}

TEST(RealEngineLayout, MatchesTheFakeEnginesLayoutEverywhere) {
    std::string pdf = MixedPagesPdf();
    const DisplayMode modes[] = {DisplayMode::SinglePage, DisplayMode::Facing, DisplayMode::BookView,
                                 DisplayMode::Continuous, DisplayMode::ContinuousFacing,
                                 DisplayMode::ContinuousBookView};
    const float zooms[] = {100, 50, 250, ZoomFitPage, ZoomFitWidth, ZoomFitContent};
    for (DisplayMode mode : modes) {
        for (float zoom : zooms) {
            for (int rotation : {0, 90, 180, 270}) {
                IStream* stream = NewStreamOnBytes(pdf);
                BaseEngine* real = CreatePdfEngine(stream, nullptr);
                stream->Release();
                ASSERT_TRUE(real);
                ASSERT_TRUE(real->WaitForPageSizes(30000));
                Layout expected = LayOut(new FakeEngine(MixedPages()), mode, zoom, rotation);
                Layout actual = LayOut(real, mode, zoom, rotation);
                SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(mode) << ", zoom " << zoom
                                                << ", rotation " << rotation);
                EXPECT_EQ(expected.documentSize, actual.documentSize);
                EXPECT_EQ(expected.positions, actual.positions);
            }
        }
    }
}

}  // namespace

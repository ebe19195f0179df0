// Page text with character boxes, and the links found in it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <mupdf/fitz.h>

#include "EngineTestUtil.h"
#include "PdfBuilder.h"
#include "TestDocuments.h"
#include "TvPdfViewer/engine/PdfEngineImpl.h"

namespace {

struct TextResult {
    std::wstring text;
    std::vector<RectI> boxes;
    bool ok = false;
};

TextResult GetText(BaseEngine* engine, int pageNo, const WCHAR* sep) {
    TextResult r;
    RectI* boxes = nullptr;
    WCHAR* text = engine->PageText(pageNo, sep, &boxes);
    if (text) {
        r.ok = true;
        r.text = text;
        r.boxes.assign(boxes, boxes + r.text.size());
    }
    free(text);
    free(boxes);
    return r;
}

TEST(PageText, LinesInOrderWithOneBoxPerCharacter) {
    auto engine = LoadPdf(TextPdf());
    ASSERT_TRUE(engine);
    TextResult r = GetText(engine.get(), 1, L"\r\n");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(L"Hello world\r\nVisit www.example.com/path now.\r\n", r.text);
    // 'H' sits on the baseline y = 700 at x = 72, 20 points high at most.
    const RectI& h = r.boxes[0];
    EXPECT_NEAR(72, h.x, 1);
    EXPECT_LE(h.y, 700);
    EXPECT_GE(h.y + h.dy, 710);
    EXPECT_LE(h.y + h.dy, 722);
    // Separators have no box; characters run left to right.
    EXPECT_EQ(RectI(), r.boxes[11]);
    EXPECT_EQ(RectI(), r.boxes[12]);
    EXPECT_LT(r.boxes[0].x, r.boxes[1].x);
    // The second line lies 30 points lower.
    EXPECT_NEAR(h.y - 30, r.boxes[13].y, 2);
}

TEST(PageText, ChineseInAFontThatIsNotEmbedded) {
    std::string pdf = TextPdf();
    auto engine = LoadPdf(pdf);
    ASSERT_TRUE(engine);
    TextResult r = GetText(engine.get(), 2, L"\n");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(L"\u4E2D\u6587\u6D4B\u8BD5\n", r.text);
    // Each glyph is about one em (32 points) wide, one after the other.
    EXPECT_NEAR(72, r.boxes[0].x, 2);
    EXPECT_NEAR(32, r.boxes[0].dx, 4);
    EXPECT_NEAR(r.boxes[0].x + 32, r.boxes[1].x, 2);
    // The built-in fallback font draws real glyphs.
    Image ours = RenderWithEngine(engine.get(), 2, 1.0f, 0);
    Image reference = ReferenceRender(pdf, 2, 1.0f, 0);
    EXPECT_GT(InkPixels(ours), size_t(400));
    EXPECT_LT(CompareImages(ours, reference, 8).fractionOver, 0.0005);
}

TEST(PageText, ControlCharactersBecomeQuestionMarks) {
    auto engine = LoadPdf(OnePagePdf(
        TestPage{"BT /F1 20 Tf 72 700 Td (aAb) Tj ET",
                 "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding << /Differences "
                 "[65 /uni0007] >> >> >> >>"}));
    ASSERT_TRUE(engine);
    TextResult r = GetText(engine.get(), 1, L"\n");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(L"a?b\n", r.text);
}

TEST(PageText, TextOfAPageNotShownDoesNotKeepItLoaded) {
    auto engine = LoadPdf(TextPdf());
    ASSERT_TRUE(engine);
    auto* impl = static_cast<CPdfEngine*>(engine.get());
    EXPECT_TRUE(GetText(engine.get(), 1, L"\n").ok);
    EXPECT_EQ(nullptr, impl->LoadPage(1, true));
    ASSERT_TRUE(engine->PreloadPage(1));
    EXPECT_NE(nullptr, impl->LoadPage(1, true));
    EXPECT_EQ(GetText(engine.get(), 1, L"\n").text, L"Hello world\nVisit www.example.com/path now.\n");
}

std::vector<std::pair<std::string, fz_rect>> Links(CPdfEngine* engine, int pageNo) {
    std::vector<std::pair<std::string, fz_rect>> links;
    for (fz_link* link = engine->PageLinks(pageNo); link; link = link->next)
        links.emplace_back(link->uri ? link->uri : "", link->rect);
    return links;
}

TEST(PageText, WebAddressInTheTextBecomesALink) {
    auto engine = LoadPdf(TextPdf());
    ASSERT_TRUE(engine);
    auto links = Links(static_cast<CPdfEngine*>(engine.get()), 1);
    ASSERT_EQ(1u, links.size());
    EXPECT_EQ("http://www.example.com/path", links[0].first);
    // It covers the address on the second line (baseline 670), in page space.
    fz_rect r = links[0].second;
    EXPECT_LT(r.x0, r.x1);
    EXPECT_LT(r.y0, r.y1);
    EXPECT_GT(r.x0, 100);
    EXPECT_LT(r.x0, 140);
    EXPECT_LE(r.y0, 670);
    EXPECT_GE(r.y1, 680);
}

// An address already covered by a link annotation gets no second link; the
// annotation's rectangle is in page space.
TEST(PageText, AddressUnderAnExistingLinkIsNotAddedAgain) {
    auto engine = LoadPdf(TextPdf());
    ASSERT_TRUE(engine);
    auto links = Links(static_cast<CPdfEngine*>(engine.get()), 3);
    ASSERT_EQ(1u, links.size());
    EXPECT_EQ("http://example.org/", links[0].first);
    EXPECT_NEAR(60, links[0].second.x0, 0.01);
    EXPECT_NEAR(690, links[0].second.y0, 0.01);
    EXPECT_NEAR(400, links[0].second.x1, 0.01);
    EXPECT_NEAR(730, links[0].second.y1, 0.01);
}

}  // namespace

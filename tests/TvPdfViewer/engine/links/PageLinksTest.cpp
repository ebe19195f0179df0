// Links and comments of a page, their destinations, and named destinations.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "LinkDocuments.h"
#include "LinkTestUtil.h"
#include "StructuredPdf.h"
#include "TvPdfViewer/engine/PdfEngine.h"
#include "TvPdfViewer/engine/PdfEngineImpl.h"
#include "TvPdfViewer/engine/EngineTestUtil.h"
#include "TvPdfViewer/engine/PdfBuilder.h"
#include "support/TestSupport.h"

namespace {

constexpr double U = DEST_UNSET;
const RectD UNSET(U, U, U, U);
const RectD POINT_UNSET(U, U, 0, 0);

std::string EmbeddedPdf() { return OnePagePdf(TestPage{"0 0 1 rg 100 100 200 200 re f"}); }

struct LinkCase {
    int annot;  // index in LinksPdf's page 1 /Annots
    const char* kind;
    int page;
    RectD rect;
    const wchar_t* value;
};

// Every link annotation that yields an element; 8 (a URI that is a number),
// 17 (an unknown name) and 22 (a named action without a name) yield none.
const LinkCase LINK_CASES[] = {
    {0, "ScrollTo", 3, RectD(100, 700, 0, 0), L"<none>"},
    {1, "ScrollTo", 2, RectD(100, 200, 200, 300), L"<none>"},  // FitR, corners swapped
    {2, "ScrollTo", 4, RectD(U, 650, U, U), L"<none>"},        // FitH
    {3, "ScrollTo", 2, POINT_UNSET, L"<none>"},                // XYZ null null
    {4, "ScrollTo", 4, UNSET, L"<none>"},                      // name tree
    {5, "ScrollTo", 1, RectD(0, 792, 0, 0), L"<none>"},        // Dests dictionary
    {6, "LaunchURL", 0, UNSET, L"http://example.com/docs/guide/index.html"},
    {7, "LaunchURL", 0, UNSET, L"mailto:someone@example.com"},
    {9, "LaunchFile", 0, UNSET, L"docs\\readme.txt"},
    {10, "LaunchEmbedded", 0, UNSET, L"inner.pdf"},
    {11, "NextPage", 0, UNSET, L"<none>"},
    {12, "GoBack", 0, UNSET, L"<none>"},
    {13, "ScrollToEx", 3, RectD(10, 20, 0, 0), L"sub\\other.pdf"},
    {14, "<none>", 0, UNSET, L"<none>"},                    // JavaScript
    {15, "ScrollTo", 0, UNSET, L"<none>"},                  // page index past the end
    {16, "ScrollTo", 0, UNSET, L"<none>"},                  // an object that is no page
    {18, "ScrollTo", 2, UNSET, L"<none>"},                  // page index
    {19, "LaunchFile", 0, UNSET, L"<none>"},                // file given as a plain string
    {20, "ScrollTo", 3, RectD(U, 300, U, U), L"<none>"},    // outside its leaf's Limits
    {21, "ScrollTo", 3, RectD(10, 20, 20, 20), L"<none>"},  // named dictionary with /D
    {23, "ScrollTo", 2, UNSET, L"<none>"},
};

std::unique_ptr<PdfEngine> LoadLinks() {
    auto engine = LoadPdf(LinksPdf(EmbeddedPdf()));
    EXPECT_TRUE(engine);
    return engine;
}

void ExpectCase(PageElement* el, const LinkCase& c) {
    SCOPED_TRACE("annotation " + std::to_string(c.annot));
    EXPECT_EQ(1, el->PageNo());
    EXPECT_TRUE(SameRect(LinkBox(c.annot), el->Rect())) << RectText(el->Rect());
    PageDestination* dest = el->AsDestination();
    ASSERT_NE(nullptr, dest);
    DestFacts facts = FactsOf(dest);
    EXPECT_EQ(c.kind, facts.kind);
    EXPECT_EQ(c.page, facts.page);
    EXPECT_TRUE(SameRect(c.rect, facts.rect)) << RectText(facts.rect);
    EXPECT_EQ(c.value, facts.value);
    EXPECT_EQ(c.value, Take(el->Value()));
}

// The links of LinksPdf's page 1, in reverse order of the annotations, then
// one comment.
void ExpectEveryLinkCase(Vec<PageElement*>* elements) {
    ASSERT_TRUE(elements);
    const size_t links = sizeof(LINK_CASES) / sizeof(LINK_CASES[0]);
    ASSERT_EQ(links + 1, elements->Count());
    for (size_t i = 0; i < links; i++)
        ExpectCase(elements->At(i), LINK_CASES[links - 1 - i]);
}

// The page's elements: its links in reverse order of the annotations (the
// parser's order reversed when the page loads), then its comments.
TEST(PageLinks, ElementsOfEveryKindInPageOrder) {
    auto engine = LoadLinks();
    ASSERT_TRUE(engine);
    ElementList before(engine->PageElements(1));
    ASSERT_TRUE(before);
    EXPECT_EQ(0u, before->Count()) << "elements of a page never loaded";
    ASSERT_TRUE(engine->PreloadPage(1));
    ElementList elements(engine->PageElements(1));
    ASSERT_NO_FATAL_FAILURE(ExpectEveryLinkCase(elements.get()));
    PageElement* comment = elements->Last();
    EXPECT_EQ(nullptr, comment->AsDestination());
    EXPECT_EQ(L"\u5907\u6CE8 note", Take(comment->Value()));
    EXPECT_TRUE(SameRect(RectD(415, 460, 100, 40), comment->Rect())) << RectText(comment->Rect());
}

// A page tree whose /Count claims trillions of pages: the document has its
// four pages, and MuPDF's own page map, sized by the same count when links
// to pages are resolved, is not gigabytes: every link leads where it did.
TEST(PageLinks, ALyingPageCountLeavesLinksToPagesIntact) {
    std::string pdf = LinksPdf(EmbeddedPdf());
    size_t at = pdf.find("/Type /Pages /Kids [");
    ASSERT_NE(std::string::npos, at);
    at = pdf.find("/Count 4 ", at);
    ASSERT_NE(std::string::npos, at);
    pdf.replace(at, 9, "/Count 99999999999999 ");
    const unsigned long long peakBefore = testsupport::PeakMemoryBytes();
    auto engine = LoadPdf(pdf);
    ASSERT_TRUE(engine);
    EXPECT_EQ(4, engine->PageCount());
    ASSERT_TRUE(engine->PreloadPage(1));
    ElementList elements(engine->PageElements(1));
    ASSERT_NO_FATAL_FAILURE(ExpectEveryLinkCase(elements.get()));
    EXPECT_LT(testsupport::PeakMemoryBytes() - peakBefore, 256ull << 20);
}

TEST(PageLinks, ElementAtPrefersLinksAndIncludesEdges) {
    auto engine = LoadLinks();
    ASSERT_TRUE(engine);
    RectD box0 = LinkBox(0);
    EXPECT_EQ(nullptr, engine->ElementAt(1, PointD(box0.x + 5, box0.y + 5))) << "page not loaded";
    ASSERT_TRUE(engine->PreloadPage(1));

    struct {
        PointD pt;
        int annot;  // -1: the comment, -2: nothing
    } cases[] = {
        {PointD(box0.x + 50, box0.y + 20), 0},
        {LinkBox(2).TL(), 2},                                // corner
        {LinkBox(13).BR(), 13},                              // opposite corner
        {PointD(LinkBox(8).x + 50, LinkBox(8).y + 20), -2},  // its URI is no string
        {PointD(440, 480), 23},                              // link over the comment
        {PointD(490, 480), -1},                              // the comment alone
        {PointD(40, 40), -2},                                // a comment without text
        {PointD(300, 100), -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("point " + std::to_string(c.pt.x) + ", " + std::to_string(c.pt.y));
        std::unique_ptr<PageElement> el(engine->ElementAt(1, c.pt));
        if (c.annot == -2) {
            EXPECT_EQ(nullptr, el);
            continue;
        }
        ASSERT_NE(nullptr, el);
        if (c.annot == -1) {
            EXPECT_EQ(nullptr, el->AsDestination());
            EXPECT_EQ(L"\u5907\u6CE8 note", Take(el->Value()));
            continue;
        }
        for (const LinkCase& lc : LINK_CASES) {
            if (lc.annot == c.annot)
                ExpectCase(el.get(), lc);
        }
    }
}

// An address written as text becomes a link whose value keeps its
// non-ASCII letters.
TEST(PageLinks, DetectedAddressIsAUrlLink) {
    auto engine = LoadLinks();
    ASSERT_TRUE(engine);
    ASSERT_TRUE(engine->PreloadPage(2));
    ElementList elements(engine->PageElements(2));
    ASSERT_TRUE(elements);
    ASSERT_EQ(1u, elements->Count());
    PageElement* el = elements->At(0);
    DestFacts facts = FactsOf(el->AsDestination());
    EXPECT_EQ("LaunchURL", facts.kind);
    EXPECT_EQ(L"http://www.ex\u00E4mple.com/caf\u00E9", facts.value);
    EXPECT_EQ(0, facts.page);
    RectD r = el->Rect();
    std::unique_ptr<PageElement> hit(engine->ElementAt(2, PointD(r.x + r.dx / 2, r.y + r.dy / 2)));
    ASSERT_NE(nullptr, hit);
    EXPECT_EQ(facts.value, Take(hit->Value()));
}

// Hovering asks ElementAt on every mouse move: it must never extract the
// page's text (a whole-page interpretation on the UI thread). Addresses in
// the text join the links when the page is completed (the render thread
// does so when idle) or its elements are listed.
TEST(PageLinks, HoverNeverExtractsTextAndFindsAddressesOnceThePageIsComplete) {
    auto engine = LoadLinks();
    ASSERT_TRUE(engine);
    auto* impl = static_cast<CPdfEngine*>(engine.get());
    ASSERT_TRUE(engine->PreloadPage(2));
    // Where the address is, learnt from a second engine.
    auto probe = LoadLinks();
    ASSERT_TRUE(probe && probe->PreloadPage(2));
    ElementList listed(probe->PageElements(2));
    ASSERT_TRUE(listed && listed->Count() == 1);
    RectD r = listed->At(0)->Rect();
    PointD centre(r.x + r.dx / 2, r.y + r.dy / 2);

    std::unique_ptr<PageElement> early(engine->ElementAt(2, centre));
    EXPECT_EQ(nullptr, early);
    EXPECT_FALSE(impl->HasPageRun(2)) << "the hover interpreted the page";

    engine->CompletePage(2);
    std::unique_ptr<PageElement> hit(engine->ElementAt(2, centre));
    ASSERT_NE(nullptr, hit);
    EXPECT_EQ(L"http://www.ex\u00E4mple.com/caf\u00E9", Take(hit->Value()));
}

// A hover never waits for the document lock, which a render holds while it
// interprets a page: comments are found without it, links once complete.
TEST(PageLinks, HoverDoesNotWaitWhileARenderHoldsTheDocument) {
    auto engine = LoadLinks();
    ASSERT_TRUE(engine);
    ASSERT_TRUE(engine->PreloadPage(1));
    std::wstring value;
    ASSERT_TRUE(AnswersWhileTheDocumentIsHeld(engine.get(), [&] {
        std::unique_ptr<PageElement> comment(engine->ElementAt(1, PointD(490, 480)));
        value = comment ? Take(comment->Value()) : std::wstring(L"(none)");
    })) << "the hover waited for the document lock";
    EXPECT_EQ(L"\u5907\u6CE8 note", value);
}

// The link's infotip is not waited for either: while a render holds the
// document it has none, and it has its address once the lock is free.
TEST(PageLinks, ALinksInfotipDoesNotWaitWhileARenderHoldsTheDocument) {
    auto engine = LoadLinks();
    ASSERT_TRUE(engine);
    ASSERT_TRUE(engine->PreloadPage(2));
    engine->CompletePage(2);
    ElementList listed(engine->PageElements(2));
    ASSERT_TRUE(listed && listed->Count() == 1);
    RectD r = listed->At(0)->Rect();
    std::unique_ptr<PageElement> hit(engine->ElementAt(2, PointD(r.x + r.dx / 2, r.y + r.dy / 2)));
    ASSERT_NE(nullptr, hit);
    bool noneWhileHeld = false;
    ASSERT_TRUE(AnswersWhileTheDocumentIsHeld(engine.get(), [&] {
        WCHAR* value = hit->ValueIfReady();
        noneWhileHeld = value == nullptr;
        free(value);
    })) << "the infotip waited for the document lock";
    EXPECT_TRUE(noneWhileHeld);
    EXPECT_EQ(L"http://www.ex\u00E4mple.com/caf\u00E9", Take(hit->ValueIfReady()));
}

// Loaded from a file, an embedded PDF's value is the path with the number
// and generation of the stream that holds it.
TEST(PageLinks, EmbeddedPdfValueNamesItsStream) {
    testsupport::TempDir dir;
    std::wstring path = dir.Write(L"links.pdf", LinksPdf(EmbeddedPdf()));
    std::unique_ptr<PdfEngine> engine(CreatePdfEngineFromFile(path.c_str(), nullptr));
    ASSERT_TRUE(engine);
    ASSERT_TRUE(engine->PreloadPage(1));
    RectD box = LinkBox(10);
    std::unique_ptr<PageElement> el(engine->ElementAt(1, PointD(box.x + 10, box.y + 10)));
    ASSERT_NE(nullptr, el);
    EXPECT_EQ("LaunchEmbedded", KindText(el->AsDestination()->DestinationKind()));
    std::wstring value = Take(el->Value());
    ASSERT_EQ(0u, value.rfind(path + L":", 0)) << value;
    int num = 0, gen = -1;
    ASSERT_EQ(2, swscanf(value.c_str() + path.size(), L":%d:%d", &num, &gen)) << value;
    EXPECT_GT(num, 0);
    EXPECT_EQ(0, gen);
}

TEST(PageLinks, NamedDestinations) {
    auto engine = LoadLinks();
    ASSERT_TRUE(engine);
    struct {
        const wchar_t* name;
        int page;  // 0: not found
        RectD rect;
    } cases[] = {
        {L"chapter.two", 4, UNSET},
        {L"old.style", 1, RectD(0, 792, 0, 0)},  // the catalog's Dests dictionary
        {L"section.1", 2, RectD(72, 720, 0, 0)},
        {L"misfiled", 3, RectD(U, 300, U, U)},  // outside its leaf's Limits
        {L"with.dict", 3, RectD(10, 20, 20, 20)},
        {L"no.such.name", 0, UNSET},
        {L"", 0, UNSET},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "name " << c.name);
        std::unique_ptr<PageDestination> dest(engine->FindNamedDestination(c.name));
        if (!c.page) {
            EXPECT_EQ(nullptr, dest);
            continue;
        }
        ASSERT_NE(nullptr, dest);
        EXPECT_EQ(nullptr, dest->DestinationKind());
        EXPECT_EQ(c.page, dest->DestinationPage());
        EXPECT_TRUE(SameRect(c.rect, dest->DestinationRect())) << RectText(dest->DestinationRect());
    }
}

// Name trees whose nodes list themselves or each other among their kids:
// lookups, the links that use them and the list of embedded files all end,
// and every leaf is still read once.
TEST(PageLinks, SelfReferencingNameTreesEnd) {
    StructuredPdf pdf(2);
    int self = pdf.Reserve(), other = pdf.Reserve();
    int leaf = pdf.Add("<< /Names [(target) [" + pdf.Page(2) + " /Fit]] >>");
    pdf.Set(self, "<< /Kids [" + Ref(self) + " " + Ref(other) + "] >>");
    pdf.Set(other, "<< /Limits [(a) (z)] /Kids [" + Ref(self) + " " + Ref(leaf) + "] >>");
    int file = pdf.AddStream("/Type /EmbeddedFile", "x");
    int files = pdf.Reserve();
    pdf.Set(files, "<< /Kids [" + Ref(files) + "] /Names [(a.txt) << /Type /Filespec /F (a.txt) /EF << /F " +
                       Ref(file) + " >> >>] >>");
    pdf.SetPageExtra(1, "/Annots [<< /Subtype /Link /Rect [0 0 100 100] /Dest (target) >> "
                        "<< /Subtype /Link /Rect [200 0 300 100] /Dest (missing) >>]");
    auto engine = LoadPdf(pdf.Build("/Names << /Dests " + Ref(self) + " /EmbeddedFiles " + Ref(files) + " >>"));
    ASSERT_TRUE(engine);

    std::unique_ptr<PageDestination> found(engine->FindNamedDestination(L"target"));
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(2, found->DestinationPage());
    EXPECT_EQ(nullptr, engine->FindNamedDestination(L"missing"));

    ASSERT_TRUE(engine->PreloadPage(1));
    ElementList elements(engine->PageElements(1));
    ASSERT_TRUE(elements);
    ASSERT_EQ(1u, elements->Count());
    EXPECT_EQ(2, elements->At(0)->AsDestination()->DestinationPage());

    std::unique_ptr<DocToCItem> toc(engine->BuildOutline());
    ASSERT_TRUE(toc);
    EXPECT_EQ(L"a.txt", std::wstring(toc->title));
    EXPECT_EQ(nullptr, toc->next);
}

}  // namespace

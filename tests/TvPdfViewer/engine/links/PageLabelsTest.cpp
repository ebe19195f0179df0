// Page labels: every numbering style, prefixes, start values and ranges,
// duplicates, and damaged label trees.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LinkTestUtil.h"
#include "StructuredPdf.h"
#include "TvPdfViewer/engine/PdfEngine.h"
#include "TvPdfViewer/engine/PdfPageLabels.h"
#include "TvPdfViewer/engine/EngineTestUtil.h"

namespace {

std::vector<std::wstring> Labels(PdfEngine* engine) {
    std::vector<std::wstring> labels;
    for (int i = 1; i <= engine->PageCount(); i++)
        labels.push_back(Take(engine->PageLabel(i)));
    return labels;
}

// A document of `pages` pages whose /PageLabels is `tree`.
std::string LabelledPdf(int pages, const std::string& tree) {
    StructuredPdf pdf(pages);
    return pdf.Build("/PageLabels " + tree);
}

// All styles, prefixes in both encodings and start values; the ranges are
// split over two leaves and listed out of order.
TEST(PageLabels, EveryStyleWithPrefixesAndStartValues) {
    StructuredPdf pdf(16);
    int leaf1 = pdf.Add("<< /Limits [0 7] /Nums [5 << /S /R /St 4 >> 0 << /S /r >> 3 << /S /D /P (A-) >> "
                        "7 << /S /a >>] >>");
    int leaf2 = pdf.Add("<< /Limits [9 13] /Nums [13 << /S /D /St 10 /P " + Utf16Hex(L"\u9644\u5F55-") +
                        " >> 9 << /S /A /St 27 >> 11 << /P (Index) >>] >>");
    auto engine = LoadPdf(pdf.Build("/PageLabels << /Kids [" + Ref(leaf1) + " " + Ref(leaf2) + "] >>"));
    ASSERT_TRUE(engine);
    EXPECT_TRUE(engine->HasPageLabels());
    // Letters repeat rather than count on: 27 is AA, 28 BB.
    const std::vector<std::wstring> expected = {
        L"i",  L"ii",    L"iii",     L"A-1",           L"A-2",           L"IV",           L"V",  L"a",
        L"b",  L"AA",    L"BB",      L"Index",         L"Index.1",       L"\u9644\u5F55-10", L"\u9644\u5F55-11",
        L"\u9644\u5F55-12"};
    EXPECT_EQ(expected, Labels(engine.get()));

    struct {
        const wchar_t* label;
        int pageNo;
    } lookups[] = {
        {L"IV", 6},   {L"iii", 3},  {L"Index.1", 13}, {L"\u9644\u5F55-11", 15},
        {L"12", 12},  // no page carries it: read as a number
        {L"iv", 0},   // neither
        {L"A-2", 5},
    };
    for (const auto& l : lookups)
        EXPECT_EQ(l.pageNo, engine->PageNumberForLabel(l.label)) << l.label;
    // Pages outside the document get their number.
    EXPECT_EQ(L"17", Take(engine->PageLabel(17)));
}

TEST(PageLabels, RangesAndDuplicates) {
    struct Case {
        const char* name;
        int pages;
        std::string tree;
        std::vector<std::wstring> labels;  // empty: the document has no labels
    };
    const Case cases[] = {
        {"roman then decimal", 7, "<< /Nums [0 << /S /r >> 4 << /S /D >>] >>",
         {L"i", L"ii", L"iii", L"iv", L"1", L"2", L"3"}},
        {"first range at page 3", 4, "<< /Nums [2 << /S /D >>] >>", {L"", L"", L"1", L"2"}},
        {"the same letters twice", 2, "<< /Nums [0 << /S /A >> 1 << /S /A >>] >>", {L"A", L"A.1"}},
        {"suffix already taken", 3, "<< /Nums [0 << /P (A) >> 2 << /P (A.1) >>] >>", {L"A", L"A.2", L"A.1"}},
        {"plain numbering", 3, "<< /Nums [0 << /S /D >>] >>", {}},
        {"plain numbering with St 1", 3, "<< /Nums [0 << /S /D /St 1 >>] >>", {}},
        {"no ranges", 3, "<< /Nums [] >>", {}},
        {"start values below 1", 2, "<< /Nums [0 << /S /R /St -5 >> 1 << /S /D /St 0 >>] >>", {L"I", L"1"}},
        {"a range past the end", 3, "<< /Nums [0 << /S /D /P (p) >> 10 << /S /r >>] >>", {L"p1", L"p2", L"p3"}},
        {"keys that are no page index", 2, "<< /Nums [(x) << /S /r >> -3 << /S /a >> 0 << /S /A >>] >>",
         {L"A", L"B"}},
        {"two ranges at one page: the later wins", 2, "<< /Nums [0 << /S /r >> 0 << /S /A >>] >>", {L"A", L"B"}},
        {"lower-case letters past z", 2, "<< /Nums [0 << /S /a /St 52 >>] >>", {L"zz", L"aaa"}},
        {"unknown style: the prefix alone", 2, "<< /Nums [0 << /S /X /P (Cover) >>] >>", {L"Cover", L"Cover.1"}},
        {"label value that is no dictionary", 2, "<< /Nums [0 42] >>", {L"", L""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto engine = LoadPdf(LabelledPdf(c.pages, c.tree));
        ASSERT_TRUE(engine);
        EXPECT_EQ(!c.labels.empty(), engine->HasPageLabels());
        if (c.labels.empty()) {
            EXPECT_EQ(L"2", Take(engine->PageLabel(2)));
            EXPECT_EQ(3, engine->PageNumberForLabel(L"3"));
            EXPECT_EQ(0, engine->PageNumberForLabel(L"xii"));
        } else {
            EXPECT_EQ(c.labels, Labels(engine.get()));
        }
    }
}

// Cycles in the tree are walked once; start values so large that the
// label would be absurdly long are capped; nothing hangs.
TEST(PageLabels, DamagedTrees) {
    {
        StructuredPdf pdf(3);
        int node = pdf.Reserve();
        int leaf = pdf.Add("<< /Nums [0 << /S /r >>] >>");
        pdf.Set(node, "<< /Kids [" + Ref(leaf) + " " + Ref(node) + "] >>");
        auto engine = LoadPdf(pdf.Build("/PageLabels " + Ref(node)));
        ASSERT_TRUE(engine);
        EXPECT_EQ((std::vector<std::wstring>{L"i", L"ii", L"iii"}), Labels(engine.get()));
    }
    {
        auto engine = LoadPdf(LabelledPdf(3, "<< /Nums [0 << /S /R /St 2147483647 >>] >>"));
        ASSERT_TRUE(engine);
        EXPECT_EQ((std::vector<std::wstring>{L"MMMMMMMMMM", L"MMMMMMMMMM.1", L"MMMMMMMMMM.2"}), Labels(engine.get()));
    }
    {
        auto engine = LoadPdf(LabelledPdf(2, "<< /Nums [0 << /S /a /St 99999999999 >>] >>"));
        ASSERT_TRUE(engine);
        std::vector<std::wstring> labels = Labels(engine.get());
        EXPECT_EQ(std::wstring(MAX_LABEL_LENGTH, L'p'), labels[0]);
        EXPECT_EQ(std::wstring(MAX_LABEL_LENGTH, L'p') + L".1", labels[1]);
    }
    {
        auto engine = LoadPdf(LabelledPdf(2, "<< /Nums [2147483647 << /S /r >> 0 << /S /D /St 2147483647 >>] >>"));
        ASSERT_TRUE(engine);
        EXPECT_EQ((std::vector<std::wstring>{L"2147483647", L"2147483647.1"}), Labels(engine.get()));
    }
}

// A prefix of a megabyte over thousands of pages: the labels are cut, and
// no page's label is kept (they once took gigabytes, built at once for every
// page). Labels made unique by ".k" are found by their text too.
TEST(PageLabels, LongPrefixesAreCutAndNeverKeptPerPage) {
    const int pages = 3000;
    const std::string prefix(1 << 20, 'L');
    const std::wstring cut(MAX_LABEL_PREFIX, L'L');
    {
        auto engine = LoadPdf(LabelledPdf(pages, "<< /Nums [0 << /S /D /P (" + prefix + ") >>] >>"));
        ASSERT_TRUE(engine);
        EXPECT_EQ(cut + L"1", Take(engine->PageLabel(1)));
        EXPECT_EQ(cut + L"3000", Take(engine->PageLabel(pages)));
        EXPECT_EQ(2999, engine->PageNumberForLabel((cut + L"2999").c_str()));
        EXPECT_EQ(12, engine->PageNumberForLabel(L"12"));  // no page has it: read as a number
    }
    {
        // No style: every page has the prefix alone, made unique.
        auto engine = LoadPdf(LabelledPdf(pages, "<< /Nums [0 << /P (" + prefix + ") >>] >>"));
        ASSERT_TRUE(engine);
        EXPECT_EQ(cut, Take(engine->PageLabel(1)));
        EXPECT_EQ(cut + L".1", Take(engine->PageLabel(2)));
        EXPECT_EQ(cut + L".2999", Take(engine->PageLabel(pages)));
        EXPECT_EQ(1, engine->PageNumberForLabel(cut.c_str()));
        EXPECT_EQ(1501, engine->PageNumberForLabel((cut + L".1500").c_str()));
    }
}

TEST(PageLabels, FormatsOfEveryStyle) {
    struct {
        PageLabelStyle style;
        const wchar_t* prefix;
        int n;
        const wchar_t* label;
    } cases[] = {
        {PageLabelStyle::Decimal, L"p-", 12, L"p-12"},
        {PageLabelStyle::Decimal, nullptr, 7, L"7"},
        {PageLabelStyle::UpperRoman, nullptr, 1994, L"MCMXCIV"},
        {PageLabelStyle::LowerRoman, L"", 4, L"iv"},
        {PageLabelStyle::LowerRoman, L"x", 10001, L"xmmmmmmmmmm"},
        {PageLabelStyle::UpperLetters, nullptr, 1, L"A"},
        {PageLabelStyle::UpperLetters, nullptr, 26, L"Z"},
        {PageLabelStyle::UpperLetters, nullptr, 27, L"AA"},
        {PageLabelStyle::UpperLetters, nullptr, 53, L"AAA"},
        {PageLabelStyle::LowerLetters, L"S-", 28, L"S-bb"},
        {PageLabelStyle::None, L"Cover", 3, L"Cover"},
        {PageLabelStyle::None, nullptr, 3, L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.label, Take(FormatPageLabel(c.style, c.prefix, c.n))) << c.label;

    struct {
        const char* name;
        PageLabelStyle style;
    } styles[] = {{"D", PageLabelStyle::Decimal},     {"d", PageLabelStyle::None},
                  {"R", PageLabelStyle::UpperRoman},  {"r", PageLabelStyle::LowerRoman},
                  {"A", PageLabelStyle::UpperLetters}, {"a", PageLabelStyle::LowerLetters},
                  {"", PageLabelStyle::None},         {"Roman", PageLabelStyle::None}};
    for (const auto& s : styles)
        EXPECT_EQ(s.style, PageLabelStyleOf(s.name)) << s.name;
}

}  // namespace

// The page box shows a label at every page change, while a page's first
// drawing may hold the document for its whole run: labels once read are
// given without the document lock.
TEST(PageLabels, ReadLabelsDoNotWaitWhileADrawingHoldsTheDocument) {
    auto engine = LoadPdf(LabelledPdf(3, "<< /Nums [0 << /S /r >>] >>"));
    ASSERT_TRUE(engine);
    ASSERT_TRUE(engine->HasPageLabels());
    std::wstring answer;
    ASSERT_TRUE(AnswersWhileTheDocumentIsHeld(engine.get(), [&] {
        answer = Take(engine->PageLabel(2)) + L"|" + std::to_wstring(engine->PageNumberForLabel(L"iii"));
    })) << "the label look-up waited for the document lock";
    EXPECT_EQ(L"ii|3", answer);
}

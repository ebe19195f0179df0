// Text pagination on the printer: page starts for a known paper size, font and margins.
#include <gtest/gtest.h>

#include <richedit.h>

#include <algorithm>
#include <memory>

#include "winkit/PrivateHeap.h"
#include "print/PrintFixture.h"
#include "support/TestSupport.h"
#include "views/TextView.h"
#include "winkit/Printer.h"

namespace {

class PaginationTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(winkit::CreatePrivateHeap());
        host_ = CreateWindowExW(0, L"STATIC", nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr,
                                nullptr, nullptr, nullptr);
        view_.reset(new CTextView());
        ASSERT_NE(view_->Create(host_, RECT{0, 0, 600, 400}), nullptr);
        std::wstring printer = winkit::DefaultPrinterName();
        ASSERT_FALSE(printer.empty()) << "no default printer (is CUPS with the PDF queue running?)";
        ASSERT_TRUE(printer_.Open(printer));
        ASSERT_TRUE(printer_.CopyDefaultDevMode(devMode_));
    }
    void TearDown() override {
        view_.reset();
        DestroyWindow(host_);
    }

    void SetLines(const std::vector<std::wstring>& lines) {
        std::wstring text;
        for (const std::wstring& line : lines)
            text += line + L"\r\n";
        view_->SetUtf16Text(reinterpret_cast<const BYTE*>(text.c_str()), text.size() * sizeof(wchar_t));
    }

    // A printer context on paper of that size, portrait.
    HDC PrinterOn(short paper) {
        DEVMODEW* mode = devMode_.Get();
        mode->dmFields |= DM_PAPERSIZE | DM_ORIENTATION;
        mode->dmPaperSize = paper;
        mode->dmOrientation = DMORIENT_PORTRAIT;
        return printer_.CreatePrinterDC(mode);
    }

    HWND host_ = nullptr;
    std::unique_ptr<CTextView> view_;
    winkit::Printer printer_;
    winkit::DevModeBlock devMode_;
};

// GDI's measures of the 12-point font on the printer: a line's height and the
// advance of one Chinese character, in device units.
struct FontMeasures {
    int lineHeight;
    int hanziAdvance;
};

FontMeasures MeasureFont(HDC dc, const LOGFONTW& screenFont) {
    LOGFONTW font = screenFont;
    font.lfHeight = -MulDiv(12, GetDeviceCaps(dc, LOGPIXELSY), 72);
    HFONT created = CreateFontIndirectW(&font);
    HGDIOBJ old = SelectObject(dc, created);
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    SIZE hanzi = {};
    GetTextExtentPoint32W(dc, L"中", 1, &hanzi);
    SelectObject(dc, old);
    DeleteObject(created);
    return FontMeasures{metrics.tmHeight, hanzi.cx};
}

TEST_F(PaginationTest, PagesStartWhereTheLinesNoLongerFit) {
    LOGFONTW font = {};
    font.lfHeight = -16;  // 12 points on the 96-dpi screen
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpyW(font.lfFaceName, L"SimSun");
    ASSERT_TRUE(view_->ApplyFont(font));

    // A4 is 2479 x 3508 and Letter 2550 x 3300 device units at 300 dpi; a
    // margin of 1000 thousandths of an inch is 300 units.
    struct Case {
        const char* name;
        short paper;
        RECT margins;
        int charactersPerLine;  // of each numbered paragraph
        int textWidth, textHeight;  // paper less margins, device units
    } cases[] = {
        {"A4, 1 inch", DMPAPER_A4, {1000, 1000, 1000, 1000}, 20, 2479 - 600, 3508 - 600},
        {"Letter, 1 inch", DMPAPER_LETTER, {1000, 1000, 1000, 1000}, 20, 2550 - 600, 3300 - 600},
        {"A4, 2 inch top, 1.5 inch bottom", DMPAPER_A4, {500, 2000, 500, 1500}, 20, 2479 - 300, 3508 - 1050},
        {"A4, paragraphs of two lines", DMPAPER_A4, {1000, 1000, 1000, 1000}, 60, 2479 - 600, 3508 - 600},
    };
    for (const Case& c : cases) {
        std::vector<std::wstring> lines;
        for (int i = 0; i < 150; ++i)
            lines.push_back(std::wstring(static_cast<size_t>(c.charactersPerLine), L"甲乙丙丁"[i % 4]));
        SetLines(lines);
        HDC dc = PrinterOn(c.paper);
        ASSERT_TRUE(dc) << c.name;
        ASSERT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 300) << c.name;
        FontMeasures measures = MeasureFont(dc, font);
        view_->Margins() = c.margins;
        ASSERT_TRUE(view_->Paginate(dc)) << c.name;
        DeleteDC(dc);

        // Whole lines per page; a paragraph wider than the text takes two lines.
        int linesPerPage = c.textHeight / measures.lineHeight;
        int firstLineCharacters = std::min(c.charactersPerLine, c.textWidth / measures.hanziAdvance);
        int linesPerParagraph = firstLineCharacters < c.charactersPerLine ? 2 : 1;
        LONG paragraph = c.charactersPerLine + 1;  // with its '\r'
        std::vector<LONG> expected;
        for (int line = 0; line < 150 * linesPerParagraph; line += linesPerPage) {
            LONG start = line / linesPerParagraph * paragraph;
            if (line % linesPerParagraph)
                start += firstLineCharacters;
            expected.push_back(start);
        }
        EXPECT_EQ(view_->PageStarts(), expected)
            << c.name << ": " << linesPerPage << " lines of " << measures.lineHeight << " units per page";
    }
}

TEST_F(PaginationTest, EmptyTextAndNoRoomGiveOneEmptyPage) {
    SetLines({});
    HDC dc = PrinterOn(DMPAPER_A4);
    ASSERT_TRUE(dc);
    ASSERT_TRUE(view_->Paginate(dc));
    EXPECT_EQ(view_->PageStarts(), std::vector<LONG>{0});
    // Margins larger than the paper leave no line: one page, and no endless loop.
    SetLines(NumberedChineseLines(10));
    view_->Margins() = RECT{1000, 6000, 1000, 6000};
    ASSERT_TRUE(view_->Paginate(dc));
    EXPECT_EQ(view_->PageStarts(), std::vector<LONG>{0});
    DeleteDC(dc);
    EXPECT_FALSE(view_->Paginate(nullptr));
}

// A long text paginates whole right after it was set, though its rest was
// still to go into the control: the pages of a text set in one step.
TEST_F(PaginationTest, LongTextSetInTwoStepsHasAllItsPages) {
    // Lines ended by "\n" alone: a stream that splits a "\r\n" between two of
    // its buffers makes two paragraph ends of it under Wine.
    std::wstring text;
    for (int i = 1; i <= 3000; ++i)
        text += L"第 " + std::to_wstring(i) + L" 行\n";
    HDC dc = PrinterOn(DMPAPER_A4);
    ASSERT_TRUE(dc);
    view_->SetUtf16Text(reinterpret_cast<const BYTE*>(text.c_str()), text.size() * sizeof(wchar_t));
    ASSERT_TRUE(view_->Paginate(dc));
    std::vector<LONG> inOneStep = view_->PageStarts();
    ASSERT_GT(inOneStep.size(), 20u);

    view_->SetText(text);
    ASSERT_TRUE(view_->TextPending()) << "the text went in at once";
    ASSERT_TRUE(view_->Paginate(dc));
    DeleteDC(dc);
    EXPECT_EQ(view_->PageStarts(), inOneStep);
}

}  // namespace

// Printing text and image documents on the PDF queue, and the messages when
// there is no printer. The printed files are read back with MuPDF.
#include <windows.h>
#include <dlgs.h>
#include <richedit.h>

#include "app/ResourceIds.h"
#include "print/PrintDialogDriver.h"
#include "print/PrintFixture.h"
#include "support/DialogWatcher.h"
#include "support/TestSupport.h"
#include "views/ImageFixtures.h"

namespace {

using printtest::PageSetupAnswer;
using printtest::PrintDialogAnswer;

class PrintJobTest : public PrintTest {};

TEST_F(PrintJobTest, ThreePageTextPrintsAllPagesOrTheChosenRange) {
    OpenText(NumberedChineseLines(THREE_PAGE_LINES));
    ASSERT_TRUE(frame_->HasPrinter());

    PrintDialogAnswer all;
    PdfFacts printed = PrintWith(Frame(), ID_FILE_PRINT, all);
    ASSERT_EQ(frame_->TextView()->PageCount(), 3) << "the fixture must make three pages";
    EXPECT_TRUE(all.pagesOffered);
    EXPECT_EQ(all.shownFrom, L"1");
    EXPECT_EQ(all.shownTo, L"3");
    EXPECT_EQ(printed.pages, 3);

    // Pages 2 to 3: the job prints page indexes 1 and 2.
    PrintDialogAnswer range;
    range.printRange = true;
    range.from = 2;
    range.to = 3;
    PdfFacts second = PrintWith(Frame(), ID_TB_PRINT, range);
    ASSERT_EQ(second.pages, 2);
    ASSERT_EQ(printed.pages, 3);
    EXPECT_EQ(second.pageTexts[0], printed.pageTexts[1]);
    EXPECT_EQ(second.pageTexts[1], printed.pageTexts[2]);
    // Each page starts where the pagination put its break.
    const std::vector<LONG>& starts = frame_->TextView()->PageStarts();
    int linesPerPage = static_cast<int>(SendMessageW(frame_->TextView()->Hwnd(), EM_EXLINEFROMCHAR, 0, starts[1]));
    EXPECT_EQ(FirstLineNumber(printed.pageTexts[0]), 1);
    EXPECT_EQ(FirstLineNumber(second.pageTexts[0]), linesPerPage + 1);
}

TEST_F(PrintJobTest, ImageFillsThePrintableAreaInItsProportions) {
    // 400 x 300: wider than the paper's proportions, so it takes the printable width.
    OpenImage(viewtest::EncodeQuadrants(L"image/png", 400, 300));
    ASSERT_TRUE(frame_->HasPrinter());
    PrintDialogAnswer answer;
    PdfFacts printed = PrintWith(Frame(), ID_FILE_PRINT, answer);
    EXPECT_EQ(answer.shownTo, L"1");
    ASSERT_EQ(printed.pages, 1);

    // Uses the frame's own device mode, so the paper and resolution measured here are those the
    // frame prints with.
    HDC dc = CreateDCW(nullptr, winkit::DefaultPrinterName().c_str(), nullptr, frame_->PrinterDevMode());
    ASSERT_TRUE(dc);
    // The printable area in points, from the paper's corner.
    double toPointsX = 72.0 / GetDeviceCaps(dc, LOGPIXELSX), toPointsY = 72.0 / GetDeviceCaps(dc, LOGPIXELSY);
    double left = GetDeviceCaps(dc, PHYSICALOFFSETX) * toPointsX;
    double top = GetDeviceCaps(dc, PHYSICALOFFSETY) * toPointsY;
    // Takes the unprintable strip to be equally wide on both sides. For example, at 600 dpi a
    // paper width of 4960 with an offset of 100 leaves 4760 pixels, or 571.2 points.
    double width = (GetDeviceCaps(dc, PHYSICALWIDTH) - 2 * GetDeviceCaps(dc, PHYSICALOFFSETX)) * toPointsX;
    DeleteDC(dc);
    RECT ink = printed.inkBoxes[0];
    EXPECT_NEAR(ink.left, left, 2.0);
    EXPECT_NEAR(ink.top, top, 2.0);
    EXPECT_NEAR(ink.right - ink.left, width, 2.0);
    // The picture is 400 x 300, so its height is three quarters of its width: 571.2 points wide
    // makes 428.4 high.
    EXPECT_NEAR(ink.bottom - ink.top, width * 3 / 4, 2.0);
}

// A picture tagged as taken with the camera turned prints upright: 400 x 300
// as stored, 300 x 400 on paper, as wide as the printable area.
TEST_F(PrintJobTest, ATurnedPhotoPrintsUpright) {
    OpenImage(viewtest::OrientedTiff(400, 300, viewtest::QuadrantPixels(400, 300), 6));
    ASSERT_TRUE(frame_->ImageView());
    PrintDialogAnswer answer;
    PdfFacts printed = PrintWith(Frame(), ID_FILE_PRINT, answer);
    ASSERT_EQ(printed.pages, 1);
    RECT ink = printed.inkBoxes[0];
    EXPECT_NEAR(ink.bottom - ink.top, (ink.right - ink.left) * 4.0 / 3, 2.0);
}

TEST_F(PrintJobTest, PageSetupMarginsApplyToTheNextPrint) {
    OpenText(NumberedChineseLines(THREE_PAGE_LINES));
    PageSetupAnswer margins{L"50", L"60", L"30", L"60"};
    ASSERT_TRUE(RunPageSetup(ID_FILE_PAGE_SETUP, margins));
    // The regional unit here is the millimetre: 1 inch shows as 25.4.
    EXPECT_EQ(margins.shownLeft.substr(0, 4), L"25.4");
    // Thousandths of an inch: 50 mm = 1968.5, 60 mm = 2362.2, 30 mm = 1181.1.
    RECT kept = frame_->TextView()->Margins();
    EXPECT_EQ(kept.left, 1969);
    EXPECT_EQ(kept.top, 2362);
    EXPECT_EQ(kept.right, 1181);
    EXPECT_EQ(kept.bottom, 2362);

    PrintDialogAnswer answer;
    PdfFacts printed = PrintWith(Frame(), ID_FILE_PRINT, answer);
    ASSERT_GE(printed.pages, 4) << "less room per page, more pages";
    RECT ink = printed.inkBoxes[0];
    double mm = 72.0 / 25.4;
    EXPECT_NEAR(ink.left, 50 * mm, 3.0);
    EXPECT_GE(ink.top, 60 * mm - 1);
    EXPECT_LT(ink.top, 60 * mm + 20);
}

TEST_F(PrintJobTest, ImageMarginsFromPageSetupMoveThePicture) {
    OpenImage(viewtest::EncodeQuadrants(L"image/png", 300, 400));
    PageSetupAnswer margins{L"20", L"30", L"20", L"30"};
    ASSERT_TRUE(RunPageSetup(ID_PV_PRINT_SETUP, margins));
    // An image starts with no margins, unlike the text's 1 inch.
    EXPECT_EQ(margins.shownLeft.substr(0, 1), L"0");
    RECT kept = frame_->ImageView()->Margins();  // hundredths of a millimetre
    EXPECT_EQ(kept.left, 2000);
    EXPECT_EQ(kept.top, 3000);

    PrintDialogAnswer answer;
    PdfFacts printed = PrintWith(Frame(), ID_FILE_PRINT, answer);
    ASSERT_EQ(printed.pages, 1);
    HDC dc = CreateDCW(nullptr, winkit::DefaultPrinterName().c_str(), nullptr, frame_->PrinterDevMode());
    ASSERT_TRUE(dc);
    double offsetX = GetDeviceCaps(dc, PHYSICALOFFSETX) * 72.0 / GetDeviceCaps(dc, LOGPIXELSX);
    double offsetY = GetDeviceCaps(dc, PHYSICALOFFSETY) * 72.0 / GetDeviceCaps(dc, LOGPIXELSY);
    DeleteDC(dc);
    double mm = 72.0 / 25.4;
    // Image margins count from the printable area, not from the paper's edge as for text, so the
    // printer's offset is added: 20 mm is 56.7 points and 30 mm is 85.0, each on top of it.
    EXPECT_NEAR(printed.inkBoxes[0].left, offsetX + 20 * mm, 2.0);
    EXPECT_NEAR(printed.inkBoxes[0].top, offsetY + 30 * mm, 2.0);
}

TEST_F(PrintJobTest, PreviewPrintButtonPrintsAndGoToPageStaysGoToPage) {
    OpenText(NumberedChineseLines(THREE_PAGE_LINES));
    {
        testsupport::DialogWatcher watcher;
        Command(ID_GOTO_PAGE);  // outside the preview: go to page, nothing for a text
        EXPECT_TRUE(watcher.SeenDialogs().empty());
    }
    Command(ID_FILE_PRINT_PREVIEW);
    ASSERT_TRUE(frame_->IsPreviewMode());
    PrintDialogAnswer answer;
    PrintedPdf output;
    {
        testsupport::DialogWatcher watcher([&](HWND dialog) {
            if (IsPrintDialog(dialog))
                printtest::AnswerPrintDialog(dialog, answer);
        });
        SendMessageW(Frame(), WM_COMMAND, MAKEWPARAM(ID_PV_PRINT, BN_CLICKED),
                     reinterpret_cast<LPARAM>(frame_->PreviewToolBar()));
    }
    ASSERT_TRUE(answer.seen);
    EXPECT_TRUE(frame_->IsPreviewMode());
    PdfFacts printed;
    std::wstring path = output.Wait();
    ASSERT_FALSE(path.empty());
    ASSERT_TRUE(ReadPdf(path, printed));
    EXPECT_EQ(printed.pages, 3);
}

// Without a printer (no default printer, or one that cannot be opened), print
// and preview say so, for text and image, and the view stays as it was.
TEST_F(PrintJobTest, NoPrinterShowsTheMessagesAndKeepsTheView) {
    struct Case {
        const char* name;
        CMainFrame::PrinterNameLookup lookup;
        bool image;
    } cases[] = {
        {"text, no default printer", [] { return std::wstring(); }, false},
        {"image, no default printer", [] { return std::wstring(); }, true},
        {"text, printer gone", [] { return std::wstring(L"已删除的打印机"); }, false},
        {"image, printer gone", [] { return std::wstring(L"已删除的打印机"); }, true},
    };
    for (const Case& c : cases) {
        // Each case gets its own frame, so no printer, document or view is carried over from the
        // case before; the first round also replaces the frame made in SetUp.
        RecreateFrame();
        frame_->SetDefaultPrinterLookup(c.lookup);
        if (c.image)
            OpenImage(viewtest::EncodeQuadrants(L"image/png", 40, 30));
        else
            OpenText(NumberedChineseLines(5));
        EXPECT_FALSE(frame_->HasPrinter()) << c.name;
        HWND view = c.image ? frame_->ImageView()->Hwnd() : frame_->TextView()->Hwnd();

        // Created once the document is open, so it records just what the two commands show: entry
        // 0 belongs to print and entry 1 to preview.
        testsupport::DialogWatcher watcher;
        Command(ID_FILE_PRINT);
        Command(ID_FILE_PRINT_PREVIEW);
        // An assert, because the entries are indexed below.
        ASSERT_EQ(watcher.SeenDialogs().size(), 2u) << c.name;
        EXPECT_EQ(watcher.SeenDialogs()[0].caption, L"错误") << c.name;
        EXPECT_EQ(watcher.SeenDialogs()[0].text, L"打印失败，请检查当前打印机连接是否正确！") << c.name;
        EXPECT_EQ(watcher.SeenDialogs()[1].caption, L"错误") << c.name;
        EXPECT_EQ(watcher.SeenDialogs()[1].text, L"打印预览失败，请检查当前打印机连接是否正确！") << c.name;
        EXPECT_FALSE(frame_->IsPreviewMode()) << c.name;
        // The preview must not have taken the view's place, even for a failed attempt.
        EXPECT_EQ(frame_->ClientWindow(), view) << c.name;
        EXPECT_TRUE(IsWindowVisible(view)) << c.name;
    }
}

// The default printer opens after the document's first page is painted; a
// preview asked for before that opens it itself.
TEST_F(PrintJobTest, PreviewRightAfterTheOpenOpensTheDuePrinterFirst) {
    StartTextOpen({L"第一行", L"第二行"});
    ASSERT_TRUE(frame_->TextView());
    ASSERT_TRUE(frame_->PrinterOpenDue()) << "the printer was opened before the first paint";
    EXPECT_FALSE(frame_->HasPrinter());

    Command(ID_FILE_PRINT_PREVIEW);
    EXPECT_TRUE(frame_->IsPreviewMode());
    EXPECT_TRUE(frame_->HasPrinter());
    EXPECT_FALSE(frame_->PrinterOpenDue());
    EXPECT_EQ(frame_->TextView()->PageCount(), 1);
}

}  // namespace


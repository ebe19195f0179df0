// The print preview of text and image documents inside the frame: entering
// and leaving, paging with the keys and buttons within the page range, the
// paper drawn in the window, and margins changed while it is shown.
#include <windows.h>
#include <commctrl.h>
#include <richedit.h>

#include "app/ResourceIds.h"
#include "print/PrintDialogDriver.h"
#include "print/PrintFixture.h"
#include "support/TestSupport.h"
#include "views/ImageFixtures.h"
#include "views/ViewHost.h"

namespace {

// A key as the reader's message loop offers it to the frame's filter.
void PressKey(CMainFrame& frame, WPARAM key) {
    // Without a focused window the key is addressed to the frame itself.
    MSG msg = {GetFocus() ? GetFocus() : frame.Hwnd(), WM_KEYDOWN, key, 0, 0, {0, 0}};
    // The message goes to the filter alone and is not dispatched afterwards, so a key the filter
    // does not take has no effect here.
    frame.PreTranslateMessage(&msg);
}

// The first call returns the size and the second copies the record bytes. Tests compare these
// bytes to tell whether two pages were drawn differently.
std::vector<BYTE> MetafileBits(HENHMETAFILE metafile) {
    std::vector<BYTE> bits(GetEnhMetaFileBits(metafile, 0, nullptr));
    GetEnhMetaFileBits(metafile, static_cast<UINT>(bits.size()), bits.data());
    return bits;
}

class PreviewTest : public PrintTest {
protected:
    HWND PreviewWindow() const { return frame_->Preview().Hwnd(); }
};

TEST_F(PreviewTest, TextPreviewStepsThroughItsPagesWithinBounds) {
    OpenText(NumberedChineseLines(THREE_PAGE_LINES));
    HWND view = frame_->TextView()->Hwnd();
    CHARRANGE selection = {300, 320};
    SendMessageW(view, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    SendMessageW(view, EM_LINESCROLL, 0, 40);
    LRESULT firstVisible = SendMessageW(view, EM_GETFIRSTVISIBLELINE, 0, 0);

    Command(ID_FILE_PRINT_PREVIEW);
    ASSERT_TRUE(frame_->IsPreviewMode());
    EXPECT_EQ(frame_->ClientWindow(), PreviewWindow());
    EXPECT_TRUE(IsWindowVisible(PreviewWindow()));
    EXPECT_FALSE(IsWindowVisible(view));
    EXPECT_FALSE(BandVisible(frame_->ReBar(), 1));
    EXPECT_TRUE(BandVisible(frame_->ReBar(), 2));
    const winkit::PrintPreviewWindow& preview = frame_->Preview();
    int last = frame_->TextView()->PageCount() - 1;
    ASSERT_EQ(last, 2);
    EXPECT_EQ(preview.LastPage(), last);
    EXPECT_EQ(preview.CurrentPage(), 0);
    ASSERT_NE(preview.Metafile(), nullptr);
    std::vector<BYTE> firstPage = MetafileBits(preview.Metafile());

    // Each step: a key or button, and the page shown after it.
    struct Step {
        const char* what;
        UINT command;  // 0: the key below
        WPARAM key;
        int page;
    } steps[] = {
        {"Left on the first page", 0, VK_LEFT, 0},
        {"previous button on the first page", ID_PV_PREV_PAGE, 0, 0},
        {"Right", 0, VK_RIGHT, 1},
        {"next button", ID_PV_NEXT_PAGE, 0, 2},
        {"Right on the last page", 0, VK_RIGHT, 2},
        {"next button on the last page", ID_PV_NEXT_PAGE, 0, 2},
        {"previous button", ID_PV_PREV_PAGE, 0, 1},
        {"Left", 0, VK_LEFT, 0},
    };
    for (const Step& step : steps) {
        if (step.command)
            Command(step.command);
        else
            PressKey(*frame_, step.key);
        EXPECT_EQ(preview.CurrentPage(), step.page) << step.what;
    }
    // The page shown is the page asked for, not a copy of the first.
    Command(ID_NEXT_PAGE);
    ASSERT_EQ(preview.CurrentPage(), 1);
    EXPECT_NE(MetafileBits(preview.Metafile()), firstPage);

    // Leaving shows the view as it was.
    Command(ID_PV_CLOSE);
    EXPECT_FALSE(frame_->IsPreviewMode());
    EXPECT_EQ(frame_->ClientWindow(), view);
    EXPECT_TRUE(IsWindowVisible(view));
    EXPECT_FALSE(IsWindowVisible(PreviewWindow()));
    EXPECT_TRUE(BandVisible(frame_->ReBar(), 1));
    EXPECT_FALSE(BandVisible(frame_->ReBar(), 2));
    CHARRANGE kept = {};
    SendMessageW(view, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&kept));
    EXPECT_EQ(kept.cpMin, 300);
    EXPECT_EQ(kept.cpMax, 320);
    EXPECT_EQ(SendMessageW(view, EM_GETFIRSTVISIBLELINE, 0, 0), firstVisible);
    // Outside the preview the arrow keys are still commands, and change nothing.
    PressKey(*frame_, VK_RIGHT);
    EXPECT_EQ(SendMessageW(view, EM_GETFIRSTVISIBLELINE, 0, 0), firstVisible);
}

TEST_F(PreviewTest, PreviewShowsThePaperWithThePageDrawnOnIt) {
    OpenText(NumberedChineseLines(THREE_PAGE_LINES));
    Command(ID_FILE_PRINT_PREVIEW);
    ASSERT_TRUE(frame_->IsPreviewMode());
    ASSERT_TRUE(testsupport::PumpUntil([this] { return testsupport::NothingLeftToPaint(PreviewWindow()); }));

    RECT paper = frame_->Preview().PaperRect();
    ASSERT_FALSE(IsRectEmpty(&paper));
    const DEVMODEW* mode = frame_->PrinterDevMode();
    ASSERT_NE(mode, nullptr);
    HDC dc = CreateDCW(nullptr, winkit::DefaultPrinterName().c_str(), nullptr, mode);
    ASSERT_TRUE(dc);
    double proportions = static_cast<double>(GetDeviceCaps(dc, PHYSICALHEIGHT)) / GetDeviceCaps(dc, PHYSICALWIDTH);
    // One inch of paper in the window's pixels.
    int inchX = MulDiv(paper.right - paper.left, GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, PHYSICALWIDTH));
    DeleteDC(dc);
    EXPECT_NEAR(static_cast<double>(paper.bottom - paper.top) / (paper.right - paper.left), proportions, 0.01);
    RECT client = {};
    GetClientRect(PreviewWindow(), &client);
    EXPECT_NEAR((paper.left + paper.right) / 2, client.right / 2, 1);
    EXPECT_NEAR((paper.top + paper.bottom) / 2, client.bottom / 2, 1);

    viewtest::ClientPixels pixels(PreviewWindow());
    COLORREF white = RGB(255, 255, 255);
    EXPECT_EQ(pixels.At(paper.left + 2, paper.top + 2), white) << "the paper's corner, inside the margin";
    EXPECT_NE(pixels.At(paper.left / 2, client.bottom / 2), white) << "the window around the paper";
    // Text lies inside the 1-inch margins and nowhere in them.
    bool inkInside = false, inkInMargin = false;
    for (int y = paper.top; y < paper.bottom; ++y) {
        for (int x = paper.left; x < paper.right; ++x) {
            if (viewtest::SameColour(pixels.At(x, y), white, 60))
                continue;
            if (x < paper.left + inchX * 9 / 10)
                inkInMargin = true;
            else
                inkInside = true;
        }
    }
    EXPECT_TRUE(inkInside);
    EXPECT_FALSE(inkInMargin);
}

TEST_F(PreviewTest, ImagePreviewHasOnePageAndNoPageButtons) {
    OpenImage(viewtest::EncodeQuadrants(L"image/png", 400, 300));
    Command(ID_FILE_PRINT_PREVIEW);
    ASSERT_TRUE(frame_->IsPreviewMode());
    EXPECT_EQ(frame_->Preview().LastPage(), 0);
    ASSERT_NE(frame_->Preview().Metafile(), nullptr);
    // With a single page both directions must stay on page 0.
    for (UINT command : {ID_NEXT_PAGE, ID_PV_NEXT_PAGE, ID_PREV_PAGE})
        Command(command);
    EXPECT_EQ(frame_->Preview().CurrentPage(), 0);
    frame_->OnIdle();
    EXPECT_FALSE(SendMessageW(frame_->PreviewToolBar(), TB_ISBUTTONENABLED, ID_PV_NEXT_PAGE, 0));
    EXPECT_FALSE(SendMessageW(frame_->PreviewToolBar(), TB_ISBUTTONENABLED, ID_PV_PREV_PAGE, 0));
    EXPECT_TRUE(frame_->UIIsChecked(ID_FILE_PRINT_PREVIEW));

    // The toolbar toggle hides the preview's toolbar while it is shown.
    Command(ID_VIEW_TOOLBAR);
    EXPECT_FALSE(BandVisible(frame_->ReBar(), 1));
    EXPECT_FALSE(BandVisible(frame_->ReBar(), 2));
    // The same command also leaves the preview. Band 1 stays hidden then, because the toolbar was
    // switched off while the preview was shown and that choice outlasts it.
    Command(ID_FILE_PRINT_PREVIEW);
    EXPECT_FALSE(frame_->IsPreviewMode());
    EXPECT_FALSE(BandVisible(frame_->ReBar(), 1));
    // Switching the toolbar on again outside the preview brings back band 1 alone.
    Command(ID_VIEW_TOOLBAR);
    EXPECT_TRUE(BandVisible(frame_->ReBar(), 1));
    EXPECT_FALSE(BandVisible(frame_->ReBar(), 2));
    EXPECT_EQ(frame_->ClientWindow(), frame_->ImageView()->Hwnd());
}

// The numbers of the lines ("第NNN行") drawn into a preview page's recording.
int CALLBACK CollectLineNumber(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) {
    if (record->iType == EMR_EXTTEXTOUTW) {
        auto* text = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
        const wchar_t* chars =
            reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(record) + text->emrtext.offString);
        std::wstring run(chars, text->emrtext.nChars);
        int number = FirstLineNumber(run);
        if (number > 0 && run.compare(0, 1, L"第") == 0)
            reinterpret_cast<std::vector<int>*>(data)->push_back(number);
    }
    return 1;
}

std::vector<int> LineNumbersOf(HENHMETAFILE metafile) {
    std::vector<int> numbers;
    EnumEnhMetaFile(nullptr, metafile, CollectLineNumber, &numbers, nullptr);
    return numbers;
}

std::wstring TextOf(HWND hwnd) {
    wchar_t text[64] = {};
    GetWindowTextW(hwnd, text, 64);
    return text;
}

// After the page setup changes the margins and the orientation inside the
// preview, the preview shows the pages a print gives: every line on exactly
// one page, and each page starting where the printed page starts.
TEST_F(PreviewTest, PageSetupInThePreviewRepaginatesAsThePrintWill) {
    OpenText(NumberedChineseLines(THREE_PAGE_LINES));
    Command(ID_FILE_PRINT_PREVIEW);
    ASSERT_TRUE(frame_->IsPreviewMode());
    Command(ID_NEXT_PAGE);
    std::vector<LONG> portraitBreaks = frame_->TextView()->PageStarts();
    std::vector<BYTE> before = MetafileBits(frame_->Preview().Metafile());

    printtest::PageSetupAnswer margins{L"60", L"30", L"20", L"30"};
    margins.landscape = true;
    ASSERT_TRUE(RunPageSetup(ID_PV_PRINT_SETUP, margins));
    ASSERT_TRUE(frame_->IsPreviewMode());
    const DEVMODEW* mode = frame_->PrinterDevMode();
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->dmOrientation, DMORIENT_LANDSCAPE);
    std::vector<LONG> previewStarts = frame_->TextView()->PageStarts();
    EXPECT_NE(previewStarts, portraitBreaks) << "the new paper and margins must move the breaks";
    int pages = static_cast<int>(previewStarts.size());
    const winkit::PrintPreviewWindow& preview = frame_->Preview();
    EXPECT_EQ(preview.CurrentPage(), 0);
    EXPECT_EQ(preview.LastPage(), pages - 1);
    EXPECT_NE(MetafileBits(preview.Metafile()), before);
    EXPECT_EQ(TextOf(frame_->PreviewPageLabel()), L"第 1 页 / 共 " + std::to_wstring(pages) + L" 页");

    // Page by page, the lines drawn follow each other without a gap or a repeat.
    std::vector<int> shown, firstLines;
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            Command(ID_PV_NEXT_PAGE);
        ASSERT_EQ(preview.CurrentPage(), page);
        std::vector<int> lines = LineNumbersOf(preview.Metafile());
        ASSERT_FALSE(lines.empty()) << "page " << page + 1 << " shows no line";
        firstLines.push_back(lines.front());
        shown.insert(shown.end(), lines.begin(), lines.end());
    }
    std::vector<int> every(THREE_PAGE_LINES);
    for (int i = 0; i < THREE_PAGE_LINES; ++i)
        every[static_cast<size_t>(i)] = i + 1;
    EXPECT_EQ(shown, every);

    // The print job: the same breaks, the same pages.
    Command(ID_PV_CLOSE);
    printtest::PrintDialogAnswer all;
    PdfFacts printed = PrintWith(Frame(), ID_FILE_PRINT, all);
    EXPECT_EQ(frame_->TextView()->PageStarts(), previewStarts);
    ASSERT_EQ(printed.pages, pages);
    for (int page = 0; page < pages; ++page)
        EXPECT_EQ(FirstLineNumber(printed.pageTexts[static_cast<size_t>(page)]),
                  firstLines[static_cast<size_t>(page)])
            << "page " << page + 1;
    ASSERT_FALSE(printed.pageSizes.empty());
    EXPECT_GT(printed.pageSizes[0].right, printed.pageSizes[0].bottom) << "printed in landscape";

    // Find, word wrap and close leave the preview first.
    Command(ID_FILE_PRINT_PREVIEW);
    ASSERT_TRUE(frame_->IsPreviewMode());
    Command(ID_WORD_WRAP);
    EXPECT_FALSE(frame_->IsPreviewMode());
    EXPECT_TRUE(IsWindowVisible(frame_->TextView()->Hwnd()));
    Command(ID_FILE_PRINT_PREVIEW);
    ASSERT_TRUE(frame_->IsPreviewMode());
    Command(ID_FILE_CLOSE);
    EXPECT_FALSE(frame_->IsPreviewMode());
    EXPECT_FALSE(IsWindowVisible(PreviewWindow()));
    EXPECT_EQ(frame_->ClientWindow(), frame_->BackViewWindow());
    EXPECT_TRUE(BandVisible(frame_->ReBar(), 1));
}

bool HasScrollBar(HWND hwnd, int bar) {
    SCROLLBARINFO info = {};
    info.cbSize = sizeof(info);
    GetScrollBarInfo(hwnd, bar == SB_VERT ? OBJID_VSCROLL : OBJID_HSCROLL, &info);
    return !(info.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_UNAVAILABLE));
}

// The preview's zoom (fit page, fit width, actual size, in and out, from the
// toolbar or the frame's keys), scrolling a page larger than the window, and
// the page field.
TEST_F(PreviewTest, PreviewZoomsScrollsAndNamesItsPage) {
    OpenText(NumberedChineseLines(THREE_PAGE_LINES));
    Command(ID_FILE_PRINT_PREVIEW);
    ASSERT_TRUE(frame_->IsPreviewMode());
    const winkit::PrintPreviewWindow& preview = frame_->Preview();
    EXPECT_EQ(TextOf(frame_->PreviewPageLabel()), L"第 1 页 / 共 3 页");
    Command(ID_PV_NEXT_PAGE);
    EXPECT_EQ(TextOf(frame_->PreviewPageLabel()), L"第 2 页 / 共 3 页");
    for (UINT id : {ID_TB_FIT_WIDTH, ID_TB_FIT_PAGE, ID_TB_ACTUAL_SIZE, ID_TB_ZOOM_OUT, ID_TB_ZOOM_IN})
        EXPECT_NE(SendMessageW(frame_->PreviewToolBar(), TB_COMMANDTOINDEX, id, 0), -1) << id;

    HDC printer = CreateDCW(nullptr, winkit::DefaultPrinterName().c_str(), nullptr, frame_->PrinterDevMode());
    ASSERT_TRUE(printer);
    HDC screen = GetDC(nullptr);
    // The paper's width on screen at its actual size.
    int actualWidth = MulDiv(GetDeviceCaps(printer, PHYSICALWIDTH), GetDeviceCaps(screen, LOGPIXELSX),
                             GetDeviceCaps(printer, LOGPIXELSX));
    ReleaseDC(nullptr, screen);
    DeleteDC(printer);

    auto client = [&] {
        RECT rect = {};
        GetClientRect(PreviewWindow(), &rect);
        return rect;
    };
    auto paperWidth = [&] {
        RECT paper = preview.PaperRect();
        return static_cast<int>(paper.right - paper.left);
    };
    // Fit page: the whole paper in the window, nothing to scroll.
    RECT room = client();
    RECT paper = preview.PaperRect();
    EXPECT_TRUE(paper.top >= 0 && paper.bottom <= room.bottom && paper.left >= 0 && paper.right <= room.right);
    EXPECT_FALSE(HasScrollBar(PreviewWindow(), SB_VERT));
    frame_->OnIdle();
    EXPECT_FALSE(SendMessageW(frame_->PreviewToolBar(), TB_ISBUTTONENABLED, ID_TB_FIT_PAGE, 0));

    // Fit width: the paper as wide as the window less its gaps, scrolled down.
    Command(ID_TB_FIT_WIDTH);
    EXPECT_EQ(preview.ZoomMode(), winkit::PreviewZoom::FitWidth);
    EXPECT_TRUE(HasScrollBar(PreviewWindow(), SB_VERT));
    EXPECT_EQ(paperWidth(), client().right - 20);
    EXPECT_EQ(preview.ScrollPosition().y, 0) << "a page seen whole is then seen from its top";

    // Actual size, then the steps in and out, from the buttons and the keys' commands.
    struct Step {
        UINT command;
        int percent;
    } const steps[] = {
        {ID_TB_ACTUAL_SIZE, 100}, {ID_TB_ZOOM_IN, 125}, {ID_ZOOM_IN, 150}, {ID_TB_ZOOM_OUT, 125},
        {ID_ZOOM_OUT, 100},       {ID_ZOOM_OUT, 75},    {ID_ZOOM_OUT, 50}, {ID_ZOOM_OUT, 25},
        {ID_ZOOM_OUT, 10},        {ID_ZOOM_OUT, 10},    {ID_ACTUAL_SIZE, 100},
    };
    for (const Step& step : steps) {
        Command(step.command);
        EXPECT_EQ(preview.ZoomMode(), winkit::PreviewZoom::Percent) << step.command;
        EXPECT_EQ(preview.ZoomPercent(), step.percent) << step.command;
        EXPECT_NEAR(paperWidth(), MulDiv(actualWidth, step.percent, 100), 1) << step.command;
    }
    frame_->OnIdle();
    EXPECT_TRUE(SendMessageW(frame_->PreviewToolBar(), TB_ISBUTTONENABLED, ID_TB_FIT_PAGE, 0));
    EXPECT_FALSE(SendMessageW(frame_->PreviewToolBar(), TB_ISBUTTONENABLED, ID_TB_ACTUAL_SIZE, 0));

    // At 200 % the paper scrolls: a page down, the wheel, and the paper moves with them.
    Command(ID_ZOOM_IN);
    Command(ID_ZOOM_IN);
    Command(ID_ZOOM_IN);
    ASSERT_EQ(preview.ZoomPercent(), 200);
    Command(ID_PV_NEXT_PAGE);
    ASSERT_EQ(preview.ScrollPosition().y, 0) << "a new page starts at its top";
    int top = preview.PaperRect().top;
    SendMessageW(PreviewWindow(), WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(preview.ScrollPosition().y, client().bottom);
    EXPECT_EQ(preview.PaperRect().top, top - client().bottom);
    SendMessageW(PreviewWindow(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    EXPECT_EQ(preview.ScrollPosition().y, client().bottom + 60);
    SendMessageW(PreviewWindow(), WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(preview.ScrollPosition().y, 0);
    SendMessageW(PreviewWindow(), WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(preview.PaperRect().bottom + 10, client().bottom) << "scrolled to the paper's end and no further";
    EXPECT_EQ(TextOf(frame_->PreviewPageLabel()), L"第 3 页 / 共 3 页");

    // Fit page again; a new entry into the preview starts there too.
    Command(ID_FIT_PAGE);
    EXPECT_EQ(preview.ZoomMode(), winkit::PreviewZoom::FitPage);
    EXPECT_FALSE(HasScrollBar(PreviewWindow(), SB_VERT));
    EXPECT_FALSE(HasScrollBar(PreviewWindow(), SB_HORZ));
    Command(ID_ACTUAL_SIZE);
    Command(ID_PV_CLOSE);
    Command(ID_FILE_PRINT_PREVIEW);
    EXPECT_EQ(preview.ZoomMode(), winkit::PreviewZoom::FitPage);
    EXPECT_EQ(TextOf(frame_->PreviewPageLabel()), L"第 1 页 / 共 3 页");
}

}  // namespace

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
    OpenText(NumberedChineseLines(kThreePageLines));
    HWND view = frame_->TextView()->Hwnd();
    // Gives the view a selection and a scroll position that differ from those of a newly opened
    // text, so that losing either in the preview would show after leaving it.
    CHARRANGE selection = {300, 320};
    SendMessageW(view, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    SendMessageW(view, EM_LINESCROLL, 0, 40);
    // EM_LINESCROLL moves relative to the current position, so the line reached is read back, not
    // taken to be 40.
    LRESULT firstVisible = SendMessageW(view, EM_GETFIRSTVISIBLELINE, 0, 0);

    Command(ID_FILE_PRINT_PREVIEW);
    ASSERT_TRUE(frame_->IsPreviewMode());
    EXPECT_EQ(frame_->ClientWindow(), PreviewWindow());
    EXPECT_TRUE(IsWindowVisible(PreviewWindow()));
    EXPECT_FALSE(IsWindowVisible(view));
    // The two bands change places: band 1 shows with the normal view and band 2 with the preview.
    EXPECT_FALSE(BandVisible(frame_->ReBar(), 1));
    EXPECT_TRUE(BandVisible(frame_->ReBar(), 2));
    // A reference, so each query below sees the preview's current state.
    const winkit::PrintPreviewWindow& preview = frame_->Preview();
    // Pages are counted from 0 in the preview, so three pages make 2 the last index.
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
    // Each step starts on the page where the one before ended, so their order matters. The pages
    // run 0, 0, 1, 2, 2, 2, 1, 0, which tries both ends of the range by key and by button and
    // finishes on the first page.
    for (const Step& step : steps) {
        if (step.command)
            Command(step.command);
        else
            PressKey(*frame_, step.key);
        EXPECT_EQ(preview.CurrentPage(), step.page) << step.what;
    }
    // The page shown is the page asked for, not a copy of the first.
    Command(ID_NEXT_PAGE);
    // The loop ended on page 0, so one step forward must show page 1.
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
    OpenText(NumberedChineseLines(kThreePageLines));
    Command(ID_FILE_PRINT_PREVIEW);
    ASSERT_TRUE(frame_->IsPreviewMode());
    // Lets the preview paint before its pixels are read.
    testsupport::PumpFor(50);

    RECT paper = frame_->Preview().PaperRect();
    ASSERT_FALSE(IsRectEmpty(&paper));
    const DEVMODEW* mode = frame_->PrinterDevMode();
    ASSERT_NE(mode, nullptr);
    HDC dc = CreateDCW(nullptr, winkit::DefaultPrinterName().c_str(), nullptr, mode);
    ASSERT_TRUE(dc);
    // Height over width of the whole sheet, including the part the printer cannot reach; for A4
    // this is about 1.414.
    double proportions = static_cast<double>(GetDeviceCaps(dc, PHYSICALHEIGHT)) / GetDeviceCaps(dc, PHYSICALWIDTH);
    // One inch of paper in the window's pixels.
    int inchX = MulDiv(paper.right - paper.left, GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, PHYSICALWIDTH));
    DeleteDC(dc);
    EXPECT_NEAR(static_cast<double>(paper.bottom - paper.top) / (paper.right - paper.left), proportions, 0.01);
    RECT client = {};
    GetClientRect(PreviewWindow(), &client);
    // Halving whole pixels can drop a half on each side, so the centres may differ by 1.
    EXPECT_NEAR((paper.left + paper.right) / 2, client.right / 2, 1);
    EXPECT_NEAR((paper.top + paper.bottom) / 2, client.bottom / 2, 1);

    viewtest::ClientPixels pixels(PreviewWindow());
    COLORREF white = RGB(255, 255, 255);
    EXPECT_EQ(pixels.At(paper.left + 2, paper.top + 2), white) << "the paper's corner, inside the margin";
    // Samples halfway between the window's left edge and the paper.
    EXPECT_NE(pixels.At(paper.left / 2, client.bottom / 2), white) << "the window around the paper";
    // Text lies inside the 1-inch margins and nowhere in them.
    bool inkInside = false, inkInMargin = false;
    for (int y = paper.top; y < paper.bottom; ++y) {
        for (int x = paper.left; x < paper.right; ++x) {
            // Nearly white pixels count as blank paper.
            if (viewtest::SameColour(pixels.At(x, y), white, 60))
                continue;
            // The margin measured is the left one; dark pixels elsewhere on the paper count as
            // inside. The limit is nine tenths of an inch, 45 pixels when an inch is 51, which
            // leaves room for rounding and for smoothed glyph edges.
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

TEST_F(PreviewTest, NewMarginsRedrawTheFirstPageWithTheSameBreaks) {
    OpenText(NumberedChineseLines(kThreePageLines));
    Command(ID_FILE_PRINT_PREVIEW);
    ASSERT_TRUE(frame_->IsPreviewMode());
    // Moves off page 0, so that the return to the first page after the new margins can be noticed.
    Command(ID_NEXT_PAGE);
    // A copy, not a reference: it has to keep the old breaks for the comparison after the margins
    // change.
    std::vector<LONG> breaks = frame_->TextView()->PageStarts();
    std::vector<BYTE> before = MetafileBits(frame_->Preview().Metafile());

    printtest::PageSetupAnswer margins{L"60", L"30", L"20", L"30"};
    ASSERT_TRUE(RunPageSetup(ID_PV_PRINT_SETUP, margins));
    EXPECT_TRUE(frame_->IsPreviewMode());
    EXPECT_EQ(frame_->Preview().CurrentPage(), 0);
    // There is one start per page, so three entries make 2 the last index.
    EXPECT_EQ(frame_->Preview().LastPage(), static_cast<int>(breaks.size()) - 1);
    EXPECT_EQ(frame_->TextView()->PageStarts(), breaks);
    EXPECT_NE(MetafileBits(frame_->Preview().Metafile()), before);

    // Find, word wrap and close leave the preview first.
    Command(ID_WORD_WRAP);
    EXPECT_FALSE(frame_->IsPreviewMode());
    EXPECT_TRUE(IsWindowVisible(frame_->TextView()->Hwnd()));
    // Word wrap has already ended the preview, so it is entered again to check closing the file on
    // its own.
    Command(ID_FILE_PRINT_PREVIEW);
    ASSERT_TRUE(frame_->IsPreviewMode());
    Command(ID_FILE_CLOSE);
    EXPECT_FALSE(frame_->IsPreviewMode());
    EXPECT_FALSE(IsWindowVisible(PreviewWindow()));
    // With the file closed there is no view to go back to, so the frame shows its back view with
    // the normal toolbar band.
    EXPECT_EQ(frame_->ClientWindow(), frame_->BackViewWindow());
    EXPECT_TRUE(BandVisible(frame_->ReBar(), 1));
}

}  // namespace

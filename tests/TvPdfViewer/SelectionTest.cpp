// Selecting text and rectangles on the viewer's canvas with the mouse, select
// all, zooming around the selection, and what a copy puts on the real
// clipboard.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "TvPdfViewer/frame/PdfViewer.h"
#include "TvPdfViewer/select/Selection.h"
#include "TvPdfViewer/select/SelectionCopy.h"
#include "TvPdfViewer/document/UIWorkQueue.h"
#include "TvPdfViewer/frame/ViewerCommands.h"
#include "ViewerHost.h"
#include "TvPdfViewer/engine/PdfBuilder.h"
#include "TvPdfViewer/engine/TestDocuments.h"
#include "support/TestSupport.h"

namespace {

using testsupport::ClipboardText;

// Two pages of 300 x 400 points with two lines of Helvetica each.
constexpr wchar_t PAGE1[] = L"Alpha beta gamma\r\nDelta epsilon\r\n";
constexpr wchar_t PAGE2[] = L"Zeta eta theta\r\nIota kappa\r\n";

std::string TwoTextPagesPdf() {
    PdfBuilder b;
    int font = b.Add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    std::string resources = "<< /Font << /F1 " + Ref(font) + " >> >>";
    std::string box = "/MediaBox [0 0 300 400]";
    TestPage p1{"BT /F1 20 Tf 30 340 Td (Alpha beta gamma) Tj 0 -30 Td (Delta epsilon) Tj ET", resources, box};
    TestPage p2{"BT /F1 20 Tf 30 340 Td (Zeta eta theta) Tj 0 -30 Td (Iota kappa) Tj ET", resources, box};
    return b.BuildPages({p1, p2});
}

void Send(UINT msg, WPARAM keys, PointI pt) {
    SendMessageW(gWindow->hwndCanvas, msg, keys, MAKELPARAM(pt.x, pt.y));
}

void SendCommand(int id) { SendMessageW(gWindow->hwndFrame, WM_COMMAND, id, 0); }

// A left drag from one canvas point to another.
void Drag(PointI from, PointI to, WPARAM keys) {
    Send(WM_LBUTTONDOWN, MK_LBUTTON | keys, from);
    Send(WM_MOUSEMOVE, MK_LBUTTON | keys, PointI((from.x + to.x) / 2, (from.y + to.y) / 2));
    Send(WM_MOUSEMOVE, MK_LBUTTON | keys, to);
    Send(WM_LBUTTONUP, keys, to);
}

// The canvas point at `share` of the width of glyph `index` of page n,
// halfway up: 0.25 is before the glyph, 0.75 after it.
PointI GlyphPoint(int n, int index, double share) {
    RectI* boxes = nullptr;
    WCHAR* text = gWindow->dm->Engine()->PageText(n, L"\n", &boxes);
    RectI box = text && boxes && index < static_cast<int>(wcslen(text)) ? boxes[index] : RectI();
    free(text);
    free(boxes);
    return gWindow->dm->PageToScreen(n, PointD(box.x + box.dx * share, box.y + box.dy * 0.5));
}

void EmptyTheClipboard() {
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
}

// As another program copies: the clipboard without an owner in this viewer.
void PutTextOnTheClipboard(const wchar_t* text) {
    if (!OpenClipboard(nullptr))
        return;
    EmptyClipboard();
    size_t size = (wcslen(text) + 1) * sizeof(wchar_t);
    if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size)) {
        memcpy(GlobalLock(block), text, size);
        GlobalUnlock(block);
        if (!SetClipboardData(CF_UNICODETEXT, block))
            GlobalFree(block);
    }
    CloseClipboard();
}

// The clipboard's bitmap as top-down 32-bit pixels; width 0 when there is none.
struct ClipboardPicture {
    int width = 0, height = 0;
    std::vector<DWORD> pixels;
    COLORREF At(int x, int y) const {
        DWORD p = pixels[static_cast<size_t>(y) * width + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
};

ClipboardPicture ClipboardBitmap() {
    ClipboardPicture picture;
    if (!OpenClipboard(nullptr))
        return picture;
    HBITMAP bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    BITMAP info;
    if (bitmap && GetObjectW(bitmap, sizeof(info), &info)) {
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
        bmi.bmiHeader.biWidth = info.bmWidth;
        bmi.bmiHeader.biHeight = -info.bmHeight;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        bmi.bmiHeader.biCompression = BI_RGB;
        picture.pixels.resize(static_cast<size_t>(info.bmWidth) * info.bmHeight);
        HDC dc = GetDC(nullptr);
        if (GetDIBits(dc, bitmap, 0, info.bmHeight, picture.pixels.data(), &bmi, DIB_RGB_COLORS) == info.bmHeight) {
            picture.width = info.bmWidth;
            picture.height = info.bmHeight;
        }
        ReleaseDC(nullptr, dc);
    }
    CloseClipboard();
    return picture;
}

// The clipboard's packed 24-bit bitmap (what other programs paste) in the
// same form; width 0 when there is none.
ClipboardPicture ClipboardDib() {
    ClipboardPicture picture;
    if (!OpenClipboard(nullptr))
        return picture;
    HANDLE data = GetClipboardData(CF_DIB);
    const auto* header = data ? static_cast<const BITMAPINFOHEADER*>(GlobalLock(data)) : nullptr;
    if (header && header->biBitCount == 24 && header->biCompression == BI_RGB && header->biHeight > 0) {
        int width = header->biWidth, height = header->biHeight;
        size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
        const BYTE* rows = reinterpret_cast<const BYTE*>(header) + header->biSize;
        picture.pixels.resize(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; y++) {
            // Bottom-up rows.
            const BYTE* row = rows + rowBytes * (height - 1 - y);
            for (int x = 0; x < width; x++)
                picture.pixels[static_cast<size_t>(y) * width + x] =
                    (DWORD(row[3 * x + 2]) << 16) | (DWORD(row[3 * x + 1]) << 8) | row[3 * x];
        }
        picture.width = width;
        picture.height = height;
    }
    if (header)
        GlobalUnlock(data);
    CloseClipboard();
    return picture;
}

RectI SelectionOnScreen() {
    RectI all;
    if (gWindow->selectionOnPage) {
        for (const PageSelection& sel : *gWindow->selectionOnPage)
            all = all.Union(ScreenRect(sel, gWindow->dm));
    }
    return all;
}

class SelectionTest : public ViewerTest {
protected:
    // Copies through the frame's command and waits for the text to arrive.
    std::wstring CopyAndWaitForText(const std::wstring& expected) {
        EmptyTheClipboard();
        SendCommand(CmdCopy);
        std::wstring text;
        PumpUntil([&] {
            text = ClipboardText();
            return text == expected;
        });
        return text;
    }
};

}  // namespace

TEST_F(SelectionTest, DraggingOverTextSelectsFromGlyphToGlyphAndCopiesTheExactText) {
    ASSERT_TRUE(Load(TwoTextPagesPdf()));
    // At half size both pages are in view.
    gWindow->dm->SetZoom(50.0f);
    ASSERT_TRUE(WaitUntilRendered());
    struct End {
        int page, glyph;
        double share;
    };
    // Page 1: "Alpha beta gamma" 0..15, separator 16, "Delta epsilon"
    // 17..29; page 2: "Zeta eta theta" 0..13.
    struct Case {
        const char* name;
        End from, to;
        WPARAM keys;
        std::wstring text;
        int rects;
    } cases[] = {
        {"one word of a line", {1, 6, 0.25}, {1, 10, 0.25}, 0, L"beta", 1},
        {"into the next line, ending after a glyph", {1, 11, 0.25}, {1, 21, 0.75}, 0, L"gamma\r\nDelta", 2},
        {"across the page break", {1, 23, 0.25}, {2, 3, 0.75}, 0, L"epsilon\r\nZeta", 2},
        {"across the page break backwards", {2, 3, 0.75}, {1, 23, 0.25}, 0, L"epsilon\r\nZeta", 2},
        // Ctrl+Shift selects text too.
        {"with Ctrl+Shift", {1, 0, 0.25}, {1, 4, 0.75}, MK_CONTROL | MK_SHIFT, L"Alpha", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointI from = GlyphPoint(c.from.page, c.from.glyph, c.from.share);
        PointI to = GlyphPoint(c.to.page, c.to.glyph, c.to.share);
        // A plain press selects text only over text, whose page the pointer
        // has fetched in the background by hovering.
        if (c.keys == 0) {
            ASSERT_TRUE(PumpUntil([&] { return gWindow->dm->PointOverText(from); }));
        }
        Drag(from, to, c.keys);
        EXPECT_EQ(gWindow->mouseAction, MA_IDLE);
        EXPECT_TRUE(gWindow->showSelection);
        EXPECT_EQ(CopyAndWaitForText(c.text), c.text);
        ASSERT_TRUE(gWindow->selectionOnPage);
        EXPECT_EQ(static_cast<int>(gWindow->selectionOnPage->Count()), c.rects);
    }
    // A click elsewhere clears the selection.
    Send(WM_LBUTTONDOWN, MK_LBUTTON, PointI(5, 5));
    Send(WM_LBUTTONUP, 0, PointI(5, 5));
    EXPECT_FALSE(gWindow->showSelection);
    EXPECT_FALSE(gWindow->selectionOnPage);
}

TEST_F(SelectionTest, ACopyRightAfterTheDragWaitsForTextStillComing) {
    ASSERT_TRUE(Load(TwoTextPagesPdf()));
    gWindow->dm->SetZoom(50.0f);
    ASSERT_TRUE(WaitUntilRendered());
    // Ctrl+Shift selects text wherever the press is, also before the page's
    // text has been fetched; the copy completes the selection itself.
    Drag(GlyphPoint(1, 6, 0.25), GlyphPoint(2, 3, 0.75), MK_CONTROL | MK_SHIFT);
    EXPECT_TRUE(gWindow->showSelection);
    const std::wstring text = L"beta gamma\r\nDelta epsilon\r\nZeta";
    EXPECT_EQ(CopyAndWaitForText(text), text);
    // And the shown selection grows to its three lines once the text is in.
    EXPECT_TRUE(PumpUntil([] { return gWindow->selectionOnPage && gWindow->selectionOnPage->Count() == 3; }));
}

TEST_F(SelectionTest, ACopyFillsTheClipboardAtOnceOrEmptiesItUntilItIsReady) {
    ASSERT_TRUE(Load(TwoTextPagesPdf()));
    gWindow->dm->SetZoom(50.0f);
    ASSERT_TRUE(WaitUntilRendered());
    // Text whose pages are at hand is on the clipboard when the command
    // returns: a paste right afterwards gets it.
    PointI from = GlyphPoint(1, 0, 0.25), to = GlyphPoint(1, 4, 0.75);
    ASSERT_TRUE(PumpUntil([&] { return gWindow->dm->PointOverText(from); }));
    Drag(from, to, 0);
    PutTextOnTheClipboard(L"copied before");
    SendCommand(CmdCopy);
    EXPECT_EQ(ClipboardText(), L"Alpha");

    // A rectangle is drawn on a thread of its own: until it is ready the
    // clipboard holds nothing, not what was copied before...
    Drag(GlyphPoint(1, 0, 0.25), GlyphPoint(2, 3, 0.75), MK_CONTROL);
    ASSERT_TRUE(gWindow->selectionOnPage);
    PutTextOnTheClipboard(L"copied before");
    SendCommand(CmdCopy);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
    // ...and what another program copies meanwhile is not overwritten.
    PutTextOnTheClipboard(L"copied elsewhere");
    ASSERT_TRUE(PumpUntil([] { return !SelectionCopyRunning(); }));
    ExecuteQueuedWorkItems();
    EXPECT_EQ(ClipboardText(), L"copied elsewhere");
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));

    // A newer copy supersedes one under way: the whole document's copy
    // never replaces the word copied after it.
    SendCommand(CmdSelectAll);
    SendCommand(CmdCopy);
    ASSERT_TRUE(PumpUntil([&] { return gWindow->dm->PointOverText(from); }));
    Drag(from, to, 0);
    SendCommand(CmdCopy);
    ASSERT_TRUE(PumpUntil([] { return !SelectionCopyRunning(); }));
    ExecuteQueuedWorkItems();
    EXPECT_EQ(ClipboardText(), L"Alpha");
}

TEST_F(SelectionTest, ChineseTextRoundTripsThroughTheClipboard) {
    ASSERT_TRUE(Load(TextPdf()));
    DisplayModel* dm = gWindow->dm;
    dm->ShowPage(2);
    ASSERT_TRUE(WaitUntilRendered());
    // Page 2 holds the four characters of "中文测试" on one line.
    PointI from = GlyphPoint(2, 0, 0.25), to = GlyphPoint(2, 3, 0.75);
    ASSERT_TRUE(PumpUntil([&] { return dm->PointOverText(from); }));
    Drag(from, to, 0);
    const std::wstring chinese = L"\u4E2D\u6587\u6D4B\u8BD5";
    EXPECT_EQ(CopyAndWaitForText(chinese), chinese);
}

TEST_F(SelectionTest, ARectangleCopiesThePictureOfItsPartAndIsDrawnTranslucent) {
    ASSERT_TRUE(Load(BarPagesPdf(3)));
    DisplayModel* dm = gWindow->dm;
    dm->SetZoom(100.0f);
    ASSERT_TRUE(WaitUntilRendered());
    // Around the black bar (100..200 x 250..300 of the 300 x 400 page).
    PointI from = dm->PageToScreen(1, PointD(60, 340)), to = dm->PageToScreen(1, PointD(240, 200));
    Drag(from, to, MK_CONTROL);
    ASSERT_TRUE(gWindow->selectionOnPage);
    ASSERT_EQ(gWindow->selectionOnPage->Count(), 1u);
    EXPECT_EQ(gWindow->selectionOnPage->At(0).pageNo, 1);

    EmptyTheClipboard();
    SendCommand(CmdCopy);
    ClipboardPicture picture;
    ASSERT_TRUE(PumpUntil([&] {
        picture = ClipboardBitmap();
        return picture.width > 0;
    }));
    // The dragged part at the view's zoom, rounded outward, as a bitmap and
    // as the packed bitmap other programs read.
    int width = to.x - from.x, height = to.y - from.y;
    // Just inside the bar's top edge, and just below its bottom edge (where
    // an upside-down picture would show the bar).
    PointI bar = dm->PageToScreen(1, PointD(150, 295)), belowBar = dm->PageToScreen(1, PointD(150, 246));
    for (const ClipboardPicture& p : {picture, ClipboardDib()}) {
        EXPECT_NEAR(p.width, width, 1);
        EXPECT_NEAR(p.height, height, 1);
        if (p.width <= 3 || p.height <= 3)
            continue;
        // The bar is black, the corners are the white page.
        EXPECT_EQ(p.At(bar.x - from.x, bar.y - from.y), RGB(0, 0, 0));
        EXPECT_EQ(p.At(belowBar.x - from.x, belowBar.y - from.y), RGB(255, 255, 255));
        EXPECT_EQ(p.At(2, 2), RGB(255, 255, 255));
        EXPECT_EQ(p.At(p.width - 3, p.height - 3), RGB(255, 255, 255));
    }
    // No text lies in the rectangle: none is copied.
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));

    // On screen the white page shows through the blue: 160/255 of white
    // plus 95/255 of RGB(101, 129, 255); the black edge darkens the border.
    UpdateWindow(gWindow->hwndCanvas);
    PixelBuffer shot = PixelBuffer::OfClientArea(gWindow->hwndCanvas);
    COLORREF inside = shot.At(from.x + 10, from.y + 10);
    EXPECT_NEAR(GetRValue(inside), 198, 3);
    EXPECT_NEAR(GetGValue(inside), 208, 3);
    EXPECT_NEAR(GetBValue(inside), 255, 3);
    COLORREF edge = shot.At(from.x, from.y + 10);
    EXPECT_NEAR(GetRValue(edge), 160, 3);
    SaveShot(L"rectangle-selection");

    // A drag without width leaves no selection.
    Drag(from, PointI(from.x, from.y + 40), MK_CONTROL);
    EXPECT_FALSE(gWindow->showSelection);
    EXPECT_FALSE(gWindow->selectionOnPage);
}

TEST_F(SelectionTest, SelectAllThenCopyGivesTheWholeDocumentsText) {
    ASSERT_TRUE(Load(TwoTextPagesPdf()));
    DisplayModel* dm = gWindow->dm;
    ASSERT_TRUE(WaitUntilRendered());
    SendCommand(CmdSelectAll);
    // Continuous: every page, whole.
    ASSERT_TRUE(gWindow->selectionOnPage);
    ASSERT_EQ(gWindow->selectionOnPage->Count(), 2u);
    for (const PageSelection& sel : *gWindow->selectionOnPage) {
        RectD box = dm->Engine()->PageBounds(sel.pageNo);
        EXPECT_NEAR(sel.rect.dx, box.dx, 1.0);
        EXPECT_NEAR(sel.rect.dy, box.dy, 1.0);
    }
    std::wstring whole = std::wstring(PAGE1) + PAGE2;
    EXPECT_EQ(CopyAndWaitForText(whole), whole);
    // The picture is of the first page only.
    ClipboardPicture picture = ClipboardBitmap();
    const RectI& page1 = dm->PageInfoFor(1)->pageOnScreen;
    EXPECT_NEAR(picture.width, page1.dx, 1);
    EXPECT_NEAR(picture.height, page1.dy, 1);

    // One page at a time: the page shown.
    SendCommand(CmdToggleContinuous);
    ASSERT_EQ(dm->GetDisplayMode(), DisplayMode::SinglePage);
    dm->ShowPage(2);
    SendCommand(CmdSelectAll);
    ASSERT_TRUE(gWindow->selectionOnPage);
    ASSERT_EQ(gWindow->selectionOnPage->Count(), 1u);
    EXPECT_EQ(gWindow->selectionOnPage->At(0).pageNo, 2);
    EXPECT_EQ(CopyAndWaitForText(PAGE2), PAGE2);
    // Facing: the two pages of the row.
    SendCommand(CmdFacing);
    SendCommand(CmdSelectAll);
    ASSERT_TRUE(gWindow->selectionOnPage);
    EXPECT_EQ(gWindow->selectionOnPage->Count(), 2u);
}

TEST_F(SelectionTest, ZoomingAroundASelectionKeepsItInView) {
    ASSERT_TRUE(Load(BarPagesPdf(6)));
    DisplayModel* dm = gWindow->dm;
    dm->SetZoom(100.0f);
    ASSERT_TRUE(WaitUntilRendered());
    // A rectangle near the bottom right of the view: zooming around the
    // first page's corner would push it out.
    PointI from = dm->PageToScreen(1, PointD(220, 60)), to = dm->PageToScreen(1, PointD(280, 20));
    ASSERT_LT(to.y, gWindow->canvasRc.dy);
    Drag(from, to, MK_CONTROL);
    ASSERT_TRUE(gWindow->selectionOnPage);
    RectI canvas = gWindow->canvasRc;
    for (int id : {CmdZoomIn, CmdZoomIn, CmdZoomIn, CmdZoomOut, CmdActualSize}) {
        SCOPED_TRACE(id);
        SendCommand(id);
        RectI shown = SelectionOnScreen();
        EXPECT_FALSE(shown.IsEmpty());
        EXPECT_FALSE(shown.Intersect(canvas).IsEmpty());
    }
    EXPECT_FLOAT_EQ(dm->ZoomVirtual(), 100.0f);
}

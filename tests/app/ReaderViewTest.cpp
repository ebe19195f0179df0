// What the reader shows of where the user is, and the 查看 menu's items and
// keys that change how a PDF is shown: through the real frame, its commands,
// its accelerators and its status bar.
#include <windows.h>

#include <commctrl.h>
#include <richedit.h>
#include <shlobj.h>

#include <cstdlib>

#include "app/FakeDocuments.h"
#include "app/FrameFixture.h"
#include "app/ResourceIds.h"
#include "TvPdfViewer/engine/PdfBuilder.h"
#include "support/TestSupport.h"
#include "TvPdfViewer/PdfXpsFrame.h"
#include "TvPdfViewer/frame/ViewerResources.h"
#include "TvPdfViewer/DialogDriver.h"

namespace {

// Six pages labelled i, ii, 1, 2, 3, 4, with an outline entry for page 3.
std::string LabelledOutlinedPdf() {
    PdfBuilder pdf;
    int outlines = pdf.Reserve();
    int entry = pdf.Reserve();
    // BuildPages numbers the page tree next, then a content stream and a
    // page per page: page n is object entry + 2 + 2n.
    int pageThree = entry + 2 + 2 * 3;
    pdf.Set(outlines, "<< /Type /Outlines /First " + Ref(entry) + " /Last " + Ref(entry) + " /Count 1 >>");
    pdf.Set(entry, "<< /Parent " + Ref(outlines) + " /Title (Chapter) /Dest [" + Ref(pageThree) + " /Fit] >>");
    std::vector<TestPage> pages(6);
    for (TestPage& page : pages)
        page.content = "0 0 0.6 rg 100 300 400 200 re f";
    return pdf.BuildPages(pages, "",
                          "/Outlines " + Ref(outlines) + " /PageLabels << /Nums [0 << /S /r >> 2 << /S /D >>] >>");
}

// A 3 x 2 pixel bitmap file.
std::string SmallBitmap() {
    const int width = 3, height = 2, stride = 12;
    std::string bits(static_cast<size_t>(stride * height), '\x80');
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof(info);
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = static_cast<DWORD>(file.bfOffBits + bits.size());
    return std::string(reinterpret_cast<const char*>(&file), sizeof(file)) +
           std::string(reinterpret_cast<const char*>(&info), sizeof(info)) + bits;
}

std::wstring StatusPart(HWND bar, int part) {
    wchar_t text[256] = {};
    if (LOWORD(SendMessageW(bar, SB_GETTEXTLENGTHW, part, 0)) < 256)
        SendMessageW(bar, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(text));
    return text;
}

class ReaderViewTest : public FrameTest {
protected:
    void Open(uint16_t kind, const std::string& bytes, const wchar_t* name) {
        documents_.kind = kind;
        documents_.bytes = bytes;
        documents_.displayName = name;
        frame_->SetDocumentProvider(&documents_);
        frame_->SetDocPath(std::wstring(L"C:\\docs\\") + name);
        frame_->OpenDocument();
    }

    void OpenPdf() {
        Open(app::KindPdf, LabelledOutlinedPdf(), L"labels.pdf");
        ASSERT_TRUE(gWindow && gWindow->dm);
        ASSERT_EQ(gWindow->dm->PageCount(), 6);
    }

    // The status bar as the user sees it once the thread has gone idle.
    std::wstring Status(int part) {
        frame_->OnIdle();
        return StatusPart(frame_->StatusBar(), part);
    }

    bool MenuChecked(UINT id) {
        frame_->OnIdle();
        return frame_->UIIsChecked(id);
    }

    void Press(UINT vk, bool ctrl = false, bool alt = false) { RunKeyPress(vk, ctrl, false, alt); }

    FakeDocuments documents_;
};

TEST_F(ReaderViewTest, StatusBarShowsThePageByItsLabelAndFollowsPaging) {
    OpenPdf();
    ASSERT_TRUE(IsWindowVisible(frame_->StatusBar()));
    Command(ID_ACTUAL_SIZE);
    struct Row {
        int page;
        const wchar_t* text;
    } const rows[] = {
        {1, L"第 i 页 / 共 6 页"},
        {2, L"第 ii 页 / 共 6 页"},
        {3, L"第 1 页 / 共 6 页"},
        {6, L"第 4 页 / 共 6 页"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.page);
        gWindow->dm->ShowPage(row.page, 0);
        EXPECT_EQ(Status(0), row.text);
    }
    EXPECT_EQ(Status(1), L"100%");
    // The frame's paging commands move it on.
    gWindow->dm->ShowPage(1, 0);
    Command(ID_NEXT_PAGE);
    EXPECT_EQ(Status(0), L"第 ii 页 / 共 6 页");
    Command(ID_ZOOM_IN);
    EXPECT_EQ(Status(1), L"120%");

    // A click on the page part asks for a page, as Ctrl+G does.
    {
        DialogDriver driver({{DialogAnswer::PressEnter, L"3", IDC_GOTO_PAGE_EDIT}});
        NMMOUSE click = {};
        click.hdr.hwndFrom = frame_->StatusBar();
        click.hdr.idFrom = GetDlgCtrlID(frame_->StatusBar());
        click.hdr.code = NM_CLICK;
        click.dwItemSpec = 0;
        SendMessageW(Frame(), WM_NOTIFY, click.hdr.idFrom, reinterpret_cast<LPARAM>(&click));
        EXPECT_EQ(driver.DialogsSeen(), 1);
    }
    // The dialog takes what it is given as a label, as the status bar shows it.
    EXPECT_EQ(Status(0), L"第 3 页 / 共 6 页");
    EXPECT_EQ(gWindow->dm->CurrentPage(), 5);

    // Hidden from the 查看 menu, the view takes its room.
    RECT before = WindowRectOf(frame_->ClientWindow());
    Command(ID_VIEW_STATUS_BAR);
    EXPECT_FALSE(IsWindowVisible(frame_->StatusBar()));
    EXPECT_FALSE(MenuChecked(ID_VIEW_STATUS_BAR));
    EXPECT_GT(WindowRectOf(frame_->ClientWindow()).bottom, before.bottom);
    Command(ID_VIEW_STATUS_BAR);
    EXPECT_TRUE(IsWindowVisible(frame_->StatusBar()));
    EXPECT_TRUE(MenuChecked(ID_VIEW_STATUS_BAR));
    EXPECT_EQ(WindowRectOf(frame_->ClientWindow()), before);
}

TEST_F(ReaderViewTest, StatusBarShowsAnImagesSizeAndATextsCaret) {
    Open(app::KindImage, SmallBitmap(), L"图片.bmp");
    ASSERT_TRUE(frame_->ImageView());
    EXPECT_EQ(Status(0), L"3 × 2 像素");
    Command(ID_ACTUAL_SIZE);
    EXPECT_EQ(Status(1), L"100%");

    Open(app::KindText, "first line\r\nsecond line\r\n", L"报告.txt");
    ASSERT_TRUE(frame_->TextView());
    HWND edit = frame_->TextView()->Hwnd();
    LONG secondLine = static_cast<LONG>(SendMessageW(edit, EM_LINEINDEX, 1, 0));
    CHARRANGE caret = {secondLine + 2, secondLine + 2};
    SendMessageW(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&caret));
    EXPECT_EQ(Status(0), L"第 2 行，第 3 列");
    EXPECT_EQ(Status(1), L"");

    Command(ID_FILE_CLOSE);
    EXPECT_EQ(Status(0), L"");
}

TEST_F(ReaderViewTest, TheTocComesBackFromTheViewMenuAndF9) {
    OpenPdf();
    ASSERT_TRUE(testsupport::PumpUntil([] { return IsWindowVisible(gWindow->hwndTocBox); }))
        << "the outline's box never showed";
    EXPECT_TRUE(MenuChecked(ID_VIEW_TOC));
    EXPECT_TRUE(frame_->UIIsEnabled(ID_VIEW_TOC));
    // Closed with its close box...
    HWND closeBox = GetDlgItem(gWindow->hwndTocBox, 1072);
    ASSERT_TRUE(closeBox);
    SendMessageW(closeBox, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    SendMessageW(closeBox, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    testsupport::PumpUntil([] { return !IsWindowVisible(gWindow->hwndTocBox); });
    EXPECT_FALSE(IsWindowVisible(gWindow->hwndTocBox));
    EXPECT_FALSE(MenuChecked(ID_VIEW_TOC));
    // ... back from the menu, away with F9 and back again.
    Command(ID_VIEW_TOC);
    EXPECT_TRUE(IsWindowVisible(gWindow->hwndTocBox));
    EXPECT_TRUE(MenuChecked(ID_VIEW_TOC));
    SetFocus(gWindow->hwndCanvas);
    Press(VK_F9);
    EXPECT_FALSE(IsWindowVisible(gWindow->hwndTocBox));
    Press(VK_F9);
    EXPECT_TRUE(IsWindowVisible(gWindow->hwndTocBox));

    // A document without an outline has nothing to show.
    Open(app::KindPdf, OnePagePdf(TestPage{"0 0 1 rg 10 10 50 50 re f"}), L"one.pdf");
    ASSERT_TRUE(gWindow && gWindow->dm);
    frame_->OnIdle();
    EXPECT_FALSE(frame_->UIIsEnabled(ID_VIEW_TOC));
}

TEST_F(ReaderViewTest, EachDisplayModeIsReachableFromTheViewMenu) {
    OpenPdf();
    struct Row {
        UINT id;
        DisplayMode mode;
    } const rows[] = {
        {ID_MODE_SINGLE, DisplayMode::SinglePage},
        {ID_MODE_FACING, DisplayMode::Facing},
        {ID_MODE_BOOK, DisplayMode::BookView},
        {ID_MODE_CONTINUOUS, DisplayMode::Continuous},
        {ID_MODE_CONTINUOUS_FACING, DisplayMode::ContinuousFacing},
        {ID_MODE_CONTINUOUS_BOOK, DisplayMode::ContinuousBookView},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        Command(row.id);
        EXPECT_EQ(gWindow->dm->GetDisplayMode(), row.mode);
        frame_->OnIdle();
        for (const Row& other : rows)
            EXPECT_EQ(frame_->UIIsChecked(other.id), other.id == row.id) << other.id;
    }
    // Facing pages stand side by side: pages 2 and 3 share a row in book view.
    Command(ID_MODE_CONTINUOUS_BOOK);
    const PageInfo* two = gWindow->dm->PageInfoFor(2);
    const PageInfo* three = gWindow->dm->PageInfoFor(3);
    ASSERT_TRUE(two && three);
    EXPECT_EQ(two->pos.y, three->pos.y);
    EXPECT_LT(two->pos.x, three->pos.x);

    // 演示 from the menu, as F5: the frame goes full screen with it.
    Command(ID_PRESENTATION);
    EXPECT_TRUE(gWindow->presentation);
    EXPECT_TRUE(frame_->IsFullScreen());
    EXPECT_TRUE(MenuChecked(ID_PRESENTATION));
    SendMessageW(Frame(), WM_KEYDOWN, VK_ESCAPE, 0);
    testsupport::PumpUntil([&] { return !gWindow->presentation && !frame_->IsFullScreen(); });
    EXPECT_FALSE(gWindow->presentation);
    EXPECT_FALSE(frame_->IsFullScreen());
    EXPECT_EQ(gWindow->dm->GetDisplayMode(), DisplayMode::ContinuousBookView);
}

TEST_F(ReaderViewTest, MainKeyboardDigitsZoomAndAltArrowsGoBackAndForward) {
    OpenPdf();
    SetFocus(gWindow->hwndCanvas);
    DisplayModel* dm = gWindow->dm;
    struct Row {
        const char* name;
        UINT vk;
        float zoom;
    } const rows[] = {
        {"Ctrl+1: fit page", '1', ZoomFitPage},
        {"Ctrl+2: fit width", '2', ZoomFitWidth},
        {"Ctrl+0: actual size", '0', 100},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        dm->SetZoom(150);
        Press(row.vk, true);
        EXPECT_NEAR(dm->ZoomVirtual(), row.zoom, 0.01);
    }

    dm->ShowPage(2, 0);
    Press(VK_END);
    ASSERT_EQ(dm->CurrentPage(), 6);
    Press(VK_LEFT, false, true);
    EXPECT_EQ(dm->CurrentPage(), 2);
    Press(VK_RIGHT, false, true);
    EXPECT_EQ(dm->CurrentPage(), 6);

    // Images fit and show their actual size by the same keys.
    Open(app::KindImage, SmallBitmap(), L"图片.bmp");
    ASSERT_TRUE(frame_->ImageView());
    SetFocus(frame_->ImageView()->Hwnd());
    Command(ID_ZOOM_IN);
    ASSERT_NE(frame_->ImageView()->Zoom(), 100);
    Press('0', true);
    EXPECT_EQ(frame_->ImageView()->Zoom(), 100);
    Press('1', true);
    EXPECT_TRUE(frame_->ImageView()->IsFitMode());
}

TEST_F(ReaderViewTest, AFileDroppedOnTheWindowOpens) {
    const wchar_t path[] = L"C:\\docs\\拖放的文件.pdf";
    // The block the shell hands over: a DROPFILES header, then the paths,
    // each ending in a zero, and one more zero.
    size_t bytes = sizeof(DROPFILES) + sizeof(path) + sizeof(L"C:\\docs\\second.pdf") + sizeof(wchar_t);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    ASSERT_TRUE(block);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(block));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    wchar_t* names = reinterpret_cast<wchar_t*>(drop + 1);
    wcscpy(names, path);
    wcscpy(names + wcslen(path) + 1, L"C:\\docs\\second.pdf");
    GlobalUnlock(block);

    documents_.kind = app::KindPdf;
    documents_.bytes = LabelledOutlinedPdf();
    documents_.displayName = L"拖放的文件.pdf";
    frame_->SetDocumentProvider(&documents_);
    PostMessageW(Frame(), WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0);
    // The first of several files is the one opened.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return frame_->DocKind() == app::KindPdf; }));
    EXPECT_EQ(frame_->DocPath(), path);
    wchar_t title[256] = {};
    GetWindowTextW(Frame(), title, 256);
    EXPECT_EQ(std::wstring(title), L"拖放的文件.pdf - Tavrel Reader");
}

TEST_F(ReaderViewTest, AFirstWindowTakesMostOfTheWorkAreaAndTheHintIsReadable) {
    SetWindowPos(Frame(), nullptr, 0, 0, 952, 573, SWP_NOZORDER);
    frame_->PlaceFirstWindow();
    RECT work = {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT placed = WindowRectOf(Frame());
    EXPECT_GE(placed.right - placed.left, (work.right - work.left) * 8 / 10 - 1);
    EXPECT_GE(placed.bottom - placed.top, (work.bottom - work.top) * 8 / 10 - 1);
    // Centred.
    EXPECT_LE(std::abs((placed.left - work.left) - (work.right - placed.right)), 1);
    // A window the system already made large enough stays as it is.
    SetWindowPos(Frame(), nullptr, work.left, work.top, work.right - work.left, work.bottom - work.top, SWP_NOZORDER);
    RECT large = WindowRectOf(Frame());
    frame_->PlaceFirstWindow();
    EXPECT_EQ(WindowRectOf(Frame()), large);

    // The full-screen hint is drawn in the normal text colour: its text has
    // dark pixels (a disabled button's text is light grey).
    Command(ID_FULL_SCREEN);
    HWND hint = frame_->HintWindow();
    ASSERT_TRUE(IsWindowVisible(hint));
    RECT rc;
    GetClientRect(hint, &rc);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, rc.right, rc.bottom);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SendMessageW(hint, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    int dark = 0;
    for (int y = 0; y < rc.bottom; y++)
        for (int x = 0; x < rc.right; x++) {
            COLORREF c = GetPixel(dc, x, y);
            if (GetRValue(c) < 80 && GetGValue(c) < 80 && GetBValue(c) < 80)
                dark++;
        }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    EXPECT_GT(dark, 20);
    Command(ID_FULL_SCREEN);
}

}  // namespace

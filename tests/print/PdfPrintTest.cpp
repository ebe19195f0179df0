// Printing PDF and XPS documents from the viewer on the PDF queue: the pages,
// their order, odd/even, rotation of landscape pages, scaling, the progress
// notification and cancelling through it. The printed files are read back
// with MuPDF.
#include <windows.h>
#include <dlgs.h>
#include <prsht.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/ResourceIds.h"
#include "TvPdfViewer/engine/PdfBuilder.h"
#include "TvPdfViewer/engine/TestDocuments.h"
#include "TvPdfViewer/engine/XpsBuilder.h"
#include "print/PrintDialogDriver.h"
#include "print/PrintFixture.h"
#include "support/DialogWatcher.h"
#include "support/TestSupport.h"
#include "TvPdfViewer/frame/Notifications.h"
#include "TvPdfViewer/PdfXpsFrame.h"
#include "TvPdfViewer/print/Print.h"
#include "TvPdfViewer/frame/ViewerResources.h"
#include "TvPdfViewer/frame/WindowInfo.h"
#include "winkit/Printer.h"

namespace {

using printtest::PrintDialogAnswer;


// The "高级" page: inside the print dialog where the system shows extra
// pages, otherwise in a sheet of its own after it.
HWND AdvancedPageIn(HWND dialog) {
    HWND page = reinterpret_cast<HWND>(SendMessageW(dialog, PSM_GETCURRENTPAGEHWND, 0, 0));
    return page && GetDlgItem(page, IDC_PRINT_RANGE_ALL) ? page : nullptr;
}

struct AdvancedAnswer {
    int rangeButton = IDC_PRINT_RANGE_ALL;
    int scalingButton = IDC_PRINT_SCALE_SHRINK;
    // As the page opened: the checked buttons and the texts shown.
    int shownRange = 0, shownScaling = 0;
    std::wstring rangeGroupText, evenText;
    bool seen = false;
    bool cancel = false;  // the page's sheet is cancelled instead
};

int CheckedOf(HWND page, int first, int last) {
    for (int id = first; id <= last; id++) {
        if (IsDlgButtonChecked(page, id) == BST_CHECKED)
            return id;
    }
    return 0;
}

void AnswerAdvancedPage(HWND sheet, HWND page, AdvancedAnswer& answer) {
    answer.seen = true;
    answer.shownRange = CheckedOf(page, IDC_PRINT_RANGE_ALL, IDC_PRINT_RANGE_ODD);
    answer.shownScaling = CheckedOf(page, IDC_PRINT_SCALE_SHRINK, IDC_PRINT_SCALE_ACTUAL);
    wchar_t text[64] = {};
    GetDlgItemTextW(page, IDC_PRINT_RANGE_GROUP, text, 64);
    answer.rangeGroupText = text;
    GetDlgItemTextW(page, IDC_PRINT_RANGE_EVEN, text, 64);
    answer.evenText = text;
    CheckRadioButton(page, IDC_PRINT_RANGE_ALL, IDC_PRINT_RANGE_ODD, answer.rangeButton);
    CheckRadioButton(page, IDC_PRINT_SCALE_SHRINK, IDC_PRINT_SCALE_ACTUAL, answer.scalingButton);
    int button = answer.cancel ? IDCANCEL : IDOK;
    PostMessageW(sheet, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(sheet, button)));
}

// The text of the viewer's notification of the end of a print job, or empty.
std::wstring PrintNotice() {
    Notifications* list = gWindow ? gWindow->notifications : nullptr;
    NotificationWnd* wnd = list ? list->GetForGroup(NOTIFY_GROUP_PRINT) : nullptr;
    wchar_t text[128] = {};
    if (wnd)
        GetWindowTextW(wnd->hwnd, text, 128);
    return text;
}

// Six pages: 1-5 US Letter, 6 landscape. Each shows "Page N" near its top
// and a black 40 pt square whose height on the page tells its number; page 6
// has a bar along its top edge instead.
std::string SixPagePdf() {
    PdfBuilder b;
    int font = b.Add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    std::string res = "<< /Font << /F1 " + Ref(font) + " >> >>";
    std::vector<TestPage> pages;
    for (int n = 1; n <= 5; n++) {
        int y = 700 - 90 * n;
        pages.push_back(TestPage{"BT /F1 24 Tf 300 740 Td (Page " + std::to_string(n) + ") Tj ET 100 " +
                                     std::to_string(y) + " 40 40 re f",
                                 res});
    }
    pages.push_back(TestPage{"0.85 g BT /F1 24 Tf 300 300 Td (Page 6) Tj ET 0 g 36 540 720 36 re f", res,
                             "/MediaBox [0 0 792 612]"});
    return b.BuildPages(pages);
}

// One small page, 2 x 4 inches, with a black box of 1 x 3 inches in its middle.
std::string SmallBoxPdf() { return OnePagePdf(TestPage{"0 g 36 36 72 216 re f", "<< >>", "/MediaBox [0 0 144 288]"}); }

// `pages` pages, each with its number and the same drawing of many small
// squares (one shared form), so that printing takes a while.
std::string BusyPagesPdf(int pages) {
    PdfBuilder b;
    std::string drawing;
    for (int i = 0; i < 400; i++)
        drawing += std::to_string(36 + (i % 40) * 13) + " " + std::to_string(36 + (i / 40) * 20) + " 8 8 re f\n";
    int form = b.AddStream("/Type /XObject /Subtype /Form /BBox [0 0 612 792]", drawing);
    int font = b.Add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    std::string res = "<< /Font << /F1 " + Ref(font) + " >> /XObject << /X0 " + Ref(form) + " >> >>";
    std::vector<TestPage> list;
    for (int n = 1; n <= pages; n++)
        list.push_back(TestPage{"/X0 Do BT /F1 36 Tf 100 700 Td (Page " + std::to_string(n) + ") Tj ET", res});
    return b.BuildPages(list);
}

// The page the progress notification says is printed, and the total.
bool ProgressShown(NotificationWnd* wnd, int& current, int& total) {
    wchar_t text[128] = {};
    GetWindowTextW(wnd->hwnd, text, 128);
    return swscanf(text, L"正在打印第 %d 页 共 %d页", &current, &total) == 2;
}

class PdfPrintTest : public PrintTest {
protected:
    // The kind is what the file provider would sniff: XPS for a ZIP package.
    void OpenPaged(const std::string& bytes, const wchar_t* name) {
        documents_.kind = bytes.compare(0, 2, "PK") == 0 ? 0x0303 : 0x0301;
        documents_.textFormat = 0;
        documents_.displayName = name;
        documents_.bytes = bytes;
        frame_->SetDocPath(std::wstring(L"C:\\docs\\") + name);
        frame_->OpenDocument();
        ASSERT_TRUE(gWindow && gWindow->dm) << "the document did not open";
    }

    // The print command with both dialogs answered, and the job waited for.
    PdfFacts Print(PrintDialogAnswer& answer, AdvancedAnswer& advanced, UINT command = ID_FILE_PRINT) {
        PrintedPdf output;
        StartPrint(answer, advanced, command);
        PdfFacts facts;
        std::wstring path = output.Wait();
        EXPECT_FALSE(path.empty()) << "no printed PDF in the queue's folder";
        if (!path.empty()) {
            EXPECT_TRUE(ReadPdf(path, facts));
        }
        WaitForJobEnd();
        return facts;
    }

    void StartPrint(PrintDialogAnswer& answer, AdvancedAnswer& advanced, UINT command = ID_FILE_PRINT) {
        testsupport::DialogWatcher watcher([&](HWND dialog) {
            if (HWND page = AdvancedPageIn(dialog))
                AnswerAdvancedPage(dialog, page, advanced);
            else if (IsPrintDialog(dialog))
                printtest::AnswerPrintDialog(dialog, answer);
        });
        Command(command);
        EXPECT_TRUE(answer.seen) << "no print dialog";
        EXPECT_TRUE(advanced.seen) << "no 高级 page";
    }

    // The job's end runs on this thread: pump until it has.
    static bool WaitForJobEnd(DWORD deadlineMs = 60000) {
        return testsupport::PumpUntil([] { return !gWindow || !gWindow->printThread; }, deadlineMs);
    }
};

TEST_F(PdfPrintTest, RangesAndOddEvenPrintTheRightPagesInOrder) {
    OpenPaged(SixPagePdf(), L"六页.pdf");
    PrintDialogAnswer all;
    AdvancedAnswer defaults;
    PdfFacts reference = Print(all, defaults, ID_TB_PRINT);
    EXPECT_EQ(all.shownFrom, L"1");
    EXPECT_EQ(all.shownTo, L"6");
    EXPECT_EQ(defaults.shownRange, IDC_PRINT_RANGE_ALL);
    EXPECT_EQ(defaults.shownScaling, IDC_PRINT_SCALE_SHRINK);
    EXPECT_EQ(defaults.rangeGroupText, L"打印范围");
    EXPECT_EQ(defaults.evenText, L"仅偶数页(&E)");
    ASSERT_EQ(reference.pages, 6);
    // Every page printed differently: the squares sit lower page by page.
    for (int i = 1; i < 5; i++)
        EXPECT_GT(reference.inkBoxes[i].bottom, reference.inkBoxes[i - 1].bottom) << "page " << i + 1;
    // The text line at the top of each page is printed: the ink starts there
    // (about 35 pt below the page's top edge), far above the squares. The
    // drawing device fills glyph outlines, so it is ink, not text, in the file.
    for (int i = 0; i < 5; i++)
        EXPECT_LT(reference.inkBoxes[i].top, 100) << "page " << i + 1;

    struct Case {
        const char* name;
        bool range;
        int from, to;
        int option;
        std::vector<int> pages;
    } cases[] = {
        {"pages 2 to 4", true, 2, 4, IDC_PRINT_RANGE_ALL, {2, 3, 4}},
        {"even pages", false, 0, 0, IDC_PRINT_RANGE_EVEN, {2, 4, 6}},
        {"odd pages of 2 to 5", true, 2, 5, IDC_PRINT_RANGE_ODD, {3, 5}},
    };
    for (const Case& c : cases) {
        PrintDialogAnswer answer;
        answer.printRange = c.range;
        answer.from = c.from;
        answer.to = c.to;
        AdvancedAnswer advanced;
        advanced.rangeButton = c.option;
        PdfFacts printed = Print(answer, advanced);
        ASSERT_EQ(printed.pages, static_cast<int>(c.pages.size())) << c.name;
        for (size_t i = 0; i < c.pages.size(); i++) {
            EXPECT_EQ(printed.inkBoxes[i], reference.inkBoxes[c.pages[i] - 1]) << c.name << ", printed page " << i + 1;
            EXPECT_EQ(printed.pageTexts[i], reference.pageTexts[c.pages[i] - 1]) << c.name << ", printed page " << i + 1;
        }
    }
}

TEST_F(PdfPrintTest, LandscapePageIsTurnedOntoPortraitPaper) {
    OpenPaged(SixPagePdf(), L"六页.pdf");
    PrintDialogAnswer answer;
    answer.printRange = true;
    answer.from = answer.to = 6;
    AdvancedAnswer advanced;
    PdfFacts printed = Print(answer, advanced);
    ASSERT_EQ(printed.pages, 1);
    RECT paper = printed.pageSizes[0], ink = printed.inkBoxes[0];
    EXPECT_LT(paper.right, paper.bottom) << "portrait paper";
    // The bar along the long edge now runs down the paper, nearly its length
    // (720 pt, shrunk at most by 612 / 595).
    EXPECT_GT(ink.bottom - ink.top, 680);
    EXPECT_LT(ink.right - ink.left, 40);
}

TEST_F(PdfPrintTest, ScalingPrintsActualSizeOrFitsThePaper) {
    OpenPaged(SmallBoxPdf(), L"小页.pdf");
    HDC dc = CreateDCW(nullptr, winkit::DefaultPrinterName().c_str(), nullptr, nullptr);
    ASSERT_TRUE(dc);
    double paperW = GetDeviceCaps(dc, PHYSICALWIDTH) * 72.0 / GetDeviceCaps(dc, LOGPIXELSX);
    double paperH = GetDeviceCaps(dc, PHYSICALHEIGHT) * 72.0 / GetDeviceCaps(dc, LOGPIXELSY);
    double printW = GetDeviceCaps(dc, HORZRES) * 72.0 / GetDeviceCaps(dc, LOGPIXELSX);
    double printH = GetDeviceCaps(dc, VERTRES) * 72.0 / GetDeviceCaps(dc, LOGPIXELSY);
    DeleteDC(dc);
    // Fit: the whole 144 x 288 page on the paper, its 72 x 216 box in the printable area.
    double fit = std::min({paperW / 144, paperH / 288, printW / 72, printH / 216});
    struct Case {
        const char* name;
        int button;
        double width, height;
    } cases[] = {
        {"actual size", IDC_PRINT_SCALE_ACTUAL, 72, 216},
        {"shrink (a small page keeps its size)", IDC_PRINT_SCALE_SHRINK, 72, 216},
        {"fit", IDC_PRINT_SCALE_FIT, 72 * fit, 216 * fit},
    };
    for (const Case& c : cases) {
        PrintDialogAnswer answer;
        AdvancedAnswer advanced;
        advanced.scalingButton = c.button;
        PdfFacts printed = Print(answer, advanced);
        ASSERT_EQ(printed.pages, 1) << c.name;
        RECT ink = printed.inkBoxes[0];
        EXPECT_NEAR(ink.right - ink.left, c.width, 2.0) << c.name;
        EXPECT_NEAR(ink.bottom - ink.top, c.height, 2.0) << c.name;
        // Centred on the paper.
        EXPECT_NEAR((ink.left + ink.right) / 2.0, paperW / 2, 3.0) << c.name;
    }
}

TEST_F(PdfPrintTest, XpsDocumentPrintsEveryPage) {
    OpenPaged(ZipParts(PagesXpsParts({SquarePage("816", "1056"), SquarePage("600", "800"), SquarePage("400", "500")})),
              L"三页.xps");
    ASSERT_EQ(gWindow->dm->PageCount(), 3);
    PrintDialogAnswer answer;
    AdvancedAnswer advanced;
    advanced.scalingButton = IDC_PRINT_SCALE_ACTUAL;
    PdfFacts printed = Print(answer, advanced);
    ASSERT_EQ(printed.pages, 3);
    // The 50 x 50 unit square (1/96 inch units) at its own size: 37.5 pt.
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(printed.inkBoxes[i].right - printed.inkBoxes[i].left, 37.5, 2.0) << "page " << i + 1;
}

// A long job shows its progress, leaves the viewer usable, and stops when the
// notification is closed: the queue then receives nothing of it.
TEST_F(PdfPrintTest, LongJobKeepsTheViewerUsableAndStopsFromItsNotification) {
    OpenPaged(BusyPagesPdf(300), L"三百页.pdf");
    PrintedPdf output;
    PrintDialogAnswer answer;
    AdvancedAnswer advanced;
    StartPrint(answer, advanced);
    ASSERT_TRUE(gWindow->printThread) << "the job runs on its own thread";
    Notifications* list = gWindow->notifications;
    ASSERT_TRUE(list && list->Count() == 1);
    NotificationWnd* progress = list->At(0);
    EXPECT_TRUE(progress->hasProgress);

    // Wait for a few pages to be printed; meanwhile the viewer follows commands.
    int current = 0, total = 0;
    testsupport::PumpUntil(
        [&] { return (ProgressShown(progress, current, total) && current >= 3) || !gWindow->printThread; }, 60000);
    ASSERT_TRUE(gWindow->printThread) << "the job ended before it could be stopped";
    EXPECT_EQ(total, 300);
    int page = gWindow->dm->CurrentPage();
    Command(ID_NEXT_PAGE);
    EXPECT_EQ(gWindow->dm->CurrentPage(), page + 1);

    // The close box, as the user clicks it.
    RECT rc;
    GetClientRect(progress->hwnd, &rc);
    LPARAM at = MAKELPARAM(rc.right - 22 + 8, 6 + 8);
    SendMessageW(progress->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(progress->hwnd, WM_LBUTTONUP, 0, at);
    EXPECT_EQ(list->Count(), 0u);
    ASSERT_TRUE(WaitForJobEnd()) << "the job did not stop";
    EXPECT_EQ(PrintNotice(), L"打印已取消");

    // The queue got nothing of the stopped job: the next file is the next job's.
    PrintDialogAnswer one;
    one.printRange = true;
    one.from = one.to = 7;
    AdvancedAnswer again;
    StartPrint(one, again);
    std::wstring path = output.Wait();
    ASSERT_FALSE(path.empty());
    PdfFacts printed;
    ASSERT_TRUE(ReadPdf(path, printed));
    EXPECT_EQ(printed.pages, 1) << "a file of the stopped job came first";
    WaitForJobEnd();
}

TEST_F(PdfPrintTest, AJobSaysWhenItReachedTheSpoolerOrWasCancelled) {
    OpenPaged(SmallBoxPdf(), L"小页.pdf");
    PrintDialogAnswer answer;
    AdvancedAnswer advanced;
    Print(answer, advanced);
    EXPECT_EQ(PrintNotice(), L"文档已送往打印机");

    // Where the 高级 options come as a sheet of their own (Wine), cancelling
    // the sheet cancels the print, and says so.
    RemoveNotifications(gWindow, NOTIFY_GROUP_PRINT);
    PrintDialogAnswer again;
    AdvancedAnswer cancelled;
    cancelled.cancel = true;
    testsupport::DialogWatcher watcher([&](HWND dialog) {
        if (HWND page = AdvancedPageIn(dialog))
            AnswerAdvancedPage(dialog, page, cancelled);
        else if (IsPrintDialog(dialog))
            printtest::AnswerPrintDialog(dialog, again);
    });
    Command(ID_FILE_PRINT);
    ASSERT_TRUE(cancelled.seen);
    EXPECT_FALSE(gWindow->printThread);
    EXPECT_EQ(PrintNotice(), L"打印已取消");
}

// A print dialog that hosts extra pages (Windows') shows 高级 as its tab: the
// stand-in puts the page it is handed into a sheet as such a dialog does.
std::wstring gTabShown;
int gPagesHanded = -1;
HRESULT WINAPI DialogThatHostsPages(PRINTDLGEXW* pd) {
    gPagesHanded = static_cast<int>(pd->nPropertyPages);
    if (pd->nPropertyPages == 1 && pd->lphPropertyPages && pd->lphPropertyPages[0]) {
        PROPSHEETHEADERW sheet = {};
        sheet.dwSize = sizeof(sheet);
        sheet.dwFlags = PSH_MODELESS;
        sheet.hwndParent = pd->hwndOwner;
        sheet.nPages = 1;
        sheet.phpage = pd->lphPropertyPages;
        HWND hwnd = reinterpret_cast<HWND>(PropertySheetW(&sheet));
        if (hwnd) {
            HWND tabs = reinterpret_cast<HWND>(SendMessageW(hwnd, PSM_GETTABCONTROL, 0, 0));
            wchar_t text[64] = {};
            TCITEMW item = {};
            item.mask = TCIF_TEXT;
            item.pszText = text;
            item.cchTextMax = 64;
            if (tabs && SendMessageW(tabs, TCM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)))
                gTabShown = text;
            DestroyWindow(hwnd);
        }
    }
    pd->dwResultAction = PD_RESULT_CANCEL;
    return S_OK;
}

TEST_F(PdfPrintTest, ThePrintDialogIsHandedTheAdvancedPageAsItsTab) {
    OpenPaged(SmallBoxPdf(), L"小页.pdf");
    PrintDialogFunction system = gPrintDialog;
    gPrintDialog = DialogThatHostsPages;
    testsupport::DialogWatcher watcher;
    Command(ID_FILE_PRINT);
    gPrintDialog = system;
    EXPECT_EQ(gPagesHanded, 1);
    EXPECT_EQ(gTabShown, L"高级");
    // Cancelled in the dialog: no sheet of its own follows, nothing prints.
    EXPECT_TRUE(watcher.SeenDialogs().empty());
    EXPECT_FALSE(gWindow->printThread);
}

// For bench/print.sh: prints pages 1-100 of --bench-doc=PATH and reports the
// time from the print command to the complete file, and the file's size.
TEST_F(PdfPrintTest, DISABLED_HundredPagesForTheBenchmark) {
    std::wstring doc = testsupport::HostPathToWindows(testsupport::CommandLineOption(L"bench-doc"));
    FILE* file = _wfopen(doc.c_str(), L"rb");
    ASSERT_TRUE(file) << "--bench-doc=PATH is missing or unreadable";
    std::string bytes;
    char chunk[65536];
    size_t n;
    while ((n = fread(chunk, 1, sizeof(chunk), file)) > 0)
        bytes.append(chunk, n);
    fclose(file);
    OpenPaged(bytes, L"bench.pdf");
    ASSERT_GE(gWindow->dm->PageCount(), 100);
    PrintedPdf output;
    PrintDialogAnswer answer;
    answer.printRange = true;
    answer.from = 1;
    answer.to = 100;
    AdvancedAnswer advanced;
    LARGE_INTEGER freq, t0, t1;
    QueryPerformanceFrequency(&freq);
    QueryPerformanceCounter(&t0);
    StartPrint(answer, advanced);
    ASSERT_TRUE(WaitForJobEnd(600000));
    LARGE_INTEGER t2;
    QueryPerformanceCounter(&t2);
    std::wstring path = output.Wait();
    QueryPerformanceCounter(&t1);
    ASSERT_FALSE(path.empty());
    WIN32_FILE_ATTRIBUTE_DATA attrs;
    ASSERT_TRUE(GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &attrs));
    PdfFacts printed;
    ASSERT_TRUE(ReadPdf(path, printed));
    size_t textChars = 0;
    for (const std::wstring& text : printed.pageTexts)
        textChars += text.size();
    printf("BENCH print-thread-s %.2f file-ready-s %.2f bytes %lu pages %d text-chars %zu\n",
           double(t2.QuadPart - t0.QuadPart) / freq.QuadPart, double(t1.QuadPart - t0.QuadPart) / freq.QuadPart,
           attrs.nFileSizeLow, printed.pages, textChars);
}

// Run by the ctest entry tv_print_noprinter, whose Wine sees no CUPS.
class PdfNoPrinterTest : public FrameTest {
protected:
    FakeDocuments documents_;
};

TEST_F(PdfNoPrinterTest, WithoutPrinterPrintSaysSoAndStartsNothing) {
    if (!winkit::DefaultPrinterName().empty())
        GTEST_SKIP() << "a printer exists here; the ctest entry tv_print_noprinter runs this without one";
    documents_.kind = 0x0301;
    documents_.bytes = NumberedPagesPdf(2);
    documents_.displayName = L"两页.pdf";
    frame_->SetDocumentProvider(&documents_);
    frame_->SetDocPath(L"C:\\docs\\两页.pdf");
    frame_->OpenDocument();
    ASSERT_TRUE(gWindow && gWindow->dm);
    testsupport::DialogWatcher watcher;
    Command(ID_FILE_PRINT);
    ASSERT_EQ(watcher.SeenDialogs().size(), 1u);
    EXPECT_EQ(watcher.SeenDialogs()[0].caption, L"打印问题.");
    EXPECT_EQ(watcher.SeenDialogs()[0].text, L"不能初始化打印机");
    EXPECT_FALSE(gWindow->printThread);
}

}  // namespace

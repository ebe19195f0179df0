/*
 * Drives a frame through opening a document, printing it and reading back the PDF that comes out
 * of the print queue. Opening goes through documents_, which is filled before the frame is told to
 * open. Printing is bracketed by PrintedPdf: it lists the output folder before the command is
 * sent, and afterwards waits for a complete file that was not in that list. ReadPdf then turns the
 * file into page texts, sizes and ink boxes that tests can compare.
 */
#include "print/PrintFixture.h"

#include <dlgs.h>
#include <mupdf/fitz.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "support/DialogWatcher.h"
#include "support/MessagePump.h"
#include "support/TestSupport.h"
#include "winkit/Printer.h"

namespace {

constexpr DWORD PRINT_DEADLINE_MS = 90000;

// The first call only measures, the second converts into a buffer of that size. Empty text
// measures 0 and gives an empty string.
std::wstring Widen(const std::string& text) {
    int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
    return wide;
}

std::string Narrow(const std::wstring& text) {
    int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                     0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &narrow[0], length,
                        nullptr, nullptr);
    return narrow;
}

std::string HostEnvironment(const wchar_t* name) {
    wchar_t value[MAX_PATH] = {};
    GetEnvironmentVariableW(name, value, MAX_PATH);
    return Narrow(value);
}

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// The PDF queue's output folder: the "Out" setting of its configuration
// (by default the printing user's ~/PDF), as Windows sees it.
std::wstring QueueOutputFolder() {
    std::ifstream config("Z:\\etc\\cups\\cups-pdf.conf");
    if (!config)
        return std::wstring();
    std::string out = "${HOME}/PDF", line;
    while (std::getline(config, line)) {
        std::istringstream words(line);
        std::string key, value;
        // The key must match exactly, so a commented-out "#Out" line is skipped. If several lines
        // set it, the last one wins.
        if (words >> key >> value && key == "Out")
            out = value;
    }
    std::string home = HostEnvironment(L"HOME"), user = HostEnvironment(L"USER");
    // The placeholders are filled in from the environment: with HOME unset, the default setting
    // becomes /root/PDF.
    ReplaceAll(out, "${HOME}", home.empty() ? "/root" : home);
    ReplaceAll(out, "${USER}", user.empty() ? "root" : user);
    return testsupport::HostPathToWindows(Widen(out));
}

// Pairs each PDF's name with its last write time, so that a file rewritten under the same name
// compares as different. A missing folder or one without PDFs gives an empty list.
std::vector<std::pair<std::wstring, ULONGLONG>> PdfFilesIn(const std::wstring& folder) {
    std::vector<std::pair<std::wstring, ULONGLONG>> files;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*.pdf").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return files;
    do {
        ULARGE_INTEGER time;
        time.LowPart = found.ftLastWriteTime.dwLowDateTime;
        time.HighPart = found.ftLastWriteTime.dwHighDateTime;
        files.emplace_back(found.cFileName, time.QuadPart);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return files;
}

// A PDF that the writer has finished: it ends with its end-of-file marker.
bool IsCompletePdf(const std::wstring& path) {
    // Both ends are checked: the header at the start and the marker within the last 64 bytes. In a
    // file of 1000 bytes the search begins at 936, so a marker earlier in the file does not count.
    std::ifstream file(path.c_str(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return bytes.size() > 8 && bytes.compare(0, 5, "%PDF-") == 0 &&
           bytes.find("%%EOF", bytes.size() > 64 ? bytes.size() - 64 : 0) != std::string::npos;
}

}  // namespace

void PrintTest::SetUp() {
    FrameTest::SetUp();
    frame_->SetDocumentProvider(&documents_);
    // Without it every print would end in a message box that nobody answers.
    ASSERT_FALSE(winkit::DefaultPrinterName().empty())
        << "no default printer: these tests need CUPS with the PDF queue (./tavrel test starts it)";
}

void PrintTest::RecreateFrame() {
    frame_.reset();
    // The old frame's end posted the quit message meant for the reader's loop;
    // left in the queue it would end the next modal loop at once.
    MSG msg;
    // The filter takes out quit messages only; everything else stays queued.
    while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    frame_ = std::make_unique<CMainFrame>();
    ASSERT_TRUE(frame_->CreateEx());
    SetWindowPos(Frame(), nullptr, FRAME_RECT.left, FRAME_RECT.top, FRAME_RECT.right - FRAME_RECT.left,
                 FRAME_RECT.bottom - FRAME_RECT.top, SWP_NOZORDER);
    ShowWindow(Frame(), SW_SHOWNORMAL);
    // The provider is set per frame, so the new one must be given documents_ again before anything
    // is opened.
    frame_->SetDocumentProvider(&documents_);
}

void PrintTest::OpenText(const std::vector<std::wstring>& lines) {
    StartTextOpen(lines);
    WaitForPrinterOpen();
}

void PrintTest::StartTextOpen(const std::vector<std::wstring>& lines) {
    std::wstring text;
    for (const std::wstring& line : lines)
        text += line + L"\r\n";
    documents_.kind = 0x0001;
    documents_.textFormat = 1;
    documents_.displayName = L"打印测试.txt";
    // Raw UTF-16 units with no byte order mark, counted in bytes: the lines "a" and "b" make 6
    // characters with their breaks, so 12 bytes.
    documents_.bytes.assign(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
    frame_->SetDocPath(L"C:\\docs\\打印测试.txt");
    frame_->OpenDocument();
}

void PrintTest::WaitForPrinterOpen() {
    // The default printer opens once the document's first page is on screen.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !frame_->PrinterOpenDue(); }));
}

void PrintTest::OpenImage(const std::string& bytes) {
    documents_.kind = 0x0201;
    // documents_ keeps its values between opens, so the format of an earlier text is cleared here.
    documents_.textFormat = 0;
    documents_.displayName = L"图片.png";
    documents_.bytes = bytes;
    frame_->SetDocPath(L"C:\\docs\\图片.png");
    frame_->OpenDocument();
    WaitForPrinterOpen();
}

bool PrintTest::RunPageSetup(UINT command, printtest::PageSetupAnswer& answer) {
    // The watcher has to exist before the command is sent, because the dialog is answered while
    // Command is still running. The answer's seen flag is not reset here, so pass a fresh answer
    // for each call.
    testsupport::DialogWatcher watcher([&](HWND dialog) {
        if (GetDlgItem(dialog, edt4))  // the margin fields: the page-setup dialog
            printtest::AnswerPageSetupDialog(dialog, answer);
    });
    Command(command);
    return answer.seen;
}

std::vector<std::wstring> NumberedChineseLines(int count) {
    std::vector<std::wstring> lines;
    for (int i = 1; i <= count; ++i) {
        wchar_t line[64];
        wsprintfW(line, L"第%03d行：中文打印测试，检查分页与页码。", i);
        lines.push_back(line);
    }
    return lines;
}

// Construct this before sending the print command: a file already finished by then would be taken
// for an old one.
PrintedPdf::PrintedPdf() : folder_(QueueOutputFolder()) {
    EXPECT_FALSE(folder_.empty()) << "the PDF queue's configuration (/etc/cups/cups-pdf.conf) is missing";
    before_ = PdfFilesIn(folder_);
}

std::wstring PrintedPdf::Wait() const {
    std::wstring printed;
    testsupport::PumpUntil(
        [&] {
            // The folder is listed again at each check. A file counts as new when its name and
            // time pair is not in before_; one still being written is passed over until a later
            // check finds it complete.
            for (const auto& file : PdfFilesIn(folder_)) {
                bool old = std::find(before_.begin(), before_.end(), file) != before_.end();
                std::wstring path = folder_ + L"\\" + file.first;
                if (!old && IsCompletePdf(path)) {
                    printed = path;
                    return true;
                }
            }
            return false;
        },
        PRINT_DEADLINE_MS);
    return printed;
}

// Results are appended to the vectors, so facts should start out empty. After a failure it may
// hold the pages read before the error.
bool ReadPdf(const std::wstring& path, PdfFacts& facts) {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    if (!ctx)
        return false;
    bool read = true;
    fz_document* doc = nullptr;
    // Plain C inside fz_try: MuPDF's errors jump over destructors.
    fz_try(ctx) {
        // Without registered handlers MuPDF recognises no file format, so this comes before the
        // open.
        fz_register_document_handlers(ctx);
        doc = fz_open_document(ctx, Narrow(path).c_str());
        facts.pages = fz_count_pages(ctx, doc);
        for (int i = 0; i < facts.pages; ++i) {
            fz_page* page = fz_load_page(ctx, doc, i);
            fz_rect bounds = fz_bound_page(ctx, page);
            // Adding 0.5 before the cast rounds to the nearest point: A4, about 595.3 x 841.9,
            // becomes 595 x 842.
            facts.pageSizes.push_back(RECT{0, 0, static_cast<LONG>(bounds.x1 - bounds.x0 + 0.5f),
                                           static_cast<LONG>(bounds.y1 - bounds.y0 + 0.5f)});
            fz_stext_page* text = fz_new_stext_page_from_page(ctx, page, nullptr);
            std::wstring pageText;
            for (fz_stext_block* block = text->first_block; block; block = block->next) {
                if (block->type != FZ_STEXT_BLOCK_TEXT)
                    continue;
                for (fz_stext_line* line = block->u.t.first_line; line; line = line->next) {
                    for (fz_stext_char* ch = line->first_char; ch; ch = ch->next)
                        pageText.push_back(static_cast<wchar_t>(ch->c));
                    pageText.push_back(L'\n');
                }
            }
            fz_drop_stext_page(ctx, text);
            facts.pageTexts.push_back(pageText);
            // At 72 dpi a pixel is a point.
            fz_pixmap* pixels = fz_new_pixmap_from_page(ctx, page, fz_identity, fz_device_rgb(ctx), 0);
            // Starts inside out, so the first ink pixel sets all four sides. A blank page keeps
            // left and top at the page size and right and bottom at 0.
            RECT ink = {pixels->w, pixels->h, 0, 0};
            for (int y = 0; y < pixels->h; ++y) {
                const unsigned char* row = pixels->samples + static_cast<size_t>(y) * pixels->stride;
                for (int x = 0; x < pixels->w; ++x) {
                    const unsigned char* p = row + x * pixels->n;
                    // One channel below 200 is enough: pure red counts as ink, while a light grey
                    // of 230 is treated as paper.
                    if (p[0] < 200 || p[1] < 200 || p[2] < 200) {
                        ink.left = std::min<LONG>(ink.left, x);
                        ink.top = std::min<LONG>(ink.top, y);
                        // Right and bottom are exclusive: a lone pixel at x = 10 gives left 10 and
                        // right 11, a width of 1.
                        ink.right = std::max<LONG>(ink.right, x + 1);
                        ink.bottom = std::max<LONG>(ink.bottom, y + 1);
                    }
                }
            }
            facts.inkBoxes.push_back(ink);
            fz_drop_pixmap(ctx, pixels);
            fz_drop_page(ctx, page);
        }
    }
    // Runs after success and after an error alike; doc is still null if the open failed, which
    // MuPDF's drop accepts.
    fz_always(ctx) { fz_drop_document(ctx, doc); }
    fz_catch(ctx) { read = false; }
    fz_drop_context(ctx);
    return read;
}

bool IsPrintDialog(HWND dialog) { return GetDlgItem(dialog, edt1) && GetDlgItem(dialog, rad3); }

PdfFacts PrintWith(HWND frame, UINT command, printtest::PrintDialogAnswer& answer) {
    // Lists the folder before the job starts, so it must stay ahead of the SendMessageW below.
    PrintedPdf output;
    {
        testsupport::DialogWatcher watcher([&](HWND dialog) {
            if (IsPrintDialog(dialog))
                printtest::AnswerPrintDialog(dialog, answer);
        });
        SendMessageW(frame, WM_COMMAND, command, 0);
        // A second dialog, such as an error message, would raise this count.
        EXPECT_EQ(watcher.SeenDialogs().size(), 1u) << "only the print dialog";
    }
    EXPECT_TRUE(answer.seen);
    PdfFacts facts;
    std::wstring path = output.Wait();
    EXPECT_FALSE(path.empty()) << "no printed PDF in the queue's folder";
    if (!path.empty()) {
        EXPECT_TRUE(ReadPdf(path, facts));
    }
    // Failures above do not stop the function; without a readable file the caller may get 0 pages,
    // so check the count before indexing the vectors.
    return facts;
}

int FirstLineNumber(const std::wstring& pageText) {
    size_t at = pageText.find(L"第");
    // Skips the marker character and reads digits up to the next non-digit: "第054行" gives 54.
    return at == std::wstring::npos ? 0 : _wtoi(pageText.c_str() + at + 1);
}

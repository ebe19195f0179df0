// A main frame with a text or image document open, the printer the machine
// offers (the harness's PDF queue) and the PDF files that queue writes.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "app/FakeDocuments.h"
#include "app/FrameFixture.h"
#include "print/PrintDialogDriver.h"

class PrintTest : public FrameTest {
protected:
    void SetUp() override;
    // A new frame in place of the current one, shown like the first.
    void RecreateFrame();

    // Opens a text document of these UTF-16 lines (each ended by a line break).
    void OpenText(const std::vector<std::wstring>& lines);
    // Opens an image document of these encoded bytes.
    void OpenImage(const std::string& bytes);
    // OpenText without waiting for the default printer, which opens once the
    // first page is painted.
    void StartTextOpen(const std::vector<std::wstring>& lines);
    void WaitForPrinterOpen();
    // Sends the page-setup command and answers the dialog; true when it was shown.
    bool RunPageSetup(UINT command, printtest::PageSetupAnswer& answer);

    FakeDocuments documents_;
};

// Numbered lines that fill three pages with the view's font on A4 or Letter
// with the margins of 1 inch (about 65 lines a page).
constexpr int THREE_PAGE_LINES = 160;

// A text of `count` numbered Chinese lines ("第001行：...").
std::vector<std::wstring> NumberedChineseLines(int count);

// The PDF file the printer queue writes for the next job.
class PrintedPdf {
public:
    // Remembers what is in the queue's output folder now; fails the test when
    // the folder cannot be found.
    PrintedPdf();
    // Waits (with a deadline) for a new, complete PDF file; empty on timeout.
    std::wstring Wait() const;
    const std::wstring& Folder() const { return folder_; }

private:
    std::wstring folder_;
    std::vector<std::pair<std::wstring, ULONGLONG>> before_;  // file name, write time
};

// What a printed PDF holds, read with MuPDF.
struct PdfFacts {
    int pages = 0;
    std::vector<std::wstring> pageTexts;
    // Per page: the page size and the box of its not-white pixels, in points.
    std::vector<RECT> pageSizes;
    std::vector<RECT> inkBoxes;
};
bool ReadPdf(const std::wstring& path, PdfFacts& facts);

// Whether a dialog is the print dialog (its page-range fields).
bool IsPrintDialog(HWND dialog);
// Sends the print command `command` to `frame`, answers the print dialog and
// reads the PDF the queue writes.
PdfFacts PrintWith(HWND frame, UINT command, printtest::PrintDialogAnswer& answer);
// The first line number ("第NNN行") in a page's text, or 0.
int FirstLineNumber(const std::wstring& pageText);

// The print loop every kind of document prints through: which pages it draws,
// when it stops, and what reaches the printer queue.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "print/PrintFixture.h"
#include "winkit/PrintLoop.h"
#include "winkit/Printer.h"

namespace {

constexpr UINT NEVER = ~0u;

// Draws "page N" on each page and records every call of the loop.
class RecordingJob : public winkit::PrintJobInfo {
public:
    UINT invalidFrom = NEVER;  // IsValidPage is false from this page on
    UINT failingPage = NEVER;  // PrintPage returns false for this page
    UINT stopAfter = NEVER;    // PagePrinted returns false at this count

    void BeginPrintJob(HDC) override { calls += L"begin;"; }
    void EndPrintJob(HDC, bool aborted) override { calls += aborted ? L"end aborted;" : L"end;"; }
    bool IsValidPage(UINT page) override { return page < invalidFrom; }
    bool PrintPage(UINT page, HDC dc) override {
        std::wstring text = L"page " + std::to_wstring(page);
        TextOutW(dc, 300, 300, text.c_str(), static_cast<int>(text.size()));
        calls += L"draw " + std::to_wstring(page) + L";";
        return page != failingPage;
    }
    bool PagePrinted(UINT printedCount) override {
        calls += L"printed " + std::to_wstring(printedCount) + L";";
        return printedCount != stopAfter;
    }

    std::wstring calls;
};

struct LoopCase {
    const char* name;
    UINT invalidFrom, failingPage, stopAfter;
    bool completed;
    const wchar_t* calls;
};

TEST(PrintLoop, DrawsThePagesInOrderAndStopsOrAbortsWhereItMust) {
    winkit::Printer printer;
    ASSERT_TRUE(printer.Open(winkit::DefaultPrinterName()))
        << "no default printer: this test needs CUPS with the PDF queue (./tavrel test starts it)";

    // Pages 1 to 3 of a job (the first page is not 0).
    const LoopCase cases[] = {
        {"every page", NEVER, NEVER, NEVER, true,
         L"begin;draw 1;printed 1;draw 2;printed 2;draw 3;printed 3;end;"},
        {"the first invalid page ends the document", 3, NEVER, NEVER, true,
         L"begin;draw 1;printed 1;draw 2;printed 2;end;"},
        {"a page that fails aborts the job", NEVER, 2, NEVER, false, L"begin;draw 1;printed 1;draw 2;end aborted;"},
        {"a stop after a page aborts the job", NEVER, NEVER, 1, false, L"begin;draw 1;printed 1;end aborted;"},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingJob job;
        job.invalidFrom = c.invalidFrom;
        job.failingPage = c.failingPage;
        job.stopAfter = c.stopAfter;
        HDC dc = printer.CreatePrinterDC(nullptr);
        ASSERT_NE(dc, nullptr);
        PrintedPdf queue;
        EXPECT_EQ(winkit::PrintDocument(dc, L"print loop", job, 1, 3), c.completed);
        DeleteDC(dc);
        EXPECT_EQ(job.calls, c.calls);
        if (!c.completed)
            continue;
        // What the queue wrote holds the drawn pages, in their order.
        std::wstring path = queue.Wait();
        ASSERT_FALSE(path.empty()) << "the queue wrote no PDF";
        PdfFacts facts;
        ASSERT_TRUE(ReadPdf(path, facts));
        int drawn = c.invalidFrom == NEVER ? 3 : static_cast<int>(c.invalidFrom) - 1;
        ASSERT_EQ(facts.pages, drawn);
        for (int i = 0; i < drawn; ++i)
            EXPECT_NE(facts.pageTexts[i].find(L"page " + std::to_wstring(i + 1)), std::wstring::npos)
                << "printed page " << i;
    }
}

}  // namespace

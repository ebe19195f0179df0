// A print job run synchronously on the calling thread: the pages come from a
// PrintJobInfo's callbacks, one device context serves the whole document.
#pragma once
#include <windows.h>

namespace winkit {

class Printer;

// What a document supplies to a print job and to the print preview.
class PrintJobInfo {
public:
    virtual ~PrintJobInfo() = default;
    virtual void BeginPrintJob(HDC) {}
    virtual void EndPrintJob(HDC, bool /*aborted*/) {}
    virtual void PrePrintPage(UINT /*page*/, HDC) {}
    // Draws page `page`; false cancels the job.
    virtual bool PrintPage(UINT page, HDC dc) = 0;
    virtual void PostPrintPage(UINT /*page*/, HDC) {}
    // A device mode for `page` when it differs from the job's; null keeps the job's.
    virtual const DEVMODEW* GetNewDevModeForPage(UINT /*lastPage*/, UINT /*page*/) { return nullptr; }
    virtual bool IsValidPage(UINT /*page*/) { return true; }
};

// Prints pages `firstPage` to `lastPage` (0-based) of `info` on `printer` with
// `devMode` as a document called `documentName`. The job stops at the first
// page that is not valid; a page that fails to print aborts it. True when the
// document was completed.
bool RunPrintJob(const Printer& printer, const DEVMODEW* devMode, const wchar_t* documentName,
                 PrintJobInfo& info, UINT firstPage, UINT lastPage);

}  // namespace winkit

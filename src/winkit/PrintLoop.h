// The one loop over the pages of a print job. Whoever prints (text, picture,
// PDF or XPS document) supplies only the drawing of a page through a
// PrintJobInfo; starting and ending the document and its pages, stopping and
// aborting are done here.
#pragma once
#include <windows.h>

namespace winkit {

// What a document supplies to a print job and to the print preview.
class PrintJobInfo {
public:
    virtual ~PrintJobInfo() = default;
    // After the document was started: the device's measures are final now.
    virtual void BeginPrintJob(HDC) {}
    virtual void EndPrintJob(HDC, bool /*aborted*/) {}
    virtual void PrePrintPage(UINT /*page*/, HDC) {}
    // Draws page `page`; false cancels the job.
    virtual bool PrintPage(UINT page, HDC dc) = 0;
    virtual void PostPrintPage(UINT /*page*/, HDC) {}
    // A device mode for `page` when it differs from the job's; null keeps the job's.
    virtual const DEVMODEW* GetNewDevModeForPage(UINT /*lastPage*/, UINT /*page*/) { return nullptr; }
    virtual bool IsValidPage(UINT /*page*/) { return true; }
    // Told after each page that reached the spooler, with the number printed
    // so far; false stops the job (it is aborted).
    virtual bool PagePrinted(UINT /*printedCount*/) { return true; }
};

// Prints `pageCount` pages of `info` from `firstPage` (0-based) on `dc` as a
// document called `documentName`; the DC stays the caller's. The job stops
// at the first page that is not valid; a page that fails to start, print or
// end, or a false PagePrinted, aborts it. True when the document was
// completed and handed to the spooler.
bool PrintDocument(HDC dc, const wchar_t* documentName, PrintJobInfo& info, UINT firstPage, UINT pageCount);

}  // namespace winkit

/*
 * Prints a page range as one spooled document, with the callbacks of PrintJobInfo called in a
 * fixed order around each page. BeginPrintJob runs only after StartDocW succeeds, and EndPrintJob
 * then follows on every return path, before the document is ended or aborted.
 */
#include "winkit/PrintJob.h"

#include "winkit/Printer.h"

namespace winkit {

bool RunPrintJob(const Printer& printer, const DEVMODEW* devMode, const wchar_t* documentName,
                 PrintJobInfo& info, UINT firstPage, UINT lastPage) {
    HDC dc = printer.CreatePrinterDC(devMode);
    if (!dc)
        return false;
    DOCINFOW document = {};
    document.cbSize = sizeof(document);
    document.lpszDocName = documentName;
    if (StartDocW(dc, &document) <= 0) {
        DeleteDC(dc);
        return false;
    }
    info.BeginPrintJob(dc);
    bool cancelled = false;
    for (UINT page = firstPage; page <= lastPage && !cancelled; ++page) {
        if (!info.IsValidPage(page))
            break;
        // ResetDCW has no effect between StartPage and EndPage, so it comes first. The first page
        // is passed as its own predecessor.
        if (const DEVMODEW* pageMode = info.GetNewDevModeForPage(page == firstPage ? page : page - 1, page))
            ResetDCW(dc, pageMode);
        if (StartPage(dc) <= 0) {
            cancelled = true;
            break;
        }
        info.PrePrintPage(page, dc);
        cancelled = !info.PrintPage(page, dc);
        // Runs even when PrintPage failed, so it can undo what PrePrintPage set up.
        info.PostPrintPage(page, dc);
        if (EndPage(dc) <= 0)
            cancelled = true;
    }
    info.EndPrintJob(dc, cancelled);
    if (cancelled)
        AbortDoc(dc);
    else
        EndDoc(dc);
    DeleteDC(dc);
    return !cancelled;
}

}  // namespace winkit

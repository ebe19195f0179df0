#include "winkit/PrintLoop.h"

namespace winkit {

bool PrintDocument(HDC dc, const wchar_t* documentName, PrintJobInfo& info, UINT firstPage, UINT pageCount) {
    if (!dc)
        return false;
    DOCINFOW document = {};
    document.cbSize = sizeof(document);
    document.lpszDocName = documentName;
    if (StartDocW(dc, &document) <= 0)
        return false;
    info.BeginPrintJob(dc);
    bool cancelled = false;
    for (UINT done = 0; done < pageCount && !cancelled; ++done) {
        UINT page = firstPage + done;
        if (!info.IsValidPage(page))
            break;
        if (const DEVMODEW* pageMode = info.GetNewDevModeForPage(done == 0 ? page : page - 1, page))
            ResetDCW(dc, pageMode);
        if (StartPage(dc) <= 0) {
            cancelled = true;
            break;
        }
        info.PrePrintPage(page, dc);
        cancelled = !info.PrintPage(page, dc);
        info.PostPrintPage(page, dc);
        if (EndPage(dc) <= 0 || (!cancelled && !info.PagePrinted(done + 1)))
            cancelled = true;
    }
    info.EndPrintJob(dc, cancelled);
    if (cancelled) {
        AbortDoc(dc);
        return false;
    }
    return EndDoc(dc) > 0;
}

}  // namespace winkit

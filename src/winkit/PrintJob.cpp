#include "winkit/PrintJob.h"

#include "winkit/Printer.h"

namespace winkit {

bool RunPrintJob(const Printer& printer, const DEVMODEW* devMode, const wchar_t* documentName,
                 PrintJobInfo& info, UINT firstPage, UINT lastPage) {
    HDC dc = printer.CreatePrinterDC(devMode);
    if (!dc)
        return false;
    UINT pageCount = lastPage >= firstPage ? lastPage - firstPage + 1 : 0;
    bool done = PrintDocument(dc, documentName, info, firstPage, pageCount);
    DeleteDC(dc);
    return done;
}

}  // namespace winkit

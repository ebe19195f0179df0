// A print job run synchronously on the calling thread on a printer of its
// own: the pages come from a PrintJobInfo's callbacks, one device context
// serves the whole document.
#pragma once
#include <windows.h>

#include "winkit/PrintLoop.h"

namespace winkit {

class Printer;

// Prints pages `firstPage` to `lastPage` (0-based) of `info` on `printer` with
// `devMode` as a document called `documentName` (see PrintDocument). True
// when the document was completed.
bool RunPrintJob(const Printer& printer, const DEVMODEW* devMode, const wchar_t* documentName,
                 PrintJobInfo& info, UINT firstPage, UINT lastPage);

}  // namespace winkit

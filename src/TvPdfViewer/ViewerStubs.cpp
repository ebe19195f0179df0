#include "TvPdfViewer/ViewerStubs.h"

#include "TvPdfViewer/WindowInfo.h"

void PrintCommand(WindowInfo*) {}
void WaitForPrintThread(WindowInfo*) {}

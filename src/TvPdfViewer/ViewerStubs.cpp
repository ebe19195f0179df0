#include "TvPdfViewer/ViewerStubs.h"

#include "TvPdfViewer/WindowInfo.h"

void UpdateToolbarState(WindowInfo*) {}
void UpdateToolbarPageText(WindowInfo*, int) {}
void UpdateFindboxState(WindowInfo*) {}
void GoToPageCommand(WindowInfo*) {}

bool FindInProgress(WindowInfo*) { return false; }
void AbortFind(WindowInfo*, bool) {}
void FindCommand(WindowInfo*) {}
void FindNextCommand(WindowInfo*) {}
void FindPreviousCommand(WindowInfo*) {}

void PrintCommand(WindowInfo*) {}
void WaitForPrintThread(WindowInfo*) {}

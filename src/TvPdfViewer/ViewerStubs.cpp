/*
 * Inert search operations: FindInProgress always answers false and the commands do nothing.
 */
#include "TvPdfViewer/ViewerStubs.h"

#include "TvPdfViewer/WindowInfo.h"

bool FindInProgress(WindowInfo*) { return false; }
void AbortFind(WindowInfo*, bool) {}
void FindCommand(WindowInfo*) {}
void FindNextCommand(WindowInfo*) {}
void FindPreviousCommand(WindowInfo*) {}

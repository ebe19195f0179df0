#include "TvPdfViewer/ViewerStubs.h"

#include <cstring>

#include "TvPdfViewer/WindowInfo.h"

void ClearTocBox(WindowInfo*) {}
void ShowOrHideToc(WindowInfo*) {}
void ToggleToc(WindowInfo*) {}
void SelectTocItemForPage(WindowInfo*, int) {}

void ClearSelection(WindowInfo* win, bool) {
    if (win)
        win->showSelection = false;
}
void CopySelection(WindowInfo*) {}
void SelectAll(WindowInfo*) {}
void PaintSelection(WindowInfo*, HDC) {}

bool FindInProgress(WindowInfo*) { return false; }
void AbortFind(WindowInfo*, bool) {}
void FindCommand(WindowInfo*) {}
void FindNextCommand(WindowInfo*) {}
void FindPreviousCommand(WindowInfo*) {}

void PrintCommand(WindowInfo*) {}
void WaitForPrintThread(WindowInfo*) {}

void RemoveNotifications(WindowInfo*, int) {}
void UpdatePageInfoNotification(WindowInfo*, int) {}
void ShowNotification(WindowInfo*, const WCHAR*, bool, int) {}
bool HasNotification(WindowInfo*, int) { return false; }

void GotoLink(WindowInfo* win, PageDestination* dest) {
    if (!win || !win->dm || !dest)
        return;
    const char* kind = dest->DestinationKind();
    if (kind && strcmp(kind, "ScrollTo") == 0 && win->dm->ValidPageNo(dest->DestinationPage()))
        win->dm->ShowPage(dest->DestinationPage(), 0, true);
}

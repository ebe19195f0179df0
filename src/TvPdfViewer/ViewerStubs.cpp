#include "TvPdfViewer/ViewerStubs.h"

#include "TvPdfViewer/WindowInfo.h"

void UpdateToolbarState(WindowInfo*) {}
void UpdateToolbarPageText(WindowInfo*, int) {}
void UpdateFindboxState(WindowInfo*) {}
void GoToPageCommand(WindowInfo*) {}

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

void AbortFind(WindowInfo*, bool) {}
void FindCommand(WindowInfo*) {}
void FindNextCommand(WindowInfo*) {}
void FindPreviousCommand(WindowInfo*) {}

void PrintCommand(WindowInfo*) {}
void WaitForPrintThread(WindowInfo*) {}

void RemoveNotifications(WindowInfo*, int) {}
void UpdatePageInfoNotification(WindowInfo*, int) {}

void TogglePresentation(WindowInfo*) {}
void ToggleFullScreen(WindowInfo*) {}
bool OnViewerKeyDown(WindowInfo*, WPARAM, bool) { return false; }
bool OnViewerChar(WindowInfo*, WPARAM) { return false; }

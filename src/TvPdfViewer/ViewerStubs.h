// Stand-ins for viewer operations whose parts are not built yet: the table of contents, the selection, the
// search, printing, notifications and the link handler. Each does what can be done without its part (mostly nothing),
// so that the viewer already calls them where they belong.
#pragma once
#include <windows.h>

class PageDestination;
class WindowInfo;

// ---- Table of contents ----

void ClearTocBox(WindowInfo* win);
// Shows the table of contents when tocVisible and the document has one.
void ShowOrHideToc(WindowInfo* win);
void ToggleToc(WindowInfo* win);
void SelectTocItemForPage(WindowInfo* win, int pageNo);

// ---- Selection ----

void ClearSelection(WindowInfo* win, bool alsoText);
void CopySelection(WindowInfo* win);
void SelectAll(WindowInfo* win);
void PaintSelection(WindowInfo* win, HDC hdc);

// ---- Search ----

// Whether the find thread is running.
bool FindInProgress(WindowInfo* win);

void AbortFind(WindowInfo* win, bool hideMessage);
void FindCommand(WindowInfo* win);
void FindNextCommand(WindowInfo* win);
void FindPreviousCommand(WindowInfo* win);

// ---- Printing ----

void PrintCommand(WindowInfo* win);
// Waits until a running print job has ended.
void WaitForPrintThread(WindowInfo* win);

// ---- Notifications ----

// Removes the notifications of a group (1: messages, 4: page information).
void RemoveNotifications(WindowInfo* win, int group);
// The page information notification follows the current page.
void UpdatePageInfoNotification(WindowInfo* win, int pageNo);
// Shows a message in the canvas's corner; an auto-dismissed one goes by
// itself after a while. Groups: 1 messages, 4 page information.
void ShowNotification(WindowInfo* win, const WCHAR* text, bool autoDismiss, int group);
bool HasNotification(WindowInfo* win, int group);

// ---- Links ----

// Follows a link's destination (the caller keeps it). Until the link
// handler exists only jumps within the document are followed.
void GotoLink(WindowInfo* win, PageDestination* dest);

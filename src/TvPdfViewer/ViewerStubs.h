// Stand-ins for viewer operations whose parts are not built yet: the search,
// printing and notifications. Each does what can be done without its part
// (mostly nothing), so that the viewer already calls them where they belong.
#pragma once
#include <windows.h>

class WindowInfo;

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

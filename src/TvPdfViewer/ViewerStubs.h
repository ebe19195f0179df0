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

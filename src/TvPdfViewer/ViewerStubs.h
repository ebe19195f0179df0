// Stand-ins for viewer operations whose parts are not built yet: printing.
// Each does what can be done without its part (mostly nothing), so that the viewer already calls them where they belong.
#pragma once
#include <windows.h>

class WindowInfo;

// ---- Printing ----

void PrintCommand(WindowInfo* win);
// Waits until a running print job has ended.
void WaitForPrintThread(WindowInfo* win);

/*
 * Builds one report line and sends it out before any debugger break.
 */
#include "TvPdfViewer/model/ViewerInvariant.h"

#include <windows.h>

#include <cstdio>

namespace viewer {

void ReportBrokenInvariant(const char* unit, const char* condition, const char* file, int line) {
    char text[512];
    // A longer report is cut to 511 characters, still terminated.
    snprintf(text, sizeof(text), "%s: invariant broken: %s (%s:%d)\n", unit, condition, file, line);
    OutputDebugStringA(text);
    fputs(text, stderr);
    if (IsDebuggerPresent())
        DebugBreak();
}

}  // namespace viewer

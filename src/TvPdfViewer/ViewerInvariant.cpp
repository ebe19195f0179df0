/*
 * Passes reports of broken invariants to one replaceable handler.
 */
#include "TvPdfViewer/ViewerInvariant.h"

#include <windows.h>

#include <cstdio>

namespace viewer {
namespace {

void ReportToDebugger(const char* unit, const char* condition, const char* file, int line) {
    char text[512];
    // A longer report is cut to 511 characters and still terminated.
    snprintf(text, sizeof(text), "%s: invariant broken: %s (%s:%d)\n", unit, condition, file, line);
    OutputDebugStringA(text);
    fputs(text, stderr);
    if (IsDebuggerPresent())
        DebugBreak();
}

InvariantHandler gHandler = ReportToDebugger;

}  // namespace

InvariantHandler SetInvariantHandler(InvariantHandler handler) {
    InvariantHandler previous = gHandler;
    // The default stands in for null, so gHandler always points to a function and
    // ReportBrokenInvariant can call it unchecked.
    gHandler = handler ? handler : ReportToDebugger;
    return previous;
}

void ReportBrokenInvariant(const char* unit, const char* condition, const char* file, int line) {
    gHandler(unit, condition, file, line);
}

}  // namespace viewer

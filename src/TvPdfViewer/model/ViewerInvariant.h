// Development-time checks of the viewer core's internal invariants.
//
// A broken invariant is a programming error, never a condition the user can
// cause, so release builds only evaluate the condition: TV_INVARIANT(unit, c)
// yields c either way, which lets the caller give up without changing
// anything:
//     if (!TV_INVARIANT(SOURCE_UNIT, ValidPageNo(n)))
//         return;
// Debug builds also report the source unit and the condition's text.
#pragma once

namespace viewer {

// Receives every report of a debug build: writes it to the debugger and to
// stderr and breaks into an attached debugger; the program then goes on.
void ReportBrokenInvariant(const char* unit, const char* condition, const char* file, int line);

inline bool CheckInvariant(bool holds, const char* unit, const char* condition, const char* file, int line) {
#ifndef NDEBUG
    if (!holds)
        ReportBrokenInvariant(unit, condition, file, line);
#else
    (void)unit;
    (void)condition;
    (void)file;
    (void)line;
#endif
    return holds;
}

}  // namespace viewer

#define TV_INVARIANT(unit, condition) \
    (::viewer::CheckInvariant(static_cast<bool>(condition), unit, #condition, __FILE__, __LINE__))

// How much of a text the view puts into its control before the text is first
// painted: enough to fill a large screen, so that the first page shows without
// waiting for the control to take in a long text.
#pragma once
#include <cstddef>
#include <string>

namespace views {

// Code units the first part holds at most: they bound a text of long lines.
constexpr size_t FIRST_SCREENS_UNITS = 32 * 1024;

// The length of `text`'s first part: up to and with its `lines`-th line end
// ("\r\n", "\n" or "\r"), at most `maxUnits`, cut after the last line end
// within them; a text without one there is cut at `maxUnits`, never inside
// a surrogate pair or a "\r\n". The whole text when it is no longer.
size_t FirstScreensLength(const std::wstring& text, size_t lines, size_t maxUnits = FIRST_SCREENS_UNITS);

}  // namespace views

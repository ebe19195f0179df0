// Turning the process's command line into the document path.
#pragma once
#include <string>

namespace app {

// The whole command line is one path: the run of double quotes at its end is
// removed, then the run at its start. Nothing else changes (inner quotes and
// surrounding white space stay; the white space is trimmed when opening).
std::wstring DocumentPathFromCommandLine(const std::wstring& commandLine);

// White space removed from both ends.
std::wstring TrimWhitespace(const std::wstring& text);

}  // namespace app

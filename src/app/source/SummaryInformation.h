// The author in a compound file's summary information property set
// ("\005SummaryInformation"), read from the stream's bytes. Read here rather
// than through the system's property storage, which in some implementations
// (Wine's) aborts the process on a damaged property set.
#pragma once
#include <string>

namespace app::source {

// PIDSI_AUTHOR of the first property set when it is the summary information:
// a VT_LPSTR in the set's code page (or UTF-16 for code page 1200) or a
// VT_LPWSTR. Empty when there is none or the bytes do not hold one.
std::wstring AuthorOfSummaryInformation(const std::string& stream);

}  // namespace app::source

// Kind and author of a compound file (the legacy formats of Word, Excel,
// PowerPoint, Project and Visio), through the system's structured storage.
#pragma once
#include <string>

namespace app::source {

struct CompoundFileInfo {
    int kind = 0;         // 0: a compound file, but of no known application
    std::wstring author;  // the summary information's author, or empty
};

// Opens the file read-only and releases it before returning; the author comes
// from the summary information stream. False when it is no compound file the
// system can open. Only for files that IsSoundCompoundFile accepts.
bool ReadCompoundFileInfo(const std::wstring& path, CompoundFileInfo& info);

}  // namespace app::source

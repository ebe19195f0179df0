// Kind and author of a compound file (the legacy formats of Word, Excel,
// PowerPoint, Project and Visio), through the system's structured storage.
#pragma once
#include <string>

#include "app/source/SourceBytes.h"

namespace app::source {

struct CompoundFileInfo {
    int kind = 0;         // 0: a compound file, but of no known application
    std::wstring author;  // the summary information's author, or empty
};

// Reads the bytes through the system's structured storage, without a copy;
// the author comes from the summary information stream. False when they are
// no compound file the system can open. Only for bytes that
// IsSoundCompoundFile accepts.
bool ReadCompoundFileInfo(const SourceBytes& bytes, CompoundFileInfo& info);

}  // namespace app::source

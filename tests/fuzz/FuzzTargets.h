// The paths of the reader a fuzzed document is run through. Each target takes
// the document's bytes and the file they were written to, does with them
// what the reader does with a document of that kind, and returns; a failure
// of the document is an ordinary outcome, only a crash, a hang or runaway
// memory count as findings (the watchdog's business).
#pragma once
#include <string>
#include <vector>

#include "FuzzKinds.h"

struct FuzzTarget {
    const char* name;
    // Whether a document of that kind goes this path in the reader.
    bool (*takes)(DocKind kind);
    void (*run)(const std::string& bytes, const std::wstring& path);
};

const std::vector<FuzzTarget>& FuzzTargets();
// The target of that name, or none.
const FuzzTarget* FindFuzzTarget(const std::string& name);

// What the tests ask of the document source, in short.
#pragma once
#include <string>

#include "app/DocumentRecord.h"
#include "app/DocumentSource.h"

namespace docsource_test {

struct Sniffed {
    bool ok;
    int kind;
    int textFormat;
    std::wstring creator;
};

inline Sniffed Sniff(const std::wstring& path) {
    app::DocumentRecord record;
    bool ok = app::LoadDocumentFile(path, record) == app::LoadResult::Loaded;
    return {ok, record.kind, record.textFormat, record.creator};
}

}  // namespace docsource_test

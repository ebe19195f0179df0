// Where documents come from: a path becomes a document's bytes, kind, name
// and properties, all on the preparation worker while the UI thread pumps.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "app/DocumentRecord.h"

namespace app {

enum class LoadResult {
    Loaded,
    NotFound,      // nothing on the path, or the file went before it was read
    AccessDenied,  // no right to read it, or locked by another program
    IsFolder,      // the path names a folder
    NotADocument,  // no file on disk, too large, or no kind the reader knows
    Unreadable,    // the file could not be read to its end
    OutOfMemory,   // no memory for the document's bytes
};

// Called on the worker as the bytes come in: bytes read so far, and in all.
using ReadProgress = std::function<void(uint64_t done, uint64_t total)>;

class DocumentProvider {
public:
    virtual ~DocumentProvider() = default;
    // Fills the whole record: the bytes from one read of the document, and
    // the kind, text format, size, display name and properties told from
    // those bytes. On a worker thread; `progress` may be empty.
    virtual LoadResult LoadDocument(const std::wstring& path, DocumentRecord& record,
                                    const ReadProgress& progress) = 0;
};

// Documents that are plain files.
DocumentProvider& FileDocuments();

}  // namespace app

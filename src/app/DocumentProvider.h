// Where documents come from: a path becomes a document's information and,
// later and on a worker thread, its bytes.
#pragma once
#include <string>

#include "app/DocumentRecord.h"

namespace app {

class DocumentProvider {
public:
    virtual ~DocumentProvider() = default;
    // Kind, text format, size, display name and properties; false when the
    // document cannot be read as one the reader knows.
    virtual bool ReadDocumentInfo(const std::wstring& path, DocumentRecord& record) = 0;
    // The bytes; called on a worker thread while the UI thread waits.
    virtual bool PrepareDocumentBytes(const std::wstring& path, DocumentRecord& record) = 0;
};

// Documents that are plain files.
DocumentProvider& FileDocuments();

}  // namespace app

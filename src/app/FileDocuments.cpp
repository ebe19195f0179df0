/*
 * Adapts the free functions that read plain files to the provider interface, through one shared
 * object with no state of its own.
 */
#include "app/DocumentProvider.h"
#include "app/DocumentSource.h"

namespace app {

namespace {
class FileDocumentProvider : public DocumentProvider {
public:
    bool ReadDocumentInfo(const std::wstring& path, DocumentRecord& record) override {
        return app::ReadDocumentInfo(path, record);
    }
    bool PrepareDocumentBytes(const std::wstring& path, DocumentRecord& record) override {
        return app::PrepareDocumentBytes(path, record);
    }
};
}  // namespace

DocumentProvider& FileDocuments() {
    // Built on the first call and kept until the program ends.
    static FileDocumentProvider provider;
    return provider;
}

}  // namespace app

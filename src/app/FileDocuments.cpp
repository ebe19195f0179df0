#include "app/DocumentProvider.h"
#include "app/DocumentSource.h"

namespace app {

namespace {
class FileDocumentProvider : public DocumentProvider {
public:
    LoadResult LoadDocument(const std::wstring& path, DocumentRecord& record, const ReadProgress& progress) override {
        return app::LoadDocumentFile(path, record, progress);
    }
};
}  // namespace

DocumentProvider& FileDocuments() {
    // Built on the first call and kept until the program ends.
    static FileDocumentProvider provider;
    return provider;
}

}  // namespace app

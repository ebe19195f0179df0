#include "app/source/PdfInfo.h"

#include "app/source/PdfObjectStore.h"
#include "app/source/PdfText.h"

namespace app::source {

namespace {
// How much of the file all the lookups together may read.
constexpr uint64_t kReadBudget = 64u << 20;
}  // namespace

std::wstring ReadPdfAuthor(const SourceFile& file) {
    FilePdfBytes bytes(file, kReadBudget);
    PdfObjectStore store(bytes);
    // Strings of encrypted files are encrypted too.
    if (!store.Load() || store.TrailerValue("Encrypt"))
        return std::wstring();
    const PdfObject* infoValue = store.TrailerValue("Info");
    PdfObject info, author;
    if (!infoValue || !store.Resolve(*infoValue, info) || !info.Is(PdfObject::Dict))
        return std::wstring();
    const PdfObject* authorValue = info.Get("Author");
    if (!authorValue || !store.Resolve(*authorValue, author) || !author.Is(PdfObject::String))
        return std::wstring();
    return DecodePdfTextString(author.text);
}

}  // namespace app::source

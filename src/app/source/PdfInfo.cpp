#include "app/source/PdfInfo.h"

#include <cstring>

#include <mupdf/pdf.h>

#include "app/source/MupdfBytes.h"
#include "app/source/PdfText.h"

namespace app::source {

namespace {

// How much of the file MuPDF may read for the information: the trailer, the
// cross-reference data and the few objects asked for fit many times over.
constexpr uint64_t kReadBudget = 64u << 20;
// A longer author is no name for a title bar: it is left out.
constexpr size_t kMaxAuthorBytes = 1u << 20;
// Where the header may lie, as the kind is told.
constexpr size_t kHeaderWindow = 1024;

// Offsets in a PDF count from its header: bytes before it (a mail header, a
// wrapper) are left out of what MuPDF sees.
uint64_t HeaderOffset(const SourceBytes& file) {
    std::string head = file.ReadUpTo(0, kHeaderWindow);
    size_t at = head.find("%PDF-");
    return at == std::string::npos ? 0 : at;
}

}  // namespace

std::wstring ReadPdfAuthor(const SourceBytes& file) {
    MupdfContext mupdf;
    fz_context* ctx = mupdf.Get();
    if (!ctx)
        return std::wstring();
    uint64_t header = HeaderOffset(file);
    // Plain C inside fz_try: a longjmp must not skip destructors.
    fz_stream* stm = nullptr;
    pdf_document* pdf = nullptr;
    char* author = nullptr;
    size_t length = 0;
    fz_var(stm);
    fz_var(pdf);
    fz_var(author);
    fz_var(length);
    fz_try(ctx) {
        stm = OpenBytesStream(ctx, file, header, kReadBudget);
        pdf = pdf_open_document_with_stream(ctx, stm);
        // Strings of an encrypted file need its key.
        if (!pdf_needs_password(ctx, pdf)) {
            pdf_obj* info = pdf_dict_get(ctx, pdf_trailer(ctx, pdf), PDF_NAME(Info));
            pdf_obj* value = pdf_dict_get(ctx, info, PDF_NAME(Author));
            if (pdf_is_string(ctx, value) && pdf_to_str_len(ctx, value) <= kMaxAuthorBytes) {
                length = pdf_to_str_len(ctx, value);
                author = static_cast<char*>(fz_malloc(ctx, length + 1));
                memcpy(author, pdf_to_str_buf(ctx, value), length);
            }
            // What a repair of a damaged file finds is a guess, not the
            // document's word.
            if (pdf->repair_attempted) {
                fz_free(ctx, author);
                author = nullptr;
            }
        }
    }
    fz_always(ctx) {
        pdf_drop_document(ctx, pdf);
        fz_drop_stream(ctx, stm);
    }
    fz_catch(ctx) {
        fz_free(ctx, author);
        author = nullptr;
    }
    std::wstring text = author ? DecodePdfTextString(std::string(author, length)) : std::wstring();
    fz_free(ctx, author);
    return text;
}

}  // namespace app::source

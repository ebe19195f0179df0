/*
 * Copies the viewer decoder's result into a std::wstring and frees the decoder's buffer; a null
 * result becomes empty text.
 */
#include "app/source/PdfText.h"

#include <cstdlib>

#include "TvPdfViewer/PdfEngine/PdfStringText.h"

namespace app::source {

std::wstring DecodePdfTextString(const std::string& bytes) {
    WCHAR* decoded = DecodePdfText(bytes.data(), bytes.size());
    if (!decoded)
        return std::wstring();
    std::wstring text(decoded);
    free(decoded);
    return text;
}

}  // namespace app::source

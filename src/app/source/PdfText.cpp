#include "app/source/PdfText.h"

#include <cstdlib>

#include "TvPdfViewer/PdfEngine/MuPdfContext.h"
#include "TvPdfViewer/PdfEngine/PdfStringText.h"

namespace app::source {

std::wstring DecodePdfTextString(const std::string& bytes) {
    fz_context* ctx = NewEngineContext();
    WCHAR* decoded = ctx ? DecodePdfText(ctx, bytes.data(), bytes.size()) : nullptr;
    DropEngineContext(ctx);
    if (!decoded)
        return std::wstring();
    std::wstring text(decoded);
    free(decoded);
    return text;
}

}  // namespace app::source

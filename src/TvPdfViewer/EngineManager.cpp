#include "TvPdfViewer/EngineManager.h"

#include "TvPdfViewer/PdfEngine/PdfEngine.h"
#include "TvPdfViewer/PdfEngine/XpsEngine.h"
#include "TvPdfViewer/utils/ZipSignature.h"

int EngineTypeForBytes(const void* data, size_t size) {
    return base::HasZipSignature(data, size) ? kEngineTypeXps : kEngineTypePdf;
}

BaseEngine* CreateEngine(int engineType, IStream* stream, PasswordUI* pwdUI) {
    if (!stream)
        return nullptr;
    switch (engineType) {
        case kEngineTypePdf:
            return CreatePdfEngine(stream, pwdUI);
        case kEngineTypeXps:
            return CreateXpsEngine(stream);
        default:
            return nullptr;
    }
}

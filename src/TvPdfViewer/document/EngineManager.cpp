#include "TvPdfViewer/document/EngineManager.h"

#include "TvPdfViewer/engine/PdfEngine.h"
#include "TvPdfViewer/engine/XpsEngine.h"
#include "base/ZipSignature.h"

int EngineTypeForBytes(const void* data, size_t size) {
    return base::HasZipSignature(data, size) ? kEngineTypeXps : kEngineTypePdf;
}

BaseEngine* CreateEngine(int engineType, const void* data, size_t size, PasswordUI* pwdUI) {
    switch (engineType) {
        case kEngineTypePdf:
            return CreatePdfEngineFromBytes(data, size, pwdUI);
        case kEngineTypeXps:
            return CreateXpsEngineFromBytes(data, size);
        default:
            return nullptr;
    }
}

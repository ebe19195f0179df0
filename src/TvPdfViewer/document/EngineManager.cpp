/*
 * Picks the engine type from the first bytes of a document and creates the matching engine.
 */
#include "TvPdfViewer/document/EngineManager.h"

#include "TvPdfViewer/engine/PdfEngine.h"
#include "TvPdfViewer/engine/XpsEngine.h"
#include "base/ZipSignature.h"

int EngineTypeForBytes(const void* data, size_t size) {
    return base::HasZipSignature(data, size) ? ENGINE_TYPE_XPS : ENGINE_TYPE_PDF;
}

BaseEngine* CreateEngine(int engineType, const void* data, size_t size, PasswordUI* pwdUI) {
    switch (engineType) {
        case ENGINE_TYPE_PDF:
            return CreatePdfEngineFromBytes(data, size, pwdUI);
        case ENGINE_TYPE_XPS:
            // Only the PDF engine receives pwdUI.
            return CreateXpsEngineFromBytes(data, size);
        default:
            // An unknown type gives no engine.
            return nullptr;
    }
}

/*
 * Chooses between the XPS and PDF engines by the first four bytes of the data, and builds the
 * engine of a given type from bytes in memory.
 */
#include "TvPdfViewer/EngineManager.h"

#include <cstring>

#include "TvPdfViewer/PdfEngine/PdfEngine.h"
#include "TvPdfViewer/PdfEngine/XpsEngine.h"

int EngineTypeForBytes(const void* data, size_t size) {
    static const unsigned char kZipSignature[4] = {0x50, 0x4B, 0x03, 0x04};
    // Null data, or data shorter than the signature, is never compared and counts as PDF.
    if (data && size >= sizeof(kZipSignature) && memcmp(data, kZipSignature, sizeof(kZipSignature)) == 0)
        return kEngineTypeXps;
    return kEngineTypePdf;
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

// The PDF engine: a BaseEngine over MuPDF's PDF layer.
#pragma once
#include <windows.h>
#include <objidl.h>

#include "TvPdfViewer/engine/BaseEngine.h"

class PdfEngine : public BaseEngine {
public:
    // Both load a fresh engine once. The engine asks `pwdUI` (none: it
    // cannot ask) for the password of an encrypted document. A stream is
    // read into memory once, up to the size it states.
    virtual bool LoadFromStream(IStream* stream, PasswordUI* pwdUI) = 0;
    virtual bool LoadFromFile(const WCHAR* fileName, PasswordUI* pwdUI) = 0;
};

// A loaded engine with at least one page, or none.
// From bytes, which the engine copies (the way the reader opens documents).
PdfEngine* CreatePdfEngineFromBytes(const void* data, size_t size, PasswordUI* pwdUI);
PdfEngine* CreatePdfEngine(IStream* stream, PasswordUI* pwdUI);
PdfEngine* CreatePdfEngineFromFile(const WCHAR* fileName, PasswordUI* pwdUI);

// The PDF engine: a BaseEngine over MuPDF's PDF layer.
#pragma once
#include <windows.h>
#include <objidl.h>

#include "TvPdfViewer/PdfEngine/BaseEngine.h"

class PdfEngine : public BaseEngine {
public:
    // Both load a fresh engine once. The engine asks `pwdUI` (none: it
    // cannot ask) for the password of an encrypted document. A path may end
    // in ":num:gen" marks (repeated to any depth) naming a stream object that
    // holds a PDF embedded in the PDF before it; that one is opened instead.
    virtual bool LoadFromStream(IStream* stream, PasswordUI* pwdUI) = 0;
    virtual bool LoadFromFile(const WCHAR* fileName, PasswordUI* pwdUI) = 0;
};

// A loaded engine with at least one page, or none.
PdfEngine* CreatePdfEngine(IStream* stream, PasswordUI* pwdUI);
PdfEngine* CreatePdfEngineFromFile(const WCHAR* fileName, PasswordUI* pwdUI);

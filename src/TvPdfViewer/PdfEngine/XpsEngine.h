// The XPS engine: a BaseEngine over MuPDF's XPS layer, for XPS and OpenXPS
// documents. XPS has no passwords.
#pragma once
#include <windows.h>
#include <objidl.h>

#include "TvPdfViewer/PdfEngine/BaseEngine.h"

class XpsEngine : public BaseEngine {
public:
    // Both load a fresh engine once.
    virtual bool LoadFromStream(IStream* stream) = 0;
    virtual bool LoadFromFile(const WCHAR* fileName) = 0;
};

// A loaded engine with at least one page, or none.
XpsEngine* CreateXpsEngine(IStream* stream);
XpsEngine* CreateXpsEngineFromFile(const WCHAR* fileName);

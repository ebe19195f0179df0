// The XPS engine: a BaseEngine over MuPDF's XPS layer, for XPS and OpenXPS
// documents. XPS has no passwords.
#pragma once
#include <windows.h>
#include <objidl.h>

#include "TvPdfViewer/engine/BaseEngine.h"

class XpsEngine : public BaseEngine {
public:
    // Both load a fresh engine once; a stream is read into memory once, up
    // to the size it states.
    virtual bool LoadFromStream(IStream* stream) = 0;
    virtual bool LoadFromFile(const WCHAR* fileName) = 0;
};

// A loaded engine with at least one page, or none.
// From bytes, which the engine copies (the way the reader opens documents).
XpsEngine* CreateXpsEngineFromBytes(const void* data, size_t size);
XpsEngine* CreateXpsEngine(IStream* stream);
XpsEngine* CreateXpsEngineFromFile(const WCHAR* fileName);

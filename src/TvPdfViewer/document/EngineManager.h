// Creating the document engine that fits a document.
#pragma once
#include <cstddef>

#include "TvPdfViewer/engine/BaseEngine.h"

constexpr int ENGINE_TYPE_PDF = 1;
constexpr int ENGINE_TYPE_XPS = 2;

// XPS for a document that starts like a ZIP archive (the local file header
// signature "PK\3\4"), PDF for everything else, also for fewer than four bytes.
int EngineTypeForBytes(const void* data, size_t size);

// A loaded engine of the given type over a copy of the bytes, with at least
// one page, or none. pwdUI is asked for the password of an encrypted document.
BaseEngine* CreateEngine(int engineType, const void* data, size_t size, PasswordUI* pwdUI);

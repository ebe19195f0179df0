// The engines' MuPDF contexts. One process-wide context owns what MuPDF
// shares (object store, glyph cache, fonts, colour spaces) behind its own
// locks; every engine works in a clone of it, which has an error stack of its
// own, and uses it only under its own document lock.
#pragma once
#include <mupdf/fitz.h>

// A new context for an engine; none when MuPDF cannot be set up.
fz_context* NewEngineContext();
void DropEngineContext(fz_context* ctx);

// Receives every message of the library's warning channel, on the thread
// that reported it (besides the debugger output). None stops it.
using MuPdfWarningObserver = void (*)(void* user, const char* message);
void SetMuPdfWarningObserver(MuPdfWarningObserver observer, void* user);

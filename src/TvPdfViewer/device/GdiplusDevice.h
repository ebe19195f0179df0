// A MuPDF device that paints onto a Windows device context with GDI+, for
// printing and for drawing pages straight into a DC at zooms where a full
// pixmap would be too large. Matrices reaching the device already map to
// device pixels of the DC.
#pragma once
#include <windows.h>

#include <mupdf/fitz.h>

// A new device drawing onto `hdc`, clipped to `clip` (device pixels). The
// DC's clip region is restored when the device is dropped. Throws like every
// MuPDF constructor when it cannot be made.
fz_device* NewGdiplusDevice(fz_context* ctx, HDC hdc, fz_rect clip);

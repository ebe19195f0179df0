// The soft limit on the memory taken by rendering pixmaps. One process-wide
// total covers the page pixmaps of every engine, their colour-converted
// copies and the drawing device's intermediate pixmaps, so that several
// renderings at once cannot exhaust the address space: a pixmap that would
// take the total over the limit is not created, and the rendering that
// needed it fails (the render cache then asks for smaller tiles).
#pragma once
#include <cstdint>

#include <mupdf/fitz.h>

// The limit for a value of the "MUPDF_MEMORY_LIMIT" variable (MiB, may be
// missing) on a machine with `totalPhysical` bytes of memory: the variable
// when it is a number other than 0, otherwise three fifths of the memory;
// never below 512 MiB.
uint64_t ComputePixmapMemoryLimit(const char* envValue, uint64_t totalPhysical);
// The limit of this process, computed on first use.
uint64_t PixmapMemoryLimit();
// Bytes held by counted pixmaps right now.
uint64_t PixmapMemoryInUse();

// Counts `bytes` of another rendering surface (the device's layer bitmaps);
// false, with the warning, when that would exceed the limit.
bool ReservePixmapMemory(fz_context* ctx, uint64_t bytes);
void ReleasePixmapMemory(uint64_t bytes);

// A counted pixmap covering `bbox`; none when it would exceed the limit
// (with a warning on ctx) or cannot be allocated. Never throws.
fz_pixmap* NewCountedPixmap(fz_context* ctx, fz_colorspace* cs, fz_irect bbox, bool alpha);
// A counted copy of `src` converted into `cs` (same size and position); none
// on failure. Never throws.
fz_pixmap* ConvertCountedPixmap(fz_context* ctx, fz_pixmap* src, fz_colorspace* cs, bool keepAlpha);
// Drops a pixmap made by one of the two functions above; none is fine.
void DropCountedPixmap(fz_context* ctx, fz_pixmap* pix);

// The allocator MuPDF's contexts use: the C runtime's heap, except that large
// blocks (pixmaps, image buffers) are kept for a while after they are freed
// and handed out again for a request of about the same size.
//
// Why: under our runtime a freed large block goes straight back to the
// system, so the next page's pixmap is fresh memory and every one of its
// pages faults on first touch; on these machines that made clearing a 2x
// zoom page cost more than rendering it. The native C library keeps such
// blocks, and so does this cache, bounded by ALLOCATOR_CACHE_LIMIT.
//
// Thread-safe: the contexts of every thread share it.
#pragma once
#include <mupdf/fitz.h>

#include <cstddef>

// Blocks at least this large are cached.
constexpr size_t ALLOCATOR_LARGE_BLOCK = 256 * 1024;
// The most the cache keeps, in bytes and in blocks.
constexpr size_t ALLOCATOR_CACHE_LIMIT = (sizeof(void*) > 4 ? 96u : 32u) * 1024 * 1024;
constexpr int ALLOCATOR_CACHE_BLOCKS = 8;

// For fz_new_context; the same object on every call.
fz_alloc_context* MuPdfAllocator();
// Returns the cached blocks to the system (for TrimMemory and low memory).
void ReleaseMuPdfAllocatorCache();
// Bytes held by the cache now, for diagnostics and tests.
size_t MuPdfAllocatorCachedBytes();

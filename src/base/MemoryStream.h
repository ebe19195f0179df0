// Read-only IStreams over bytes in memory, for decoders that take a stream
// (GDI+). Reads stop at the end of the bytes whatever the position a decoder
// seeks to: past the end a read gives 0 bytes, never memory beyond the block.
// Positions are 64-bit.
//
// Threads: the reference count is atomic and the bytes never change, so a
// stream and its clones may be used on different threads; each stream has its
// own position (one stream used by two threads at once reads at an unspecified
// position, but never outside the bytes).
#pragma once
#include <windows.h>
#include <objidl.h>

#include <cstddef>

// A stream over a copy of `size` bytes at `data` (nothing is kept of `data`).
// None when out of memory, or when data is null and size is not 0.
IStream* CreateMemoryStream(const void* data, size_t size);

// A stream over the first `size` bytes of `mem` (GlobalSize may be larger),
// which it takes and frees with the last reference — also when it fails and
// returns none (mem null, size larger than the block, out of memory).
IStream* CreateMemoryStreamOnHGlobal(HGLOBAL mem, size_t size);

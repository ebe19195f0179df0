// The reader's private heap: a growable heap created at start and destroyed
// last, from which the reader's own objects are allocated, zero-filled.
#pragma once
#include <cstddef>

namespace winkit {

bool CreatePrivateHeap();
void DestroyPrivateHeap();
// Zero-filled block from the private heap; null when the heap is missing or full.
void* PrivateAlloc(size_t size) noexcept;
void PrivateFree(void* block) noexcept;

// Base of objects that live on the private heap. `new` yields null (and runs no
// constructor) when the heap cannot give the memory, so callers check for null.
struct PrivateHeapObject {
    static void* operator new(size_t size) noexcept { return PrivateAlloc(size); }
    static void operator delete(void* block) noexcept { PrivateFree(block); }
};

}  // namespace winkit

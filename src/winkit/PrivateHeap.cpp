/*
 * Wraps one growable Win32 heap; blocks still allocated when it is destroyed go with it, so
 * nothing may use them afterwards.
 */
#include "winkit/PrivateHeap.h"

#include <windows.h>

namespace winkit {

namespace {
HANDLE gHeap = nullptr;
}

bool CreatePrivateHeap() {
    if (!gHeap)
        gHeap = HeapCreate(0, 4096, 0);
    return gHeap != nullptr;
}

void DestroyPrivateHeap() {
    if (gHeap)
        HeapDestroy(gHeap);
    gHeap = nullptr;
}

void* PrivateAlloc(size_t size) noexcept {
    return gHeap ? HeapAlloc(gHeap, HEAP_ZERO_MEMORY, size ? size : 1) : nullptr;
}

void PrivateFree(void* block) noexcept {
    if (gHeap && block)
        HeapFree(gHeap, 0, block);
}

}  // namespace winkit

// Movable memory blocks, the form the clipboard, the print dialogs and
// storages on memory take their data in.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstring>

namespace base {

// A new movable block holding a copy of `size` bytes at `data` (unlocked);
// null when it cannot be made.
inline HGLOBAL GlobalCopy(const void* data, size_t size) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    void* target = block ? GlobalLock(block) : nullptr;
    if (!target) {
        if (block)
            GlobalFree(block);
        return nullptr;
    }
    std::memcpy(target, data, size);
    GlobalUnlock(block);
    return block;
}

}  // namespace base

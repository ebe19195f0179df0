// A document's bytes in memory, as the checks of its content read them: any
// range of them, bounded by their size. The bytes are not owned.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace app::source {

struct SourceBytes {
    const unsigned char* data = nullptr;
    uint32_t size = 0;

    uint32_t Size() const { return size; }

    // Copies exactly `count` bytes at `offset`; false when fewer are there.
    bool ReadAt(uint64_t offset, void* buffer, size_t count) const {
        if (offset > size || count > size - offset)
            return false;
        if (count > 0)
            std::memcpy(buffer, data + offset, count);
        return true;
    }

    // Up to `count` bytes at `offset`, fewer at the end.
    std::string ReadUpTo(uint64_t offset, size_t count) const {
        if (offset >= size)
            return std::string();
        if (count > size - offset)
            count = static_cast<size_t>(size - offset);
        return std::string(reinterpret_cast<const char*>(data + offset), count);
    }
};

}  // namespace app::source

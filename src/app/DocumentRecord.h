// One open document: its kind, its bytes until the view has taken them over,
// and the descriptive properties shown in the title and the properties dialog.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "winkit/PrivateHeap.h"

namespace app {

struct FreeDeleter {
    void operator()(unsigned char* block) const { std::free(block); }
};
// A byte block from the general-purpose allocator (malloc), so that a failed
// allocation of a large document is a null pointer, not an exception.
using ByteBlock = std::unique_ptr<unsigned char, FreeDeleter>;

struct DocumentRecord : winkit::PrivateHeapObject {
    uint16_t kind = 0;
    // 1: the bytes are UTF-16LE text; anything else lets the text view decide.
    uint16_t textFormat = 0;
    uint32_t size = 0;
    ByteBlock bytes;  // `size` bytes; released once the view has its own copy
    std::wstring displayName;
    // Seconds since 2000-01-01 00:00:00, shown without time-zone conversion.
    int32_t creationTime = 0;
    std::wstring creator;
    std::wstring creatorEmail;
    std::wstring contact;

    // Text documents: the text the view shows, decoded on the preparation
    // worker, and how much of the bytes it covers; a long text is shown in
    // part only (PrepareShownText).
    std::wstring shownText;
    uint32_t shownBytes = 0;
    bool shownWhole = true;

    void ReleaseBytes() {
        bytes.reset();
        std::wstring().swap(shownText);
    }
};

}  // namespace app

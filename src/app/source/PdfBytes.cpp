/*
 * Serves single bytes from one cached block and builds slices from them, ending a slice at the
 * first byte that cannot be had.
 */
#include "app/source/PdfBytes.h"

namespace app::source {

namespace {
constexpr size_t kBlockSize = 16384;
}

std::string PdfBytes::Slice(uint64_t pos, size_t count) {
    std::string bytes;
    for (size_t i = 0; i < count; ++i) {
        int c = At(pos + i);
        if (c < 0)
            break;
        bytes.push_back(static_cast<char>(c));
    }
    return bytes;
}

int FilePdfBytes::At(uint64_t pos) {
    if (pos - blockStart_ >= block_.size() || pos < blockStart_) {
        if (pos >= file_.Size() || budget_ == 0)
            return -1;
        // Blocks start at multiples of 16384: position 20000 loads the one at 16384 and takes its
        // byte 3616.
        blockStart_ = pos - pos % kBlockSize;
        block_ = file_.ReadUpTo(blockStart_, kBlockSize);
        // A block loaded again is charged again.
        budget_ = budget_ > block_.size() ? budget_ - block_.size() : 0;
        if (pos - blockStart_ >= block_.size())
            return -1;
    }
    return static_cast<unsigned char>(block_[static_cast<size_t>(pos - blockStart_)]);
}

}  // namespace app::source

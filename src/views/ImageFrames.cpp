#include "views/ImageFrames.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "winkit/Image.h"

namespace views {

namespace {
constexpr UINT kFastFrameMs = 100;
constexpr long kLongestDelay = 65535;  // what a GIF's 16-bit field can say
}

void ImageFrames::Clear() {
    pixels_.clear();
    delays_.clear();
}

void ImageFrames::Add(std::vector<BYTE> pixels, UINT delayMs) {
    pixels_.push_back(std::move(pixels));
    delays_.push_back(delayMs);
}

bool ImageFrames::Show(size_t index, winkit::Image& picture) const {
    if (index >= pixels_.size() || picture.IsNull())
        return false;
    const std::vector<BYTE>& frame = pixels_[index];
    size_t bytes = static_cast<size_t>(picture.Pitch()) * static_cast<size_t>(picture.Height());
    if (frame.size() != bytes)
        return false;
    GdiFlush();  // GDI may still be drawing from the DIB
    memcpy(picture.Bits(), frame.data(), bytes);
    return true;
}

UINT FrameDelayMs(long hundredths) {
    if (hundredths <= 1)
        return kFastFrameMs;
    return static_cast<UINT>(std::min(hundredths, kLongestDelay)) * 10;
}

}  // namespace views

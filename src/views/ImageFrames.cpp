/*
 * Holds pixel buffers and their delays in two lists that Add and Clear change together, so one
 * index fits both, and copies a chosen buffer over an existing picture's bits.
 */
#include "views/ImageFrames.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "winkit/Image.h"

namespace views {

namespace {
constexpr UINT FAST_FRAME_MS = 100;
constexpr long LONGEST_DELAY = 65535;  // what a GIF's 16-bit field can say
}

void ImageFrames::Clear() {
    m_pixels.clear();
    m_delays.clear();
}

void ImageFrames::Add(std::vector<BYTE> pixels, UINT delayMs) {
    m_pixels.push_back(std::move(pixels));
    m_delays.push_back(delayMs);
}

bool ImageFrames::Show(size_t index, winkit::Image& picture) const {
    if (index >= m_pixels.size() || picture.IsNull())
        return false;
    const std::vector<BYTE>& frame = m_pixels[index];
    // Equal byte counts keep the copy within both buffers.
    size_t bytes = static_cast<size_t>(picture.Pitch()) * static_cast<size_t>(picture.Height());
    if (frame.size() != bytes)
        return false;
    GdiFlush();  // GDI may still be drawing from the DIB
    memcpy(picture.Bits(), frame.data(), bytes);
    return true;
}

UINT FrameDelayMs(long hundredths) {
    if (hundredths <= 1)
        return FAST_FRAME_MS;
    // The cap comes before the multiplication: 5 gives 50 ms, and 70000 gives 655350 ms.
    return static_cast<UINT>(std::min(hundredths, LONGEST_DELAY)) * 10;
}

}  // namespace views

// The frames of an animated picture (GIF), decoded once and held as pixels
// beside the view's picture, with the time each is shown.
//
// Held frames are bounded: at most MAX_ANIMATION_FRAMES, and no more pixels
// in all than one picture may have (MAX_RASTER_PIXELS, 256 MiB at 32 bits).
// A longer animation plays the frames within those bounds; the file's later
// frames are not even read (the system's GIF decoder reads every frame of a
// file when it opens it).
#pragma once
#include <windows.h>

#include <cstddef>
#include <vector>

namespace winkit {
class Image;
}

namespace views {

constexpr size_t MAX_ANIMATION_FRAMES = 1000;

class ImageFrames {
public:
    void Clear();
    // Appends a frame: its pixels as the picture's DIB holds them, and its delay.
    void Add(std::vector<BYTE> pixels, UINT delayMs);

    size_t Count() const { return m_pixels.size(); }
    UINT DelayMs(size_t index) const { return index < m_delays.size() ? m_delays[index] : 0; }
    // Copies frame `index` into `picture`, which has the frames' size and format.
    bool Show(size_t index, winkit::Image& picture) const;

private:
    std::vector<std::vector<BYTE>> m_pixels;
    std::vector<UINT> m_delays;
};

// How long a frame whose delay the file gives in hundredths of a second is
// shown: delays of 0 and 1 (which many files carry, meaning "as fast as you
// like") are shown for 100 ms, as browsers do.
UINT FrameDelayMs(long hundredths);

}  // namespace views

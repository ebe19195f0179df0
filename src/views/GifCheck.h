// The images of a GIF file, checked before anything decodes it: the system's
// GIF decoder reads every frame as soon as the file is opened, an image whose
// LZW code size is 0 crashes it, and the sizes it allocates are those the
// logical screen and the image descriptors claim.
#pragma once
#include <cstddef>

namespace views {

// For a GIF file: the logical screen and every image that can be reached hold
// at most MAX_RASTER_PIXELS pixels, and every image names an LZW minimum code
// size from 1 to 11. Any other bytes pass (other formats are not this check's
// business), and so does what follows a truncation.
bool GifImagesSound(const void* bytes, size_t size);

// For a GIF file: the length of its leading part that holds no more than
// `maxFrames` images, whose sizes (each counted as at least the logical
// screen) add up to at most `maxPixels`; the first image always counts.
// `size` when the whole file is within that, and for any other bytes.
size_t GifLengthWithinFrames(const void* bytes, size_t size, size_t maxFrames,
                             unsigned long long maxPixels);

}  // namespace views

// The images of a GIF file, checked before anything decodes it: the system's
// GIF decoder reads every frame as soon as the file is opened, and an image
// whose LZW code size is 0 crashes it.
#pragma once
#include <cstddef>

namespace views {

// For a GIF file: every image that can be reached names an LZW minimum code
// size from 1 to 11. Any other bytes pass (other formats are not this
// check's business), and so does what follows a truncation.
bool GifCodeSizesSound(const void* bytes, size_t size);

}  // namespace views

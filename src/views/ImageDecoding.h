// Decoding of an image document's bytes with GDI+ into a DIB: any raster format
// GDI+ reads, turned upright by its orientation tag, the frames of animations,
// and metafiles drawn at their size.
#pragma once
#include <cstddef>

namespace winkit {
class Image;
}

namespace views {

class ImageFrames;

// Copies the bytes into a movable global block, reads it through a stream
// (released with the block right after), and replaces `image` by the picture:
// 24-bit for formats without transparency, 32-bit for the others, premultiplied
// and blended when some pixel is not fully opaque. False, with `image` empty,
// when GDI+ cannot decode the bytes or the memory is missing. With `frames`,
// an animation's frames go there too (`image` then is its first frame, 32-bit);
// without, or for a still picture, only `image` is filled and `frames` is empty.
bool DecodeImage(const void* bytes, size_t size, winkit::Image& image,
                 ImageFrames* frames = nullptr);

}  // namespace views

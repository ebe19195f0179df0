// Image files made in the test with GDI+'s own encoders: a picture of four
// flat quadrants, so that every format (lossy ones too) keeps known colours.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace viewtest {

// Colours of the quadrants: top left, top right, bottom left, bottom right.
constexpr COLORREF TOP_LEFT = RGB(220, 30, 30);
constexpr COLORREF TOP_RIGHT = RGB(30, 200, 40);
constexpr COLORREF BOTTOM_LEFT = RGB(30, 40, 210);
constexpr COLORREF BOTTOM_RIGHT = RGB(250, 250, 250);

// The quadrant colour that a pixel of a width x height picture has.
COLORREF QuadrantColour(int x, int y, int width, int height);

// The encoded file of a width x height quadrant picture in the format of the
// MIME type ("image/png", "image/jpeg", "image/gif", "image/bmp", "image/tiff").
// With `transparentRight`, the right half is fully transparent (PNG keeps it).
// Empty when the format has no encoder.
std::string EncodeQuadrants(const wchar_t* mimeType, int width, int height,
                            bool transparentRight = false);

// A GIF of the quadrant picture whose right half is the transparent palette
// entry, written here (GDI+'s GIF encoder writes no transparency).
std::string QuadrantGifWithTransparentRight(int width, int height);

// An uncompressed RGB TIFF of width x height `pixels` (rows top to bottom)
// whose orientation tag says `orientation` (1 to 8 from cameras), with that
// picture on each of its `pages`.
std::string OrientedTiff(int width, int height, const std::vector<COLORREF>& pixels,
                         unsigned orientation, int pages = 1);

// The quadrant picture's pixels, row by row.
std::vector<COLORREF> QuadrantPixels(int width, int height);

// One frame of an animated GIF: a rectangle of the screen filled with one
// colour of the palette `AnimatedGif` is given, shown for `delay` hundredths
// of a second. A width or height of 0 means the whole screen.
struct GifFrame {
    int colour = 0;  // palette index
    int delay = 10;
    int left = 0, top = 0, width = 0, height = 0;
};

// A GIF89a of a screen of width x height with a global palette of up to 8
// colours, looping forever (the usual application extension), its frames
// LZW-compressed as encoders write them (a flat frame of a million pixels
// takes about two kilobytes).
std::string AnimatedGif(int width, int height, const std::vector<COLORREF>& palette,
                        const std::vector<GifFrame>& frames);

}  // namespace viewtest

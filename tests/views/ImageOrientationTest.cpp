// Pictures whose orientation tag says how the camera was held are decoded
// the right way up (and so shown and printed).
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "views/ImageDecoding.h"
#include "winkit/Image.h"

namespace {

// Six pixels, A to F, as the file stores them:  A B C
//                                               D E F
const COLORREF kColours[6] = {RGB(250, 0, 0),   RGB(0, 250, 0),   RGB(0, 0, 250),
                              RGB(250, 250, 0), RGB(0, 250, 250), RGB(250, 0, 250)};

// An uncompressed RGB TIFF of those 3 x 2 pixels with an orientation tag.
std::string TaggedTiff(uint16_t orientation) {
    struct Entry {
        uint16_t tag, type;
        uint32_t value;
    };
    const Entry entries[] = {
        {256, 3, 3}, {257, 3, 2},  {258, 3, 8}, {259, 3, 1}, {262, 3, 2},
        {273, 4, 0}, {274, 3, orientation}, {277, 3, 3}, {278, 3, 2}, {279, 4, 18},
    };
    const uint32_t count = sizeof(entries) / sizeof(entries[0]);
    const uint32_t pixelsAt = 8 + 2 + 12 * count + 4;
    std::string tiff("II*\0\x08\0\0\0", 8);
    auto put16 = [&](uint32_t v) {
        tiff += static_cast<char>(v & 0xFF);
        tiff += static_cast<char>((v >> 8) & 0xFF);
    };
    put16(count);
    for (const Entry& e : entries) {
        put16(e.tag);
        put16(e.type);
        put16(1);
        put16(0);
        uint32_t value = e.tag == 273 ? pixelsAt : e.value;
        put16(value & 0xFFFF);
        put16(value >> 16);
    }
    put16(0);
    put16(0);  // no further directory
    for (COLORREF colour : kColours) {
        tiff += static_cast<char>(GetRValue(colour));
        tiff += static_cast<char>(GetGValue(colour));
        tiff += static_cast<char>(GetBValue(colour));
    }
    return tiff;
}

TEST(ImageOrientation, EachOrientationIsTurnedUpright) {
    // The picture as it is to be seen, row by row, for each tag value.
    const struct {
        uint16_t orientation;
        const char* what;
        std::vector<const char*> rows;
    } cases[] = {
        {1, "as stored", {"ABC", "DEF"}},
        {2, "mirrored left to right", {"CBA", "FED"}},
        {3, "turned half round", {"FED", "CBA"}},
        {4, "mirrored top to bottom", {"DEF", "ABC"}},
        {5, "mirrored along the diagonal", {"AD", "BE", "CF"}},
        {6, "turned a quarter clockwise", {"DA", "EB", "FC"}},
        {7, "mirrored along the other diagonal", {"FC", "EB", "DA"}},
        {8, "turned a quarter anticlockwise", {"CF", "BE", "AD"}},
        {9, "an unknown value, as stored", {"ABC", "DEF"}},
    };
    for (const auto& c : cases) {
        std::string tiff = TaggedTiff(c.orientation);
        winkit::Image image;
        ASSERT_TRUE(views::DecodeImage(tiff.data(), tiff.size(), image)) << c.what;
        ASSERT_EQ(image.Height(), static_cast<int>(c.rows.size())) << c.what;
        ASSERT_EQ(image.Width(), static_cast<int>(strlen(c.rows[0]))) << c.what;
        for (int y = 0; y < image.Height(); ++y) {
            for (int x = 0; x < image.Width(); ++x)
                EXPECT_EQ(image.PixelAt(x, y), kColours[c.rows[y][x] - 'A'])
                    << c.what << " at " << x << "," << y;
        }
    }
}

}  // namespace

// Pictures whose orientation tag says how the camera was held are decoded
// the right way up (and so shown and printed).
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "ImageFixtures.h"
#include "views/ImageDecoding.h"
#include "views/ImageFrames.h"
#include "winkit/Image.h"

namespace {

// Six pixels, A to F, as the file stores them:  A B C
//                                               D E F
const std::vector<COLORREF> COLOURS = {RGB(250, 0, 0),   RGB(0, 250, 0),   RGB(0, 0, 250),
                                        RGB(250, 250, 0), RGB(0, 250, 250), RGB(250, 0, 250)};

TEST(ImageOrientation, EachOrientationIsTurnedUpright) {
    // The picture as it is to be seen, row by row, for each tag value.
    const struct {
        unsigned orientation;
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
    // A TIFF of two pages shows its first page, turned likewise, and stays still.
    for (int pages : {1, 2}) {
        for (const auto& c : cases) {
            std::string tiff = viewtest::OrientedTiff(3, 2, COLOURS, c.orientation, pages);
            std::string what = std::string(c.what) + ", " + std::to_string(pages) + " page(s)";
            winkit::Image image;
            views::ImageFrames frames;
            ASSERT_TRUE(views::DecodeImage(tiff.data(), tiff.size(), image, &frames)) << what;
            EXPECT_EQ(frames.Count(), 0u) << what;
            ASSERT_EQ(image.Height(), static_cast<int>(c.rows.size())) << what;
            ASSERT_EQ(image.Width(), static_cast<int>(strlen(c.rows[0]))) << what;
            for (int y = 0; y < image.Height(); ++y) {
                for (int x = 0; x < image.Width(); ++x)
                    EXPECT_EQ(image.PixelAt(x, y), COLOURS[c.rows[y][x] - 'A'])
                        << what << " at " << x << "," << y;
            }
        }
    }
}

}  // namespace

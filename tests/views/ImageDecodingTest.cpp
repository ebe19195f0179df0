// Decoding of image documents with GDI+: the formats GDI+ writes, transparency,
// metafiles, and bytes it cannot read.
#include <gtest/gtest.h>

#include <string>

#include "ImageFixtures.h"
#include "ViewHost.h"
#include "views/ImageDecoding.h"
#include "winkit/Image.h"

namespace {

using viewtest::EncodeQuadrants;
using viewtest::QuadrantColour;
using viewtest::SameColour;

// Samples well inside each quadrant, away from lossy edges.
void ExpectQuadrants(const winkit::Image& image, int tolerance) {
    int w = image.Width(), h = image.Height();
    // The points lie halfway from the edges to the centre lines: a 64 x 48 image is read at
    // (16,12), (48,12), (16,36) and (48,36).
    const POINT samples[] = {{w / 4, h / 4}, {3 * w / 4, h / 4}, {w / 4, 3 * h / 4}, {3 * w / 4, 3 * h / 4}};
    for (POINT p : samples) {
        SCOPED_TRACE(testing::Message() << "pixel " << p.x << "," << p.y);
        COLORREF expected = QuadrantColour(p.x, p.y, w, h);
        EXPECT_TRUE(SameColour(image.PixelAt(p.x, p.y), expected, tolerance))
            << std::hex << image.PixelAt(p.x, p.y) << " instead of " << expected;
    }
}

// Each format is encoded in memory and decoded again. The four lossless ones must give back exact
// colours, while JPEG is allowed a difference of 12.
TEST(ImageDecoding, DecodesTheFormatsGdiplusWrites) {
    struct {
        const wchar_t* mimeType;
        int tolerance;
    } formats[] = {{L"image/png", 0}, {L"image/bmp", 0}, {L"image/gif", 0}, {L"image/tiff", 0},
                   {L"image/jpeg", 12}};
    for (const auto& format : formats) {
        SCOPED_TRACE(testing::Message() << format.mimeType);
        std::string file = EncodeQuadrants(format.mimeType, 64, 48);
        ASSERT_FALSE(file.empty());
        winkit::Image image;
        ASSERT_TRUE(views::DecodeImage(file.data(), file.size(), image));
        EXPECT_EQ(image.Width(), 64);
        EXPECT_EQ(image.Height(), 48);
        EXPECT_FALSE(image.HasAlpha());  // opaque pictures are stretched, not blended
        ExpectQuadrants(image, format.tolerance);
    }
}

TEST(ImageDecoding, TransparencyIsKeptPremultiplied) {
    // PNG with an alpha channel, GIF with a transparent palette entry.
    const std::string files[] = {EncodeQuadrants(L"image/png", 40, 40, true),
                                 viewtest::QuadrantGifWithTransparentRight(40, 40)};
    for (const std::string& file : files) {
        SCOPED_TRACE(file.substr(0, 4));
        winkit::Image image;
        ASSERT_TRUE(views::DecodeImage(file.data(), file.size(), image));
        ASSERT_TRUE(image.HasAlpha());
        EXPECT_EQ(image.BitsPerPixel(), 32);
        // Four bytes per pixel, alpha last. With the middle at x = 20, pixel 10 lies in the opaque
        // left half and pixel 30 in the transparent right half.
        const BYTE* opaque = image.Row(10) + 10 * 4;
        EXPECT_EQ(opaque[3], 255);
        EXPECT_EQ(image.PixelAt(10, 10), viewtest::TOP_LEFT);
        const BYTE* clear = image.Row(10) + 30 * 4;
        // Premultiplied colour is scaled by alpha, so a fully transparent pixel holds no colour
        // either. The OR is zero only if all four bytes are.
        EXPECT_EQ(clear[0] | clear[1] | clear[2] | clear[3], 0);
    }
}

std::string EnhancedMetafile() {
    HDC dc = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    RECT area = {0, 0, 120, 90};
    HBRUSH brush = CreateSolidBrush(viewtest::TOP_RIGHT);
    FillRect(dc, &area, brush);
    DeleteObject(brush);
    // Closing ends the recording and its device context, and yields a metafile handle that has to
    // be deleted separately once the bits are copied.
    HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    // With no buffer the call only returns the size needed; the second call copies the bits.
    UINT size = GetEnhMetaFileBits(metafile, 0, nullptr);
    std::string bytes(size, '\0');
    GetEnhMetaFileBits(metafile, size, reinterpret_cast<BYTE*>(&bytes[0]));
    DeleteEnhMetaFile(metafile);
    return bytes;
}

TEST(ImageDecoding, MetafilesAreDrawnAtTheirSize) {
    std::string emf = EnhancedMetafile();
    winkit::Image image;
    ASSERT_TRUE(views::DecodeImage(emf.data(), emf.size(), image));
    // The metafile was recorded without a reference device or a frame, so its extent follows the
    // display. Hence no exact size is expected here.
    EXPECT_GT(image.Width(), 0);
    EXPECT_GT(image.Height(), 0);
    EXPECT_EQ(image.PixelAt(image.Width() / 2, image.Height() / 2), viewtest::TOP_RIGHT);
}

TEST(ImageDecoding, BytesGdiplusCannotReadFailAndLeaveNoImage) {
    std::string png = EncodeQuadrants(L"image/png", 32, 32);
    std::string corrupt = png;
    // A PNG's signature and IHDR chunk fill the first 33 bytes, so starting at 40 leaves the
    // declared size intact. XOR with a nonzero value changes every byte it touches.
    for (size_t i = 40; i < corrupt.size(); i += 3)
        corrupt[i] = static_cast<char>(corrupt[i] ^ 0x5A);
    const std::string cases[] = {
        "not an image at all, just some words",
        png.substr(0, 30),               // header only
        std::string("\x89PNG\r\n\x1a\n", 8),
        std::string(),
    };
    winkit::Image image;
    // Starting from a decoded picture lets the first failing case show that a failure also drops
    // the earlier image; the later cases start from an empty one.
    ASSERT_TRUE(views::DecodeImage(png.data(), png.size(), image));
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(testing::Message() << "size " << bytes.size());
        EXPECT_FALSE(views::DecodeImage(bytes.data(), bytes.size(), image));
        EXPECT_TRUE(image.IsNull());
    }
    // Damaged data after a sound header: either refused or decoded at its size,
    // never a crash.
    if (views::DecodeImage(corrupt.data(), corrupt.size(), image)) {
        EXPECT_EQ(image.Width(), 32);
    }
    // A null pointer with a nonzero length has to be refused before any byte is read.
    EXPECT_FALSE(views::DecodeImage(nullptr, 100, image));
}

}  // namespace

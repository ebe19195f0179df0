// Damaged pictures in the image view: byte-mutated and truncated copies of
// every format, and headers that send the decoder past the end of the data.
// The view either shows what it could decode or fails silently; the process
// lives on.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ImageFixtures.h"
#include "SmallImageView.h"
#include "ViewHost.h"
#include "support/TestSupport.h"
#include "views/ImageView.h"
#include "winkit/PrivateHeap.h"

namespace {

constexpr COLORREF BACKGROUND_COLOUR = RGB(46, 48, 48);

void PutLE32(std::string& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// A 4-bit BMP of `width` x `height`: 16-colour palette, rows padded to 4 bytes.
// Refusing a damaged header costs no more than this.
constexpr unsigned long long REFUSAL_BUDGET = 256ull << 20;

std::string FourBitBmp(int width, int height) {
    const int rowBytes = ((width + 1) / 2 + 3) / 4 * 4;
    const uint32_t pixelsAt = 14 + 40 + 16 * 4;
    std::string bmp(pixelsAt + static_cast<size_t>(rowBytes) * height, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    PutLE32(bmp, 2, static_cast<uint32_t>(bmp.size()));
    PutLE32(bmp, 10, pixelsAt);
    PutLE32(bmp, 14, 40);
    PutLE32(bmp, 18, static_cast<uint32_t>(width));
    PutLE32(bmp, 22, static_cast<uint32_t>(height));
    bmp[26] = 1;  // planes
    bmp[28] = 4;  // bits per pixel
    PutLE32(bmp, 34, static_cast<uint32_t>(rowBytes * height));
    PutLE32(bmp, 46, 16);
    for (int i = 0; i < 16; ++i)
        PutLE32(bmp, 54 + 4 * i, static_cast<uint32_t>(i * 0x101010));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < rowBytes; ++x)
            bmp[pixelsAt + y * rowBytes + x] = static_cast<char>((x + y) * 0x37);
    }
    return bmp;
}

struct Sample {
    const char* format;
    std::string bytes;
    // Offsets of 32-bit fields that say where more data lies.
    std::vector<size_t> offsetFields;
};

std::vector<Sample> Samples() {
    std::vector<Sample> samples = {
        {"4-bit BMP", FourBitBmp(37, 29), {2, 10, 14, 34}},
        {"TIFF", viewtest::EncodeQuadrants(L"image/tiff", 40, 30), {4}},
        {"PNG", viewtest::EncodeQuadrants(L"image/png", 40, 30), {8, 33}},
        {"JPEG", viewtest::EncodeQuadrants(L"image/jpeg", 40, 30), {}},
        {"GIF", viewtest::EncodeQuadrants(L"image/gif", 40, 30), {}},
    };
    return samples;
}

class DamagedImages : public viewtest::SmallImageView {
protected:
    // Loads and paints; a failed load shows the empty background.
    void Show(const std::string& bytes, const std::string& label) {
        bool loaded = view_->LoadImageBytes(bytes.data(), bytes.size());
        RedrawWindow(view_->Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        if (!loaded) {
            viewtest::ClientPixels pixels(view_->Hwnd());
            EXPECT_EQ(pixels.At(100, 75), BACKGROUND_COLOUR) << label;
        } else {
            EXPECT_GT(view_->Picture().Width(), 0) << label;
        }
    }
};

TEST_F(DamagedImages, TheSoundSamplesDecode) {
    for (const Sample& sample : Samples()) {
        ASSERT_FALSE(sample.bytes.empty()) << sample.format;
        EXPECT_TRUE(view_->LoadImageBytes(sample.bytes.data(), sample.bytes.size())) << sample.format;
    }
}

// Offsets pointing past the end make the decoders seek there and read.
TEST_F(DamagedImages, OffsetsPastTheEndReadNothing) {
    const uint32_t farAway[] = {0x7FFFFFF0u, 0xFFFFFFF0u, 0x00100000u, 0x80000000u};
    for (const Sample& sample : Samples()) {
        for (size_t field : sample.offsetFields) {
            for (uint32_t value : farAway) {
                for (bool bigEndian : {false, true}) {
                    std::string bytes = sample.bytes;
                    uint32_t stored = bigEndian ? ((value >> 24) | ((value >> 8) & 0xFF00) |
                                                   ((value << 8) & 0xFF0000) | (value << 24))
                                                : value;
                    PutLE32(bytes, field, stored);
                    Show(bytes, std::string(sample.format) + " field " + std::to_string(field) + " = " +
                                    std::to_string(value));
                }
            }
        }
    }
}

TEST_F(DamagedImages, MutatedAndTruncatedCopiesNeverCrash) {
    std::mt19937 random(20261215);
    for (const Sample& sample : Samples()) {
        const std::string& sound = sample.bytes;
        std::uniform_int_distribution<size_t> position(0, sound.size() - 1);
        for (int round = 0; round < 120; ++round) {
            std::string bytes = sound;
            int changes = 1 + round % 8;
            for (int i = 0; i < changes; ++i)
                bytes[position(random)] = static_cast<char>(random());
            if (round % 3 == 0)
                bytes.resize(position(random));
            Show(bytes, std::string(sample.format) + " round " + std::to_string(round));
        }
        for (size_t length : {size_t(1), size_t(8), size_t(20), sound.size() / 2, sound.size() - 1}) {
            Show(sound.substr(0, length), std::string(sample.format) + " cut at " + std::to_string(length));
        }
    }
}

// A small enhanced metafile recorded through GDI: a filled rectangle.
std::string SmallEnhancedMetafile() {
    HDC dc = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    HBRUSH brush = CreateSolidBrush(RGB(200, 30, 30));
    RECT r = {2, 2, 30, 20};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    std::string bytes(GetEnhMetaFileBits(emf, 0, nullptr), '\0');
    GetEnhMetaFileBits(emf, static_cast<UINT>(bytes.size()), reinterpret_cast<BYTE*>(&bytes[0]));
    DeleteEnhMetaFile(emf);
    return bytes;
}

// The system's metafile player trusts each record's size: a record of size
// zero made it loop forever, one reaching past the end read out of bounds.
TEST_F(DamagedImages, MetafileRecordsOfImpossibleSizeAreRefused) {
    std::string sound = SmallEnhancedMetafile();
    ASSERT_GT(sound.size(), 120u);
    ASSERT_TRUE(view_->LoadImageBytes(sound.data(), sound.size()));
    size_t second = static_cast<uint8_t>(sound[4]) | (static_cast<uint8_t>(sound[5]) << 8);  // header's size
    ASSERT_LT(second + 8, sound.size());
    for (uint32_t size : {0u, 4u, 9u, 0x7FFFFFF0u, static_cast<uint32_t>(sound.size())}) {
        std::string bytes = sound;
        PutLE32(bytes, second + 4, size);
        EXPECT_FALSE(view_->LoadImageBytes(bytes.data(), bytes.size())) << "record size " << size;
    }
    std::string noEnd = sound.substr(0, sound.size() - 20);  // EMR_EOF is 20 bytes
    EXPECT_FALSE(view_->LoadImageBytes(noEnd.data(), noEnd.size()));
}

// A metafile's size is only its header's word: a frame of kilometres is
// drawn smaller, not into gigabytes.
TEST_F(DamagedImages, MetafileClaimingAHugeFrameIsDrawnWithinBudget) {
    std::string bytes = SmallEnhancedMetafile();
    PutLE32(bytes, 16, 32777);      // rclBounds.right
    PutLE32(bytes, 36, 268435694);  // rclFrame.bottom, in 0.01 mm
    if (view_->LoadImageBytes(bytes.data(), bytes.size())) {
        double pixels = static_cast<double>(view_->Picture().Width()) * view_->Picture().Height();
        EXPECT_LE(pixels, 64.0 * 1024 * 1024);
    }
}

// A run-length bitmap whose data is only the end-of-bitmap code: every
// pixel is the first colour, however large the header says the picture is.
std::string RunLengthBmp(uint32_t width, uint32_t height, uint16_t bitsPerPixel) {
    const uint32_t pixelsAt = 14 + 40 + 2 * 4;
    std::string bmp(pixelsAt + 2, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    PutLE32(bmp, 2, static_cast<uint32_t>(bmp.size()));
    PutLE32(bmp, 10, pixelsAt);
    PutLE32(bmp, 14, 40);
    PutLE32(bmp, 18, width);
    PutLE32(bmp, 22, height);
    bmp[26] = 1;  // planes
    bmp[28] = static_cast<char>(bitsPerPixel);
    PutLE32(bmp, 30, bitsPerPixel == 8 ? 1 : 2);  // BI_RLE8, BI_RLE4
    PutLE32(bmp, 34, 2);
    PutLE32(bmp, 46, 2);
    PutLE32(bmp, 58, 0xFFFFFF);
    bmp[pixelsAt + 1] = 1;  // 00 01: end of bitmap
    return bmp;
}

// The system's decoder decodes a bitmap whole while loading it: a header
// claiming hundreds of millions of pixels over a few bytes of data took
// gigabytes and minutes. Such a picture is refused from its header.
TEST_F(DamagedImages, BitmapsClaimingHundredsOfMillionsOfPixelsAreRefused) {
    struct Case {
        const char* what;
        uint32_t width, height;
        uint16_t bitsPerPixel;
    };
    const Case cases[] = {
        {"run-length 8-bit, 16.7 million x 36", 16711472, 36, 8},
        {"run-length 4-bit, 20000 x 20000", 20000, 20000, 4},
        {"run-length 8-bit, one row over 8192 x 8192", 8192, 8193, 8},
    };
    unsigned long long peakBefore = testsupport::PeakMemoryBytes();
    for (const Case& c : cases) {
        std::string bytes = RunLengthBmp(c.width, c.height, c.bitsPerPixel);
        EXPECT_FALSE(view_->LoadImageBytes(bytes.data(), bytes.size())) << c.what;
    }
    EXPECT_LT(testsupport::PeakMemoryBytes() - peakBefore, REFUSAL_BUDGET);
    // Within the limit the same picture opens.
    std::string small = RunLengthBmp(8192, 8192, 8);
    EXPECT_TRUE(view_->LoadImageBytes(small.data(), small.size()));
}

// An icon of one 32-bit frame of width x height pixels, its colour rows and
// its mask rows all of one value; the header may claim other sizes.
std::string Icon(uint32_t width, uint32_t height, int32_t claimedWidth, int32_t claimedHeight) {
    const uint32_t maskRow = (width + 31) / 32 * 4;
    const uint32_t frameSize = 40 + width * height * 4 + maskRow * height;
    std::string ico(6 + 16 + frameSize, '\0');
    ico[2] = 1;  // icon
    ico[4] = 1;  // one frame
    ico[6] = static_cast<char>(width);
    ico[7] = static_cast<char>(height);
    ico[10] = 1;   // planes
    ico[12] = 32;  // bits per pixel
    PutLE32(ico, 14, frameSize);
    PutLE32(ico, 18, 22);
    PutLE32(ico, 22, 40);
    PutLE32(ico, 26, static_cast<uint32_t>(claimedWidth));
    PutLE32(ico, 30, static_cast<uint32_t>(claimedHeight));
    ico[34] = 1;
    ico[36] = 32;
    for (uint32_t i = 0; i < width * height; i++)
        PutLE32(ico, 62 + 4 * i, 0xFF3366CC);
    return ico;
}

// The system's icon decoder decodes a frame whole when asked even for its
// size, into a buffer whose size is a 32-bit product: a 70-byte icon claiming
// 268 million pixels took a gigabyte and seconds. Such icons are refused from
// their headers.
TEST_F(DamagedImages, IconsClaimingHugeFramesAreRefused) {
    std::string sound = Icon(2, 2, 2, 4);
    EXPECT_TRUE(view_->LoadImageBytes(sound.data(), sound.size()));
    struct Case {
        const char* what;
        int32_t width, height;
    };
    const Case cases[] = {
        {"2^28 x 1", 1 << 28, 2},
        {"bottom-up 20000 x 20000", 20000, 40000},
        {"top-down 20000 x 20000", 20000, -40000},
        {"width whose 32-bit buffer size overflows", 1 << 30, 8},
    };
    unsigned long long peakBefore = testsupport::PeakMemoryBytes();
    for (const Case& c : cases) {
        std::string bytes = Icon(2, 2, c.width, c.height);
        EXPECT_FALSE(view_->LoadImageBytes(bytes.data(), bytes.size())) << c.what;
    }
    EXPECT_LT(testsupport::PeakMemoryBytes() - peakBefore, REFUSAL_BUDGET);
}

// The metafile with one more record before its EMR_EOF.
std::string WithRecord(std::string emf, uint32_t type, const std::vector<int32_t>& fields) {
    std::string record(8 + 4 * fields.size(), '\0');
    PutLE32(record, 0, type);
    PutLE32(record, 4, static_cast<uint32_t>(record.size()));
    for (size_t i = 0; i < fields.size(); i++)
        PutLE32(record, 8 + 4 * i, static_cast<uint32_t>(fields[i]));
    emf.insert(emf.size() - 20, record);  // EMR_EOF is 20 bytes
    PutLE32(emf, 48, static_cast<uint32_t>(emf.size()));  // nBytes
    uint32_t records = static_cast<uint8_t>(emf[52]) | (static_cast<uint8_t>(emf[53]) << 8);
    PutLE32(emf, 52, records + 1);
    return emf;
}

// The system's shape drawing crashed on a pie 4 million units tall and
// 262,000 wide, and ran for minutes on an ellipse of that box; a curved
// shape's record shorter than its fixed part makes the player read the next
// record as its points. Such metafiles are refused; ordinary shapes draw.
TEST_F(DamagedImages, MetafileShapesOfImpossibleSizeAreRefused) {
    std::string sound = SmallEnhancedMetafile();
    struct Case {
        const char* what;
        uint32_t type;
        std::vector<int32_t> fields;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"pie of 50 units", EMR_PIE, {0, 0, 50, 50, 0, 0, 10, 10}, true},
        {"ellipse a million units tall", EMR_ELLIPSE, {0, 0, 50, 1000000}, true},
        {"pie of the crash", EMR_PIE, {127, 4194304, 262153, 9, 0, 0, 10, 10}, false},
        {"ellipse of the hang", EMR_ELLIPSE, {127, 4194304, 262153, 9}, false},
        {"pie record without its points", EMR_PIE, {0, 0, 50, 50}, false},
        {"arc of a radius of two million", EMR_ANGLEARC, {10, 10, 2000000, 0, 0}, false},
    };
    for (const Case& c : cases) {
        std::string bytes = WithRecord(sound, c.type, c.fields);
        EXPECT_EQ(c.opens, view_->LoadImageBytes(bytes.data(), bytes.size())) << c.what;
    }
}

// A placeable Windows metafile of 100 x 100 units holding one rectangle;
// `rectangleWords` is what the rectangle's record says of its size.
std::string PlaceableMetafile(uint32_t rectangleWords, bool withEof) {
    std::string wmf(22, '\0');
    PutLE32(wmf, 0, 0x9AC6CDD7);
    wmf[10] = 100;  // right
    wmf[12] = 100;  // bottom
    wmf[14] = static_cast<char>(1440 & 0xFF);
    wmf[15] = static_cast<char>(1440 >> 8);
    uint16_t checksum = 0;
    for (int i = 0; i < 10; i++)
        checksum ^= static_cast<uint8_t>(wmf[2 * i]) | (static_cast<uint8_t>(wmf[2 * i + 1]) << 8);
    wmf[20] = static_cast<char>(checksum & 0xFF);
    wmf[21] = static_cast<char>(checksum >> 8);
    const uint16_t header[9] = {1, 9, 0x300, 0, 0, 0, 7, 0, 0};
    const uint16_t rectangle[7] = {0, 0, 0x041B, 90, 90, 10, 10};  // bottom, right, top, left
    const uint16_t eof[3] = {3, 0, 0};
    std::string body;
    for (uint16_t w : header)
        body.append({static_cast<char>(w & 0xFF), static_cast<char>(w >> 8)});
    for (uint16_t w : rectangle)
        body.append({static_cast<char>(w & 0xFF), static_cast<char>(w >> 8)});
    PutLE32(body, 18, rectangleWords);
    if (withEof) {
        for (uint16_t w : eof)
            body.append({static_cast<char>(w & 0xFF), static_cast<char>(w >> 8)});
    }
    PutLE32(body, 6, static_cast<uint32_t>(body.size() / 2));  // mtSize
    return wmf + body;
}

// The system's metafile player trusts each record's size: a record claiming
// two billion words kept it busy for most of a minute.
TEST_F(DamagedImages, WindowsMetafileRecordsOfImpossibleSizeAreRefused) {
    std::string sound = PlaceableMetafile(7, true);
    EXPECT_TRUE(view_->LoadImageBytes(sound.data(), sound.size()));
    for (uint32_t words : {0u, 2u, 0x80000000u, 200u}) {
        std::string bytes = PlaceableMetafile(words, true);
        EXPECT_FALSE(view_->LoadImageBytes(bytes.data(), bytes.size())) << "record of " << words << " words";
    }
    std::string noEnd = PlaceableMetafile(7, false);
    EXPECT_FALSE(view_->LoadImageBytes(noEnd.data(), noEnd.size()));
}

// The system's GIF decoder reads every frame as soon as the file is opened;
// a 33-byte GIF whose image has no colour table and an LZW code size of 0
// crashed it. Such GIFs are refused (sound GIFs still open: see
// TheSoundSamplesDecode).
TEST_F(DamagedImages, GifImagesWithoutACodeSizeAreRefused) {
    // The fuzzer's GIF: its data's second sub-block runs past the end.
    const std::string crash("GIF89a\x04\x00\x04\x00\x77\x00\x00"
                            "\x2c\x00\x00\x00\x00\x04\x00\x04\x00\x00"
                            "\x00\x04\x00\x3c\x3c\x3c\x3c\x00\x3b\x3b",
                            33);
    EXPECT_FALSE(view_->LoadImageBytes(crash.data(), crash.size()));
    std::string wide = crash;
    wide[23] = 12;
    EXPECT_FALSE(view_->LoadImageBytes(wide.data(), wide.size()));
}

void PutBE32(std::string& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

uint32_t Crc32(const std::string& bytes, size_t at, size_t length) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = at; i < at + length; ++i) {
        crc ^= static_cast<uint8_t>(bytes[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

void AppendPngChunk(std::string& png, const char* type, const std::string& data) {
    size_t at = png.size();
    png += std::string(4, '\0') + type + data + std::string(4, '\0');
    PutBE32(png, at, static_cast<uint32_t>(data.size()));
    PutBE32(png, png.size() - 4, Crc32(png, at + 4, 4 + data.size()));
}

// A black 1-bit greyscale PNG whose rows are stored, not compressed: every
// decoder reads it, and its few bytes per row make a picture of 67 million
// pixels an 8 MB file. The header may claim another size.
std::string BlackPng(uint32_t width, uint32_t height, uint32_t claimedWidth, uint32_t claimedHeight) {
    std::string png("\x89PNG\r\n\x1A\n", 8);
    std::string header(13, '\0');
    PutBE32(header, 0, claimedWidth);
    PutBE32(header, 4, claimedHeight);
    header[8] = 1;  // bit depth; colour type 0 (greyscale)
    AppendPngChunk(png, "IHDR", header);
    const size_t rowBytes = 1 + (width + 7) / 8;  // the filter byte, then the pixels
    const size_t raw = rowBytes * height;
    std::string deflated("\x78\x01", 2);
    uint32_t adlerA = 1, adlerB = 0;  // of zero bytes: A stays 1
    for (size_t at = 0; at < raw; at += 65535) {
        uint32_t block = static_cast<uint32_t>(std::min<size_t>(65535, raw - at));
        deflated += static_cast<char>(at + block == raw ? 1 : 0);
        deflated += static_cast<char>(block & 0xFF);
        deflated += static_cast<char>(block >> 8);
        deflated += static_cast<char>(~block & 0xFF);
        deflated += static_cast<char>((~block >> 8) & 0xFF);
        deflated += std::string(block, '\0');
        adlerB = static_cast<uint32_t>((adlerB + static_cast<unsigned long long>(block) * adlerA) % 65521);
    }
    std::string adler(4, '\0');
    PutBE32(adler, 0, (adlerB << 16) | adlerA);
    AppendPngChunk(png, "IDAT", deflated + adler);
    AppendPngChunk(png, "IEND", "");
    return png;
}

// The system's PNG and GIF decoders decode the whole picture (every frame
// of a GIF) as soon as it is opened, at the sizes their headers claim: a PNG
// header or a GIF's logical screen or image descriptor beyond the pixel
// limit is refused from the bytes before any decoder sees them (within the
// limit they open: see BitmapsClaimingHundredsOfMillionsOfPixelsAreRefused).
TEST_F(DamagedImages, PngAndGifSizesBeyondThePixelLimitAreRefused) {
    const std::vector<COLORREF> palette = {RGB(200, 30, 30), RGB(30, 200, 40)};
    std::string claimingHugeImage = viewtest::AnimatedGif(40, 30, palette, {{0, 10}});
    // After the header, the palette, the loop extension and the frame's graphic control.
    const size_t descriptor = 13 + 24 + 19 + 8;
    ASSERT_EQ(claimingHugeImage[descriptor], '\x2C');
    for (size_t field : {descriptor + 5, descriptor + 7})
        claimingHugeImage.replace(field, 2, "\xFF\xFF");
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"PNG of 8193 x 8193", BlackPng(8193, 8193, 8193, 8193)},
        {"PNG of 40 x 30 claiming 100000 x 100000", BlackPng(40, 30, 100000, 100000)},
        {"GIF screen of 65535 x 65535, image of 40 x 30",
         viewtest::AnimatedGif(65535, 65535, palette, {{0, 10, 0, 0, 40, 30}})},
        {"GIF screen of 40 x 30, image of 40 x 30 claiming 65535 x 65535", claimingHugeImage},
        {"GIF screen of 40 x 30, image of 8193 x 8193",
         viewtest::AnimatedGif(40, 30, palette, {{1, 10, 0, 0, 8193, 8193}})},
        {"GIF screen of 40 x 30, second image of 8193 x 8193",
         viewtest::AnimatedGif(40, 30, palette, {{0, 10}, {1, 10, 0, 0, 8193, 8193}})},
    };
    for (const Case& c : cases) {
        unsigned long long peakBefore = testsupport::PeakMemoryBytes();
        EXPECT_FALSE(view_->LoadImageBytes(c.bytes.data(), c.bytes.size())) << c.what;
        EXPECT_LT(testsupport::PeakMemoryBytes() - peakBefore, REFUSAL_BUDGET) << c.what;
    }
}

}  // namespace

/*
 * Builds small image files in memory and returns their bytes as strings. EncodeQuadrants fills a
 * bitmap and lets a GDI+ encoder save it, starting and stopping GDI+ inside the one call, so the
 * helpers that touch bitmaps or codecs work only within it. The TIFF and GIF writers need no GDI+:
 * they append each field by hand, low byte first, through PutWord. Both GIF writers turn palette
 * indexes into LZW codes, pack these with CodePacker and split the result with PutSubBlocks. A
 * failing GDI+ step ends in an empty string, not in an exception.
 */
#include "ImageFixtures.h"

#include <objidl.h>
#include <gdiplus.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace viewtest {

namespace {

// Writes `clsid` only when an encoder matches, so the caller may use it only after a true result.
// The MIME type is compared without regard to case.
bool EncoderFor(const wchar_t* mimeType, CLSID& clsid) {
    UINT count = 0, size = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0)
        return false;
    // Sized in bytes, not in records: the strings that the records point to, MimeType among them,
    // lie in the same buffer behind the array.
    std::vector<BYTE> storage(size);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(storage.data());
    if (Gdiplus::GetImageEncoders(count, size, codecs) != Gdiplus::Ok)
        return false;
    for (UINT i = 0; i < count; ++i) {
        if (lstrcmpiW(codecs[i].MimeType, mimeType) == 0) {
            clsid = codecs[i].Clsid;
            return true;
        }
    }
    return false;
}

std::string EncodeBitmap(Gdiplus::Bitmap& bitmap, const CLSID& encoder) {
    IStream* stream = nullptr;
    // TRUE ties the memory block to the stream: the last Release frees it, so the bytes have to be
    // copied out before that.
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream)))
        return std::string();
    std::string bytes;
    if (bitmap.Save(stream, &encoder, nullptr) == Gdiplus::Ok) {
        HGLOBAL block = nullptr;
        STATSTG stat = {};
        // The length comes from the stream, because the global block behind it may be larger than
        // what was written.
        if (SUCCEEDED(GetHGlobalFromStream(stream, &block)) &&
            SUCCEEDED(stream->Stat(&stat, STATFLAG_NONAME))) {
            const char* data = static_cast<const char*>(GlobalLock(block));
            bytes.assign(data, static_cast<size_t>(stat.cbSize.QuadPart));
            GlobalUnlock(block);
        }
    }
    stream->Release();
    return bytes;
}

// Palette pictures (GIF): the four colours and a transparent entry.
bool FillIndexed(Gdiplus::Bitmap& bitmap, int width, int height, bool transparentRight) {
    // ColorPalette already holds one entry, so this makes room for nine; five are used.
    std::vector<BYTE> storage(sizeof(Gdiplus::ColorPalette) + 8 * sizeof(Gdiplus::ARGB));
    auto* palette = reinterpret_cast<Gdiplus::ColorPalette*>(storage.data());
    palette->Flags = transparentRight ? Gdiplus::PaletteFlagsHasAlpha : 0;
    palette->Count = 5;
    const COLORREF colours[] = {TOP_LEFT, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_RIGHT};
    for (int i = 0; i < 4; ++i)
        palette->Entries[i] = Gdiplus::Color::MakeARGB(255, GetRValue(colours[i]),
                                                       GetGValue(colours[i]), GetBValue(colours[i]));
    palette->Entries[4] = Gdiplus::Color::MakeARGB(0, 0, 0, 0);
    // The pixels written below are bare indexes; what they look like is decided by this palette
    // alone.
    if (bitmap.SetPalette(palette) != Gdiplus::Ok)
        return false;
    Gdiplus::Rect all(0, 0, width, height);
    Gdiplus::BitmapData data = {};
    if (bitmap.LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat8bppIndexed, &data) != Gdiplus::Ok)
        return false;
    for (int y = 0; y < height; ++y) {
        // Rows are found through the stride, which may include padding and may be negative; the
        // signed cast keeps such a product right.
        auto* row = static_cast<BYTE*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride;
        for (int x = 0; x < width; ++x) {
            // Two for the lower half plus one for the right half, matching the order of `colours`.
            // In a 4 x 4 picture, (3, 1) gives 0 + 1 = 1, top right, and (0, 2) gives 2, bottom
            // left.
            int index = (y >= height / 2 ? 2 : 0) + (x >= width / 2 ? 1 : 0);
            // Entry 4 has alpha 0 and takes the place of both right-hand indexes, 1 and 3.
            row[x] = static_cast<BYTE>((transparentRight && x >= width / 2) ? 4 : index);
        }
    }
    return bitmap.UnlockBits(&data) == Gdiplus::Ok;
}

bool FillTrueColour(Gdiplus::Bitmap& bitmap, int width, int height, bool transparentRight) {
    Gdiplus::Rect all(0, 0, width, height);
    Gdiplus::BitmapData data = {};
    if (bitmap.LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &data) != Gdiplus::Ok)
        return false;
    for (int y = 0; y < height; ++y) {
        auto* row = static_cast<BYTE*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride;
        for (int x = 0; x < width; ++x) {
            COLORREF colour = QuadrantColour(x, y, width, height);
            BYTE* pixel = row + x * 4;
            // A 32-bit ARGB pixel lies in memory as blue, green, red, alpha.
            pixel[0] = GetBValue(colour);
            pixel[1] = GetGValue(colour);
            pixel[2] = GetRValue(colour);
            // Only the alpha changes: a transparent pixel still carries its quadrant's colour.
            pixel[3] = (transparentRight && x >= width / 2) ? 0 : 255;
        }
    }
    return bitmap.UnlockBits(&data) == Gdiplus::Ok;
}

}  // namespace

// With odd sizes the middle column and row belong to the right and bottom: for width 5 the halves
// are columns 0 to 1 and 2 to 4, as 5 / 2 is 2. The fill functions and the GIF writer split at the
// same place.
COLORREF QuadrantColour(int x, int y, int width, int height) {
    bool right = x >= width / 2, bottom = y >= height / 2;
    if (!bottom)
        return right ? TOP_RIGHT : TOP_LEFT;
    return right ? BOTTOM_RIGHT : BOTTOM_LEFT;
}

std::string EncodeQuadrants(const wchar_t* mimeType, int width, int height, bool transparentRight) {
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok)
        return std::string();
    std::string bytes;
    {
        // GDI+'s GIF encoder writes palette pictures only.
        bool indexed = lstrcmpiW(mimeType, L"image/gif") == 0;
        CLSID encoder;
        // Lives in the inner block so that it is destroyed before GdiplusShutdown; no GDI+ object
        // may outlive that call.
        Gdiplus::Bitmap bitmap(width, height, indexed ? PixelFormat8bppIndexed : PixelFormat32bppARGB);
        bool filled = indexed ? FillIndexed(bitmap, width, height, transparentRight)
                              : FillTrueColour(bitmap, width, height, transparentRight);
        // `encoder` has no value until EncoderFor succeeds. If either step fails, `bytes` stays
        // empty and GDI+ is still shut down.
        if (filled && EncoderFor(mimeType, encoder))
            bytes = EncodeBitmap(bitmap, encoder);
    }
    Gdiplus::GdiplusShutdown(token);
    return bytes;
}

// The row-by-row order is the one that OrientedTiff expects of its `pixels`.
std::vector<COLORREF> QuadrantPixels(int width, int height) {
    std::vector<COLORREF> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            pixels.push_back(QuadrantColour(x, y, width, height));
    }
    return pixels;
}

namespace {

// Keeps the low 16 bits, low byte first: 300 (0x012C) becomes 2C 01. A 32-bit value takes two
// calls, low half first.
void PutWord(std::string& out, int value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

}  // namespace

// `pixels` must hold exactly width x height colours: the strip size and the offset of the next
// page are worked out from the dimensions, not from the vector.
std::string OrientedTiff(int width, int height, const std::vector<COLORREF>& pixels,
                         unsigned orientation, int pages) {
    struct Entry {
        int tag, type;  // type 3: 16-bit, 4: 32-bit
        unsigned value;
    };
    const unsigned dataSize = static_cast<unsigned>(width * height * 3);
    // TIFF wants the entries in ascending order of tag, so a new one has to go in at its place.
    const Entry entries[] = {
        {256, 3, static_cast<unsigned>(width)}, {257, 3, static_cast<unsigned>(height)},
        {258, 3, 8},  // bits per sample
        {259, 3, 1},  // no compression
        {262, 3, 2},  // RGB
        {273, 4, 0},  // where the pixels start: after the directory
        {274, 3, orientation},
        {277, 3, 3},  // samples per pixel
        {278, 3, static_cast<unsigned>(height)},  // rows per strip
        {279, 4, dataSize},
    };
    const int count = static_cast<int>(sizeof(entries) / sizeof(entries[0]));
    // The length is given because the literal contains zero bytes. The last four bytes say that
    // the first directory starts at offset 8, right behind this header.
    std::string tiff("II*\0\x08\0\0\0", 8);
    // Each page: its directory, then its pixels.
    for (int page = 0; page < pages; ++page) {
        // A directory is a 2-byte count, 12 bytes per entry and a 4-byte link: 2 + 120 + 4 = 126
        // for ten entries. The first page's pixels thus start at 8 + 126 = 134.
        const unsigned pixelsAt = static_cast<unsigned>(tiff.size()) + 2 + 12 * count + 4;
        // The next directory follows this page's pixels directly: for 3 x 2 pixels at 134 + 18 =
        // 152. A link of 0 ends the chain.
        const unsigned nextPage = page + 1 < pages ? pixelsAt + dataSize : 0;
        PutWord(tiff, count);
        for (const Entry& e : entries) {
            // The pixel offset differs from page to page, so the 0 in the table is replaced here.
            unsigned value = e.tag == 273 ? pixelsAt : e.value;
            PutWord(tiff, e.tag);
            PutWord(tiff, e.type);
            PutWord(tiff, 1);
            PutWord(tiff, 0);
            // A 16-bit value sits in the first half of the 4-byte field. Low word first, the same
            // two writes serve both types.
            PutWord(tiff, static_cast<int>(value & 0xFFFF));
            PutWord(tiff, static_cast<int>(value >> 16));
        }
        PutWord(tiff, static_cast<int>(nextPage & 0xFFFF));
        PutWord(tiff, static_cast<int>(nextPage >> 16));
        for (COLORREF colour : pixels) {
            tiff += static_cast<char>(GetRValue(colour));
            tiff += static_cast<char>(GetGValue(colour));
            tiff += static_cast<char>(GetBValue(colour));
        }
    }
    return tiff;
}

namespace {

// Codes of varying widths packed least significant bit first, as GIF's LZW
// data is.
class CodePacker {
public:
    // `code` must fit in `width` bits, or it would spill into the next one. Codes 8 and 2 of 4
    // bits each give the byte 0x28. At most 7 bits wait between calls, so a 12-bit code needs no
    // more than 19 bits of the buffer.
    void Put(int code, int width) {
        buffer_ |= static_cast<unsigned>(code) << bits_;
        bits_ += width;
        while (bits_ >= 8) {
            packed_ += static_cast<char>(buffer_ & 0xFF);
            buffer_ >>= 8;
            bits_ -= 8;
        }
    }
    // The last, partly filled byte is padded with zero bits at its high end.
    std::string Finish() {
        if (bits_ > 0)
            packed_ += static_cast<char>(buffer_ & 0xFF);
        bits_ = 0;
        buffer_ = 0;
        return packed_;
    }

private:
    std::string packed_;
    unsigned buffer_ = 0;
    int bits_ = 0;
};

// Each block is a length byte and up to 255 bytes of data; a zero length ends the list. 600 bytes
// become blocks of 255, 255 and 90.
void PutSubBlocks(std::string& gif, const std::string& data) {
    for (size_t at = 0; at < data.size(); at += 255) {
        size_t block = std::min<size_t>(255, data.size() - at);
        gif += static_cast<char>(block);
        gif += data.substr(at, block);
    }
    gif += '\0';
}

// LZW codes of 4 bits, least significant bit first. A clear code before every
// four pixels keeps the code table (and so the code width) from growing: the
// data is not compressed, but every decoder reads it.
std::string UncompressedLzw(const std::vector<BYTE>& indexes) {
    // These follow from a minimum code size of 3: clear is 1 << 3, end is one more, and codes
    // start 4 bits wide. After a clear, four pixels make a decoder add only entries 10 to 12, well
    // short of the 16 at which it would turn to 5 bits.
    constexpr int CLEAR_CODE = 8, END_CODE = 9, CODE_WIDTH = 4;
    CodePacker packer;
    for (size_t i = 0; i < indexes.size(); ++i) {
        if (i % 4 == 0)
            packer.Put(CLEAR_CODE, CODE_WIDTH);
        packer.Put(indexes[i], CODE_WIDTH);
    }
    packer.Put(END_CODE, CODE_WIDTH);
    return packer.Finish();
}

}  // namespace

std::string QuadrantGifWithTransparentRight(int width, int height) {
    constexpr int TRANSPARENT_INDEX = 4;
    std::string gif = "GIF89a";
    PutWord(gif, width);
    PutWord(gif, height);
    gif += "\xF2";  // global table of 8 colours
    gif += std::string(2, '\0');
    // The four colours not named are zero, that is black; entry 4, the transparent one, is among
    // them.
    const COLORREF colours[8] = {TOP_LEFT, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_RIGHT};
    for (COLORREF colour : colours) {
        gif += static_cast<char>(GetRValue(colour));
        gif += static_cast<char>(GetGValue(colour));
        gif += static_cast<char>(GetBValue(colour));
    }
    // The explicit length keeps the zero bytes, at the first of which a plain literal would stop.
    gif += std::string("\x21\xF9\x04\x01\x00\x00", 6);  // graphic control: transparency on
    gif += static_cast<char>(TRANSPARENT_INDEX);
    gif += '\0';
    gif += '\x2C';
    PutWord(gif, 0);
    PutWord(gif, 0);
    PutWord(gif, width);
    PutWord(gif, height);
    gif += '\0';
    std::vector<BYTE> indexes;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            indexes.push_back(static_cast<BYTE>(x >= width / 2 ? TRANSPARENT_INDEX : (y >= height / 2 ? 2 : 0)));
    }
    // Has to agree with UncompressedLzw, whose clear code 8 is 1 << 3.
    gif += '\x03';  // minimum code size
    PutSubBlocks(gif, UncompressedLzw(indexes));
    gif += '\x3B';
    return gif;
}

namespace {

// GIF's variable-width LZW, least significant bit first, with a clear code
// whenever the table is full.
std::string CompressLzw(const std::vector<BYTE>& indexes, int minCodeSize) {
    const int clear = 1 << minCodeSize, end = clear + 1;
    // For a minimum code size of 3: clear is 8, end is 9, the first free code is 10 and codes
    // start at 4 bits.
    int width = minCodeSize + 1, next = end + 1;
    CodePacker packer;
    // Takes `width` by reference, so each code goes out at the width valid at that moment.
    auto put = [&](int code) { packer.Put(code, width); };
    // The code for a prefix code followed by an index, 0 when there is none.
    std::vector<int> table(4096u << minCodeSize, 0);
    put(clear);
    int prefix = -1;
    for (BYTE index : indexes) {
        if (prefix < 0) {
            prefix = index;
            continue;
        }
        // Prefix 10 followed by index 2 is slot (10 << 3) | 2 = 82. Being a reference, `found`
        // also fills the slot when a new code is given out below. 0 can stand for none because new
        // codes start above the end code.
        int& found = table[(static_cast<size_t>(prefix) << minCodeSize) | index];
        if (found != 0) {
            prefix = found;
            continue;
        }
        put(prefix);
        if (next < 4095) {  // as common encoders do, one code short of the 12-bit table
            found = next++;
            // The width grows once a code that needs it exists: giving out 16 makes `next` 17,
            // above 1 << 4, and the codes after it take 5 bits.
            if (next > (1 << width) && width < 12)
                ++width;
        } else {
            // The clear code still goes out at the old width, which the decoder is using; only
            // then do the table, `next` and `width` start afresh together.
            put(clear);
            std::fill(table.begin(), table.end(), 0);
            next = end + 1;
            width = minCodeSize + 1;
        }
        prefix = index;
    }
    // Without any index no prefix was begun, and nothing is left to write.
    if (prefix >= 0)
        put(prefix);
    put(end);
    return packer.Finish();
}

}  // namespace

std::string AnimatedGif(int width, int height, const std::vector<COLORREF>& palette,
                        const std::vector<GifFrame>& frames) {
    std::string gif = "GIF89a";
    PutWord(gif, width);
    PutWord(gif, height);
    gif += "\xF2";  // global table of 8 colours
    gif += std::string(2, '\0');
    for (size_t i = 0; i < 8; ++i) {
        // A shorter palette is filled up with black, since the header promises eight entries;
        // colours beyond the eighth are ignored.
        COLORREF colour = i < palette.size() ? palette[i] : 0;
        gif += static_cast<char>(GetRValue(colour));
        gif += static_cast<char>(GetGValue(colour));
        gif += static_cast<char>(GetBValue(colour));
    }
    gif += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);  // loop forever
    // Frames of one flat colour compress alike: each size is compressed once.
    std::map<std::pair<long long, int>, std::string> compressed;
    for (const GifFrame& frame : frames) {
        int w = frame.width ? frame.width : width, h = frame.height ? frame.height : height;
        gif += std::string("\x21\xF9\x04\x04", 4);  // graphic control: keep the frame
        PutWord(gif, frame.delay);
        gif += std::string("\0\0", 2);
        gif += '\x2C';
        PutWord(gif, frame.left);
        PutWord(gif, frame.top);
        PutWord(gif, w);
        PutWord(gif, h);
        gif += '\0';
        gif += '\x03';  // minimum code size
        // Pixel count and colour suffice as the key, as a flat frame's index stream does not
        // depend on its shape: 20 x 30 and 30 x 20 share one entry.
        std::string& data = compressed[{static_cast<long long>(w) * h, frame.colour}];
        // A new map entry is an empty string, while compressed data holds at least the clear and
        // end codes, so empty means not compressed yet.
        if (data.empty())
            data = CompressLzw(std::vector<BYTE>(static_cast<size_t>(w) * h, static_cast<BYTE>(frame.colour)), 3);
        PutSubBlocks(gif, data);
    }
    gif += '\x3B';
    return gif;
}

}  // namespace viewtest

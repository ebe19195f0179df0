#include <gtest/gtest.h>

#include "DocumentFixtures.h"
#include "app/source/Inflate.h"

using app::source::InflateRaw;
using app::source::InflateZlib;

namespace {

// Stored blocks without the zlib wrapper's header and checksum.
std::string RawStored(const std::string& text) {
    std::string wrapped = fixtures::ZlibStored(text);
    return wrapped.substr(2, wrapped.size() - 6);
}

}  // namespace

TEST(Inflate, StoredFixedAndDynamicBlocks) {
    struct Case {
        const char* label;
        std::string deflated;
        std::string text;
    } cases[] = {
        {"dynamic Huffman codes", fixtures::CoreXmlDeflated(), fixtures::CoreXml()},
        {"fixed Huffman codes", fixtures::FixedHuffmanDeflated(), fixtures::FixedHuffmanText()},
        {"stored", RawStored("stored bytes"), "stored bytes"},
        {"stored, two blocks", RawStored(std::string(70000, 'q')), std::string(70000, 'q')},
        {"empty stored", RawStored(""), ""},
    };
    for (const Case& c : cases) {
        std::string out;
        ASSERT_TRUE(InflateRaw(c.deflated.data(), c.deflated.size(), c.text.size(), out)) << c.label;
        EXPECT_EQ(c.text, out) << c.label;
        // One byte short of room, or of data, is a failure, not a short result.
        if (!c.text.empty()) {
            EXPECT_FALSE(InflateRaw(c.deflated.data(), c.deflated.size(), c.text.size() - 1, out)) << c.label;
        }
        EXPECT_FALSE(InflateRaw(c.deflated.data(), c.deflated.size() - 1, 1 << 20, out)) << c.label;
    }
}

TEST(Inflate, ZlibWrapper) {
    std::string wrapped = fixtures::ZlibStored("wrapped");
    std::string out;
    ASSERT_TRUE(InflateZlib(wrapped.data(), wrapped.size(), 100, out));
    EXPECT_EQ("wrapped", out);
    std::string badCheck = wrapped;
    badCheck[1] = 0x02;  // header no longer a multiple of 31
    EXPECT_FALSE(InflateZlib(badCheck.data(), badCheck.size(), 100, out));
    std::string dictionary = wrapped;
    dictionary[1] = 0x20 | 0x1D;  // FDICT set
    EXPECT_FALSE(InflateZlib(dictionary.data(), dictionary.size(), 100, out));
    EXPECT_FALSE(InflateZlib("\x78", 1, 100, out));
}

TEST(Inflate, MalformedData) {
    struct Case {
        const char* label;
        std::string data;
    } cases[] = {
        {"reserved block type", std::string("\x07\x00", 2)},
        {"stored length check wrong", std::string("\x01\x05\x00\x00\x00hello", 10)},
        {"stored longer than the data", std::string("\x01\x05\x00\xFA\xFFhel", 8)},
        // Fixed codes: a match at distance 1 before any byte was written.
        {"distance before the start", std::string("\x03\x02\x00", 3)},
        {"dynamic: over-subscribed code lengths", std::string("\x05\xE0\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 9)},
        {"empty", std::string()},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_FALSE(InflateRaw(c.data.data(), c.data.size(), 1 << 20, out)) << c.label;
    }
}

namespace {

// Deflate bits: fields least significant bit first, Huffman codes most
// significant bit first.
class BitWriter {
public:
    void Bits(unsigned value, int count) {
        for (int i = 0; i < count; ++i, ++used_) {
            if (used_ % 8 == 0)
                bytes_.push_back(0);
            bytes_.back() = static_cast<char>(bytes_.back() | (((value >> i) & 1) << (used_ % 8)));
        }
    }
    void Code(unsigned code, int length) {
        for (int i = length - 1; i >= 0; --i)
            Bits((code >> i) & 1, 1);
    }
    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
    int used_ = 0;
};

// One fixed-code block: 'a', then `matches` copies of 258 bytes at distance 1.
std::string Expanding(int matches) {
    BitWriter out;
    out.Bits(1, 1);               // last block
    out.Bits(1, 2);               // fixed codes
    out.Code(0x30 + 'a', 8);      // literal 'a'
    for (int i = 0; i < matches; ++i) {
        out.Code(0xC0 + 5, 8);    // length symbol 285: 258
        out.Code(0, 5);           // distance symbol 0: 1
    }
    out.Code(0, 7);               // end of block
    return out.Bytes();
}

}  // namespace

TEST(Inflate, OutputLimitStopsExpansion) {
    std::string data = Expanding(20000);  // 5 MB out of 33 KB
    std::string out;
    ASSERT_TRUE(InflateRaw(data.data(), data.size(), 8u << 20, out));
    EXPECT_EQ(1u + 258u * 20000u, out.size());
    EXPECT_EQ(std::string(out.size(), 'a'), out);
    EXPECT_FALSE(InflateRaw(data.data(), data.size(), 1u << 20, out));
    EXPECT_LE(out.size(), 1u << 20);
}

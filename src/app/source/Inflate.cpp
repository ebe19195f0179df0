/*
 * Decodes deflate data into a string that may not grow past a given limit. Each call sets up one
 * Inflater, whose Run takes block after block until one is marked as the last. Stored blocks are
 * copied as they are; the other two kinds first build a pair of Huffman tables and then share one
 * loop, Codes. The bit reader and the output string are common to all steps, so the order of the
 * reads must follow the format exactly, and the output doubles as the window that back references
 * copy from.
 */
#include "app/source/Inflate.h"

#include <cstdint>

namespace app::source {

namespace {

constexpr int kMaxCodeBits = 15;
constexpr int kLengthCodes = 29;
constexpr int kDistanceCodes = 30;

// Length symbols 257 to 285 index this table and the next as 0 to 28. Symbol 265 gives index 8:
// base 11 plus one extra bit, so a length of 11 or 12.
const uint16_t kLengthBase[kLengthCodes] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                            31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const uint8_t kLengthExtra[kLengthCodes] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                            2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Distance symbol 4 means 5 plus one extra bit, so 5 or 6. The smallest base is 1, so a decoded
// distance cannot be 0.
const uint16_t kDistanceBase[kDistanceCodes] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                                33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                                1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const uint8_t kDistanceExtra[kDistanceCodes] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

class BitReader {
public:
    BitReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    // The next `count` bits (at most 16), least significant first; -1 past the end.
    int Bits(int count) {
        // Loads a byte only when the bits at hand do not suffice, so fewer than 8 are left over
        // after a successful read. A count of 0 skips the loop and gives 0 even at the end of the
        // data; symbols without extra bits rely on that.
        while (bitCount_ < count) {
            if (pos_ >= size_)
                return -1;
            buffer_ |= static_cast<uint32_t>(data_[pos_++]) << bitCount_;
            bitCount_ += 8;
        }
        int value = static_cast<int>(buffer_ & ((1u << count) - 1));
        buffer_ >>= count;
        bitCount_ -= count;
        return value;
    }

    // Drops the bits up to the next byte boundary (stored blocks).
    void AlignToByte() {
        // What is left here is at most 7 bits of a byte already taken, so clearing them loses no
        // whole byte and pos_ is at the next one.
        buffer_ = 0;
        bitCount_ = 0;
    }
    const uint8_t* Here() const { return data_ + pos_; }
    size_t Left() const { return size_ - pos_; }
    void Skip(size_t count) { pos_ += count; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    uint32_t buffer_ = 0;
    int bitCount_ = 0;
};

// A canonical Huffman code: how many codes of each length, and the symbols
// ordered by code.
struct Huffman {
    uint16_t count[kMaxCodeBits + 1];
    uint16_t symbol[288];

    // False for an over-subscribed set of lengths; incomplete sets are allowed
    // (a code that is not there fails when it is met).
    bool Build(const uint8_t* lengths, int symbols) {
        for (uint16_t& c : count)
            c = 0;
        // Length 0 marks an unused symbol. It is counted in count[0], which the loops below pass
        // over.
        for (int s = 0; s < symbols; ++s)
            count[lengths[s]]++;
        // The number of codes still free, doubled with each further bit. Lengths 1, 1, 1 give 2 -
        // 3 = -1 and are refused, while 1, 2, 2 end at 0, a complete set.
        int left = 1;
        for (int len = 1; len <= kMaxCodeBits; ++len) {
            left = (left << 1) - count[len];
            if (left < 0)
                return false;
        }
        uint16_t offsets[kMaxCodeBits + 2];
        offsets[1] = 0;
        for (int len = 1; len <= kMaxCodeBits; ++len)
            offsets[len + 1] = static_cast<uint16_t>(offsets[len] + count[len]);
        // Going through the symbols in rising order keeps those of equal length sorted, which is
        // how a canonical code numbers them.
        for (int s = 0; s < symbols; ++s) {
            if (lengths[s] != 0)
                symbol[offsets[lengths[s]]++] = static_cast<uint16_t>(s);
        }
        return true;
    }

    // The next symbol, or -1 for a missing code or the end of the data.
    int Decode(BitReader& in) const {
        // first is the lowest code of the current length and index the place of its symbol. The
        // fixed literal code has 24 codes of 7 bits and none shorter, so at 8 bits first is 48 and
        // index 24: the bits 00110000 are code 48 and give symbol[24], literal 0.
        int code = 0, first = 0, index = 0;
        for (int len = 1; len <= kMaxCodeBits; ++len) {
            int bit = in.Bits(1);
            if (bit < 0)
                return -1;
            code |= bit;
            int n = count[len];
            if (code - first < n)
                return symbol[index + code - first];
            index += n;
            first = (first + n) << 1;
            code <<= 1;
        }
        return -1;
    }
};

class Inflater {
public:
    Inflater(const uint8_t* data, size_t size, size_t limit, std::string& out)
        : in_(data, size), limit_(limit), out_(out) {}

    bool Run() {
        out_.clear();
        for (;;) {
            // Past the end of the data type is -1 and matches no block kind, so ok stays false.
            // Type 3 ends the same way.
            int last = in_.Bits(1);
            int type = in_.Bits(2);
            bool ok = false;
            if (type == 0)
                ok = Stored();
            else if (type == 1)
                ok = Fixed();
            else if (type == 2)
                ok = Dynamic();
            if (!ok || last < 0)
                return false;
            if (last == 1)
                return true;
        }
    }

private:
    bool Stored() {
        in_.AlignToByte();
        if (in_.Left() < 4)
            return false;
        const uint8_t* p = in_.Here();
        unsigned length = p[0] | (p[1] << 8);
        unsigned check = p[2] | (p[3] << 8);
        in_.Skip(4);
        // The second number must be the first with all 16 bits inverted: 0x0005 goes with 0xFFFA.
        // Length 0 is valid and adds nothing.
        if ((length ^ 0xFFFF) != check || in_.Left() < length || out_.size() + length > limit_)
            return false;
        out_.append(reinterpret_cast<const char*>(in_.Here()), length);
        in_.Skip(length);
        return true;
    }

    bool Fixed() {
        uint8_t lengths[288 + kDistanceCodes];
        // Symbols 286 and 287 get codes so that the set is complete, but Codes refuses them.
        for (int s = 0; s < 288; ++s)
            lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
        // 30 of the 32 five-bit codes are assigned; the other two make Decode return -1.
        for (int s = 0; s < kDistanceCodes; ++s)
            lengths[288 + s] = 5;
        Huffman literals, distances;
        literals.Build(lengths, 288);
        distances.Build(lengths + 288, kDistanceCodes);
        return Codes(literals, distances);
    }

    bool Dynamic() {
        static const uint8_t kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
        // A failed read gives -1, which puts the sum one below its minimum, so a single test after
        // the three reads catches it.
        int literalCount = in_.Bits(5) + 257;
        int distanceCount = in_.Bits(5) + 1;
        int codeLengthCount = in_.Bits(4) + 4;
        if (literalCount < 257 || distanceCount < 1 || codeLengthCount < 4 || literalCount > 286 ||
            distanceCount > kDistanceCodes)
            return false;
        // Holds the lengths of the code length code first and is then overwritten with the real
        // lengths, which works because Build keeps no pointer to it. Lengths that are not sent
        // stay 0.
        uint8_t lengths[286 + kDistanceCodes] = {};
        for (int i = 0; i < codeLengthCount; ++i) {
            int bits = in_.Bits(3);
            if (bits < 0)
                return false;
            lengths[kOrder[i]] = static_cast<uint8_t>(bits);
        }
        Huffman codeLengths;
        if (!codeLengths.Build(lengths, 19))
            return false;

        // Literal and distance lengths form one run, so a repeat may cross from the first group
        // into the second.
        int total = literalCount + distanceCount;
        for (int i = 0; i < total;) {
            int symbol = codeLengths.Decode(in_);
            if (symbol < 0)
                return false;
            if (symbol < 16) {
                lengths[i++] = static_cast<uint8_t>(symbol);
                continue;
            }
            // 16: the previous length 3-6 times; 17: zero 3-10 times; 18: zero 11-138 times.
            if (symbol == 16 && i == 0)
                return false;
            int value = symbol == 16 ? lengths[i - 1] : 0;
            int extra = in_.Bits(symbol == 16 ? 2 : symbol == 17 ? 3 : 7);
            int repeat = (symbol == 18 ? 11 : 3) + extra;
            if (extra < 0 || i + repeat > total)
                return false;
            while (repeat-- > 0)
                lengths[i++] = static_cast<uint8_t>(value);
        }
        if (lengths[256] == 0)  // no end-of-block code
            return false;
        Huffman literals, distances;
        if (!literals.Build(lengths, literalCount) || !distances.Build(lengths + literalCount, distanceCount))
            return false;
        return Codes(literals, distances);
    }

    bool Codes(const Huffman& literals, const Huffman& distances) {
        for (;;) {
            int symbol = literals.Decode(in_);
            if (symbol < 0)
                return false;
            if (symbol < 256) {
                if (out_.size() >= limit_)
                    return false;
                out_.push_back(static_cast<char>(symbol));
                continue;
            }
            if (symbol == 256)
                return true;
            symbol -= 257;
            if (symbol >= kLengthCodes)
                return false;
            // The format fixes this order: length bits, distance symbol, distance bits.
            int extra = in_.Bits(kLengthExtra[symbol]);
            int distanceSymbol = distances.Decode(in_);
            if (extra < 0 || distanceSymbol < 0 || distanceSymbol >= kDistanceCodes)
                return false;
            int distanceExtra = in_.Bits(kDistanceExtra[distanceSymbol]);
            if (distanceExtra < 0)
                return false;
            size_t length = kLengthBase[symbol] + extra;
            size_t distance = kDistanceBase[distanceSymbol] + distanceExtra;
            if (distance > out_.size() || out_.size() + length > limit_)
                return false;
            // Copies byte by byte: the source may overlap what is written.
            size_t from = out_.size() - distance;
            // With "ab" written, distance 1 and length 4, from is 1 and the result is "abbbbb":
            // later rounds read bytes that earlier ones appended.
            for (size_t k = 0; k < length; ++k)
                out_.push_back(out_[from + k]);
        }
    }

    BitReader in_;
    size_t limit_;
    std::string& out_;
};

}  // namespace

bool InflateRaw(const void* data, size_t size, size_t limit, std::string& out) {
    return Inflater(static_cast<const uint8_t*>(data), size, limit, out).Run();
}

bool InflateZlib(const void* data, size_t size, size_t limit, std::string& out) {
    // The bytes 0x78 0x9C pass: the low four bits of the first are 8, bit 5 of the second is
    // clear, and 0x789C is 30876, or 31 * 996.
    const auto* bytes = static_cast<const uint8_t*>(data);
    // Method 8 (deflate), no preset dictionary, header check multiple of 31.
    if (size < 2 || (bytes[0] & 0x0F) != 8 || (bytes[1] & 0x20) != 0 || ((bytes[0] << 8) | bytes[1]) % 31 != 0)
        return false;
    return InflateRaw(bytes + 2, size - 2, limit, out);
}

}  // namespace app::source

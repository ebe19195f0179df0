#include "views/TextDecoding.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace views {

namespace {

// ANSI text is converted in pieces of about this many bytes.
constexpr size_t kAnsiPiece = 64 * 1024;

// Bytes below 0x30 are whole characters in every ANSI code page (single-byte,
// double-byte, GB18030 and UTF-8): no lead or trail byte is that small. A piece
// that ends after one never splits a character.
bool EndsACharacter(BYTE byte) {
    return byte < 0x30;
}

// Bytes of the text up to the first zero code unit; an odd last byte counts as a
// final unit of its own when `oddByteIsUnit` is set, else it is dropped.
size_t Utf16TextBytes(const BYTE* bytes, size_t size, bool oddByteIsUnit) {
    size_t whole = size & ~static_cast<size_t>(1);
    for (size_t i = 0; i < whole; i += 2) {
        if (bytes[i] == 0 && bytes[i + 1] == 0)
            return i;
    }
    if (oddByteIsUnit && whole < size && bytes[whole] != 0)
        return size;
    return whole;
}

size_t AnsiTextBytes(const BYTE* bytes, size_t size) {
    const void* zero = size ? std::memchr(bytes, 0, size) : nullptr;
    return zero ? static_cast<size_t>(static_cast<const BYTE*>(zero) - bytes) : size;
}

}  // namespace

bool LooksLikeUtf16(const BYTE* bytes, size_t size) {
    if (!bytes || size == 0)
        return false;
    // The test takes an int; a larger size keeps its parity (the odd-length test).
    int length = size <= INT_MAX ? static_cast<int>(size) : INT_MAX - ((size & 1) ? 0 : 1);
    int tests = IS_TEXT_UNICODE_UNICODE_MASK | IS_TEXT_UNICODE_REVERSE_MASK |
                IS_TEXT_UNICODE_NOT_UNICODE_MASK | IS_TEXT_UNICODE_NOT_ASCII_MASK;
    return IsTextUnicode(bytes, length, &tests) != FALSE;
}

TextDecoder::TextDecoder(Encoding encoding, const BYTE* bytes, size_t size, UINT codePage)
    : encoding_(encoding), bytes_(bytes), size_(size), position_(0), codePage_(codePage) {}

bool StartsWithUtf16Mark(const BYTE* bytes, size_t size) {
    return bytes && size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE;
}

TextDecoder TextDecoder::Detect(const BYTE* bytes, size_t size, UINT ansiCodePage) {
    if (!bytes)
        size = 0;
    // The classification rejects marked UTF-16 that holds a zero unit or ends in
    // an odd byte; no ANSI text starts with these two bytes.
    if (StartsWithUtf16Mark(bytes, size) || LooksLikeUtf16(bytes, size))
        return TextDecoder(Encoding::Utf16, bytes, Utf16TextBytes(bytes, size, true), 0);
    return TextDecoder(Encoding::Ansi, bytes, AnsiTextBytes(bytes, size), ansiCodePage);
}

TextDecoder TextDecoder::Utf16(const BYTE* bytes, size_t size) {
    if (!bytes)
        size = 0;
    return TextDecoder(Encoding::Utf16, bytes, Utf16TextBytes(bytes, size, false), 0);
}

size_t TextDecoder::Read(wchar_t* out, size_t capacity) {
    if (!out || capacity == 0)
        return 0;
    return encoding_ == Encoding::Utf16 ? ReadUtf16(out, capacity) : ReadAnsi(out, capacity);
}

size_t TextDecoder::ReadUtf16(wchar_t* out, size_t capacity) {
    size_t count = 0;
    size_t wholeEnd = size_ & ~static_cast<size_t>(1);
    if (position_ < wholeEnd) {
        count = std::min(capacity, (wholeEnd - position_) / 2);
        std::memcpy(out, bytes_ + position_, count * sizeof(wchar_t));  // the bytes may be unaligned
        position_ += count * 2;
    }
    if (count < capacity && position_ == wholeEnd && wholeEnd < size_) {
        out[count++] = static_cast<wchar_t>(bytes_[wholeEnd]);  // zero high byte
        position_ = size_;
    }
    return count;
}

size_t TextDecoder::ReadAnsi(wchar_t* out, size_t capacity) {
    size_t count = 0;
    while (count < capacity) {
        if (convertedPosition_ == converted_.size()) {
            if (position_ >= size_)
                break;
            ConvertNextAnsiPiece();
            continue;
        }
        size_t take = std::min(capacity - count, converted_.size() - convertedPosition_);
        std::memcpy(out + count, converted_.data() + convertedPosition_, take * sizeof(wchar_t));
        convertedPosition_ += take;
        count += take;
    }
    return count;
}

void TextDecoder::ConvertNextAnsiPiece() {
    size_t end = size_;
    if (size_ - position_ > kAnsiPiece) {
        // End after the last character boundary in the piece, or, in a piece
        // without one, after the next boundary further on.
        size_t limit = position_ + kAnsiPiece;
        end = limit;
        while (end > position_ && !EndsACharacter(bytes_[end - 1]))
            --end;
        if (end == position_) {
            end = limit;
            while (end < size_ && !EndsACharacter(bytes_[end - 1]))
                ++end;
        }
    }
    int length = static_cast<int>(std::min<size_t>(end - position_, INT_MAX));
    const char* piece = reinterpret_cast<const char*>(bytes_ + position_);
    int units = MultiByteToWideChar(codePage_, 0, piece, length, nullptr, 0);
    converted_.resize(units > 0 ? static_cast<size_t>(units) : 0);
    if (units > 0)
        MultiByteToWideChar(codePage_, 0, piece, length, &converted_[0], units);
    convertedPosition_ = 0;
    position_ += static_cast<size_t>(length);
}

std::wstring DecodeDocumentText(const BYTE* bytes, size_t size, UINT ansiCodePage) {
    TextDecoder decoder = TextDecoder::Detect(bytes, size, ansiCodePage);
    std::wstring text;
    wchar_t buffer[4096];
    while (size_t count = decoder.Read(buffer, 4096))
        text.append(buffer, count);
    return text;
}

}  // namespace views

#include "views/TextDecoding.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace views {

namespace {

// ANSI text is converted in pieces of about this many bytes.
constexpr size_t ANSI_PIECE = 64 * 1024;
// UTF-8 is checked in pieces of about this many bytes (the check takes an int).
constexpr size_t UTF8_CHECK_PIECE = 1u << 20;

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

bool IsValidUtf8(const BYTE* bytes, size_t size) {
    return size == 0 || MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, reinterpret_cast<const char*>(bytes),
                                            static_cast<int>(size), nullptr, 0) > 0;
}

// The length of the bytes without a character that the end cuts short: a lead
// byte followed by fewer continuation bytes than it announces.
size_t WithoutCutCharacter(const BYTE* bytes, size_t size) {
    size_t continuations = 0;
    for (size_t at = size; at > 0 && continuations < 3; --at) {
        BYTE byte = bytes[at - 1];
        if ((byte & 0xC0) == 0x80) {
            ++continuations;
            continue;
        }
        size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > continuations + 1 ? at - 1 : size;
    }
    return size;
}

}  // namespace

bool IsMultiByteUtf8(const BYTE* bytes, size_t size) {
    if (!bytes || size == 0)
        return false;
    bool multiByte = false;
    for (size_t i = 0; i < size && !multiByte; ++i)
        multiByte = bytes[i] >= 0x80;
    if (!multiByte)
        return false;
    // Pieces end before a byte that is no continuation byte: in valid UTF-8
    // that starts a character.
    for (size_t start = 0; start < size;) {
        size_t end = std::min(size, start + UTF8_CHECK_PIECE);
        for (int back = 0; back < 3 && end < size && (bytes[end] & 0xC0) == 0x80; ++back)
            --end;
        size_t length = end - start;
        if (end == size)
            length = WithoutCutCharacter(bytes + start, length);
        if (!IsValidUtf8(bytes + start, length))
            return false;
        start = end;
    }
    return true;
}

bool LooksLikeUtf16(const BYTE* bytes, size_t size) {
    if (!bytes || size == 0)
        return false;
    // The test takes an int; a larger size keeps its parity (the odd-length test).
    int length = size <= INT_MAX ? static_cast<int>(size) : INT_MAX - ((size & 1) ? 0 : 1);
    int tests = IS_TEXT_UNICODE_UNICODE_MASK | IS_TEXT_UNICODE_REVERSE_MASK |
                IS_TEXT_UNICODE_NOT_UNICODE_MASK | IS_TEXT_UNICODE_NOT_ASCII_MASK;
    return IsTextUnicode(bytes, length, &tests) != FALSE;
}

TextDecoder::TextDecoder(Encoding encoding, const BYTE* bytes, size_t size, UINT codePage, size_t skipped)
    : m_encoding(encoding), m_bytes(bytes), m_size(size), m_position(0), m_codePage(codePage), m_skipped(skipped) {}

bool StartsWithUtf16Mark(const BYTE* bytes, size_t size) {
    return bytes && size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE;
}

TextDecoder TextDecoder::Detect(const BYTE* bytes, size_t size, UINT ansiCodePage) {
    if (!bytes)
        size = 0;
    if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        return TextDecoder(Encoding::Utf8, bytes + 3, AnsiTextBytes(bytes + 3, size - 3), CP_UTF8, 3);
    size_t textBytes = AnsiTextBytes(bytes, size);
    if (IsMultiByteUtf8(bytes, textBytes))
        return TextDecoder(Encoding::Utf8, bytes, textBytes, CP_UTF8);
    // The classification rejects marked UTF-16 that holds a zero unit or ends in
    // an odd byte; no ANSI text starts with these two bytes.
    if (StartsWithUtf16Mark(bytes, size) || LooksLikeUtf16(bytes, size))
        return TextDecoder(Encoding::Utf16, bytes, Utf16TextBytes(bytes, size, true), 0);
    return TextDecoder(Encoding::Ansi, bytes, textBytes, ansiCodePage);
}

TextDecoder TextDecoder::Utf16(const BYTE* bytes, size_t size) {
    if (!bytes)
        size = 0;
    return TextDecoder(Encoding::Utf16, bytes, Utf16TextBytes(bytes, size, false), 0);
}

size_t TextDecoder::Read(wchar_t* out, size_t capacity) {
    if (!out || capacity == 0)
        return 0;
    return m_encoding == Encoding::Utf16 ? ReadUtf16(out, capacity) : ReadAnsi(out, capacity);
}

size_t TextDecoder::UnitsToPieceEnd() const {
    if (m_encoding == Encoding::Utf16)
        return m_lastUnit >= 0xD800 && m_lastUnit < 0xDC00 && !Exhausted() ? 1 : 0;  // the pair's second half
    return m_converted.size() - m_convertedPosition;
}

bool TextDecoder::Exhausted() const {
    return m_position >= m_size && m_convertedPosition == m_converted.size();
}

size_t TextDecoder::ReadUtf16(wchar_t* out, size_t capacity) {
    size_t count = ReadUtf16Units(out, capacity);
    if (count > 0)
        m_lastUnit = out[count - 1];
    return count;
}

size_t TextDecoder::ReadUtf16Units(wchar_t* out, size_t capacity) {
    size_t count = 0;
    size_t wholeEnd = m_size & ~static_cast<size_t>(1);
    if (m_position < wholeEnd) {
        count = std::min(capacity, (wholeEnd - m_position) / 2);
        std::memcpy(out, m_bytes + m_position, count * sizeof(wchar_t));  // the bytes may be unaligned
        m_position += count * 2;
    }
    if (count < capacity && m_position == wholeEnd && wholeEnd < m_size) {
        out[count++] = static_cast<wchar_t>(m_bytes[wholeEnd]);  // zero high byte
        m_position = m_size;
    }
    return count;
}

size_t TextDecoder::ReadAnsi(wchar_t* out, size_t capacity) {
    size_t count = 0;
    while (count < capacity) {
        if (m_convertedPosition == m_converted.size()) {
            if (m_position >= m_size)
                break;
            ConvertNextAnsiPiece();
            continue;
        }
        size_t take = std::min(capacity - count, m_converted.size() - m_convertedPosition);
        std::memcpy(out + count, m_converted.data() + m_convertedPosition, take * sizeof(wchar_t));
        m_convertedPosition += take;
        count += take;
    }
    return count;
}

void TextDecoder::ConvertNextAnsiPiece() {
    size_t end = m_size;
    if (m_size - m_position > ANSI_PIECE) {
        // End after the last character boundary in the piece, or, in a piece
        // without one, after the next boundary further on.
        size_t limit = m_position + ANSI_PIECE;
        end = limit;
        while (end > m_position && !EndsACharacter(m_bytes[end - 1]))
            --end;
        if (end == m_position) {
            end = limit;
            while (end < m_size && !EndsACharacter(m_bytes[end - 1]))
                ++end;
        }
    }
    int length = static_cast<int>(std::min<size_t>(end - m_position, INT_MAX));
    const char* piece = reinterpret_cast<const char*>(m_bytes + m_position);
    int units = MultiByteToWideChar(m_codePage, 0, piece, length, nullptr, 0);
    m_converted.resize(units > 0 ? static_cast<size_t>(units) : 0);
    if (units > 0)
        MultiByteToWideChar(m_codePage, 0, piece, length, &m_converted[0], units);
    m_convertedPosition = 0;
    m_position += static_cast<size_t>(length);
}

ShownText DecodeShownText(const BYTE* bytes, size_t size, bool statedUtf16, size_t maxUnits, UINT ansiCodePage) {
    TextDecoder decoder =
        statedUtf16 ? TextDecoder::Utf16(bytes, size) : TextDecoder::Detect(bytes, size, ansiCodePage);
    ShownText shown;
    wchar_t buffer[4096];
    for (;;) {
        // Up to the limit, then on to the end of the piece that reached it.
        size_t room = shown.text.size() < maxUnits ? maxUnits - shown.text.size() : decoder.UnitsToPieceEnd();
        size_t count = room ? decoder.Read(buffer, std::min<size_t>(room, 4096)) : 0;
        if (count == 0)
            break;
        shown.text.append(buffer, count);
    }
    shown.bytesShown = decoder.BytesRead();
    shown.complete = decoder.Exhausted();
    if (shown.complete)
        shown.bytesShown = size;
    return shown;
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

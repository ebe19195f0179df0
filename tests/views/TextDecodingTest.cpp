// How a text document's bytes become text: UTF-8, UTF-16 or the ANSI code page,
// cut at the first zero, handed out in pieces that never split a character.
#include <gtest/gtest.h>

#include <string>

#include "views/TextDecoding.h"

namespace {

using views::DecodeDocumentText;
using views::TextDecoder;

// Points into the string without copying it, so the string must outlive the use of the pointer.
const BYTE* Bytes(const std::string& s) {
    return reinterpret_cast<const BYTE*>(s.data());
}

// Writes each unit low byte first: U+4E2D becomes 2D 4E. A character outside the 16-bit range is
// two units here and is written as such.
std::string Utf16Bytes(const std::wstring& text) {
    std::string bytes;
    for (wchar_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// U+FEFF with its low byte first, as Utf16Bytes would write it.
const std::string BYTE_ORDER_MARK = "\xFF\xFE";

// One row of the table: the bytes and the code page going in, the encoding and the text that must
// come out.
struct DecodingCase {
    const char* name;
    std::string bytes;
    UINT codePage;
    TextDecoder::Encoding encoding;
    std::wstring text;
};

TEST(TextDecoding, TableOfByteSequences) {
    // Some rules the rows pin down: UTF-16 keeps its mark as a character while UTF-8 loses it; an
    // odd last byte of detected UTF-16 counts as a unit, so 0x21 becomes "!"; plain ASCII, though
    // valid UTF-8, is reported as Ansi, and so is empty input.
    const DecodingCase cases[] = {
        {"UTF-16 with mark: the mark stays as a character", BYTE_ORDER_MARK + Utf16Bytes(L"Hello \u4e16\u754c"),
         936, TextDecoder::Encoding::Utf16, L"\ufeffHello \u4e16\u754c"},
        {"UTF-16 without mark, recognised by the system's test",
         Utf16Bytes(L"Plain words in sixteen bits, line one.\r\nLine two."), 936,
         TextDecoder::Encoding::Utf16, L"Plain words in sixteen bits, line one.\r\nLine two."},
        {"UTF-16 of odd length: the last byte is a unit with a zero high byte",
         BYTE_ORDER_MARK + Utf16Bytes(L"Odd") + "!", 936, TextDecoder::Encoding::Utf16, L"\ufeffOdd!"},
        {"UTF-16 with a zero unit is cut there",
         BYTE_ORDER_MARK + Utf16Bytes(L"AB") + std::string(2, '\0') + Utf16Bytes(L"CD"), 936,
         TextDecoder::Encoding::Utf16, L"\ufeffAB"},
        {"UTF-16 of odd length ending in a zero byte drops it", BYTE_ORDER_MARK + Utf16Bytes(L"Ab") + '\0',
         936, TextDecoder::Encoding::Utf16, L"\ufeffAb"},
        {"GBK under code page 936",
         "\xd6\xd0\xce\xc4\xa3\xba" "GBK \xb1\xe0\xc2\xeb\xb5\xc4\xce\xc4\xb1\xbe\xa1\xa3\r\n", 936,
         TextDecoder::Encoding::Ansi, L"\u4e2d\u6587\uff1aGBK \u7f16\u7801\u7684\u6587\u672c\u3002\r\n"},
        // UTF-8 is told by the whole text, whatever the code page.
        {"UTF-8 without a mark", "\xe6\x96\x87\xe6\x9c\xac \xe4\xb8\xad\r\n", 936, TextDecoder::Encoding::Utf8,
         L"\u6587\u672c \u4e2d\r\n"},
        {"UTF-8 with a mark: the mark is left out", "\xef\xbb\xbf\xe6\x96\x87 ok", 936,
         TextDecoder::Encoding::Utf8, L"\u6587 ok"},
        {"a lone UTF-8 mark is an empty text", "\xef\xbb\xbf", 936, TextDecoder::Encoding::Utf8, L""},
        {"UTF-8 with a zero byte is cut there", std::string("\xe6\x96\x87\0\xe6\x9c\xac", 7), 936,
         TextDecoder::Encoding::Utf8, L"\u6587"},
        {"UTF-8 whose last character is cut short: replaced", "\xe6\x96\x87\xe6\x9c", 936,
         TextDecoder::Encoding::Utf8, L"\u6587\ufffd"},
        {"UTF-8 cut after a lead byte", "ab\xe6\x96\x87\xf0", 936, TextDecoder::Encoding::Utf8,
         L"ab\u6587\ufffd"},
        // "一业为" in GBK (D2BB D2B5 CEAA) happens to be valid UTF-8: the rule
        // takes it for UTF-8. Once the text goes on with "中文" (D6D0 CEC4),
        // it is no UTF-8 any more, and the whole text is GBK.
        {"GBK that is valid UTF-8 throughout is taken for UTF-8", "\xd2\xbb\xd2\xb5\xce\xaa", 936,
         TextDecoder::Encoding::Utf8, L"\u04bb\u04b5\u03aa"},
        {"GBK valid as UTF-8 for a few bytes only is GBK", "\xd2\xbb\xd2\xb5\xce\xaa\xd6\xd0\xce\xc4", 936,
         TextDecoder::Encoding::Ansi, L"\u4e00\u4e1a\u4e3a\u4e2d\u6587"},
        {"a broken sequence inside is no UTF-8", "\xe6\x96\x87\xe6 \x9c\xac", 1252, TextDecoder::Encoding::Ansi,
         L"\u00e6\u2013\u2021\u00e6 \u0153\u00ac"},
        {"UTF-16 big-endian with its mark is no UTF-16 here: ANSI up to its zero", "\xfe\xff\x00\x41", 1252,
         TextDecoder::Encoding::Ansi, L"\u00fe\u00ff"},
        {"ANSI with a zero byte is cut there", std::string("abc\0def", 7), 936,
         TextDecoder::Encoding::Ansi, L"abc"},
        {"ASCII stays ASCII, in the ANSI code page", "Plain ASCII text.\r\n", 1252, TextDecoder::Encoding::Ansi,
         L"Plain ASCII text.\r\n"},
        {"a lone mark is an empty UTF-16 text but for the mark", BYTE_ORDER_MARK, 936,
         TextDecoder::Encoding::Utf16, L"\ufeff"},
        {"nothing", "", 936, TextDecoder::Encoding::Ansi, L""},
    };
    for (const DecodingCase& c : cases) {
        // All rows fail on the same two lines, so the name is what tells them apart in the output.
        SCOPED_TRACE(c.name);
        // The choice of encoding and the decoded text are checked apart: for some inputs a wrong
        // choice could still give the right text.
        EXPECT_EQ(TextDecoder::Detect(Bytes(c.bytes), c.bytes.size(), c.codePage).GetEncoding(),
                  c.encoding);
        EXPECT_EQ(DecodeDocumentText(Bytes(c.bytes), c.bytes.size(), c.codePage), c.text);
    }
}

TEST(TextDecoding, DefaultCodePageIsTheSystemsAnsiCodePage) {
    const std::string gbk = "\xd6\xd0\xce\xc4\xa3\xba" "GBK\r\n";
    // The Chinese text can be expected only where the system's code page is 936. Elsewhere the
    // result without a code page is compared with the one for GetACP() passed explicitly.
    std::wstring expected = GetACP() == 936 ? L"\u4e2d\u6587\uff1aGBK\r\n"
                                            : DecodeDocumentText(Bytes(gbk), gbk.size(), GetACP());
    EXPECT_EQ(DecodeDocumentText(Bytes(gbk), gbk.size()), expected);
}

TEST(TextDecoding, StatedUtf16TakesHalfTheSizeWithoutAnyTest) {
    // Bytes that the classification would never take for UTF-16 (odd length).
    const std::string bytes = Utf16Bytes(L"\u4e2d\u6587") + "x";
    TextDecoder decoder = TextDecoder::Utf16(Bytes(bytes), bytes.size());
    wchar_t out[8] = {};
    ASSERT_EQ(decoder.Read(out, 8), 2u);
    EXPECT_EQ(std::wstring(out, 2), L"\u4e2d\u6587");
    // Once the text is used up, Read returns 0; ReadInSmallPieces relies on this to stop.
    EXPECT_EQ(decoder.Read(out, 8), 0u);

    const std::string cut = Utf16Bytes(L"ab") + std::string(2, '\0') + Utf16Bytes(L"cd");
    TextDecoder zero = TextDecoder::Utf16(Bytes(cut), cut.size());
    // Stated UTF-16 ends at a zero unit too: two of the five units are read.
    EXPECT_EQ(zero.Read(out, 8), 2u);
}

// `piece` must not exceed the 97 units of the buffer. The decoder keeps its place between calls,
// so the pieces joined in order are the whole text.
std::wstring ReadInSmallPieces(TextDecoder decoder, size_t piece) {
    std::wstring text;
    wchar_t buffer[97];
    while (size_t count = decoder.Read(buffer, piece))
        text.append(buffer, count);
    return text;
}

// The yardstick for the piecewise decoder: one Windows call over all the bytes. `bytes` must not
// be empty, as MultiByteToWideChar fails for a length of 0.
std::wstring ConvertAtOnce(const std::string& bytes, UINT codePage) {
    // Without an output buffer the call only returns the number of units needed. As the byte count
    // is given, no terminator is counted or written.
    int units = MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(units), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), &text[0], units);
    return text;
}

TEST(TextDecoding, LongAnsiTextConvertsInPiecesLikeAtOnce) {
    // Several internal pieces long, with stretches of double-byte characters
    // far longer than a piece and without any single-byte character.
    std::string gbk;
    // 120000 bytes in which each character takes two, so a cut at an odd offset would fall inside
    // a character.
    for (int i = 0; i < 30000; ++i)
        gbk += "\xd6\xd0\xce\xc4";  // two Chinese characters
    // Single-byte characters appear only from here on, in every seventh item.
    for (int i = 0; i < 20000; ++i)
        gbk += (i % 7 == 0) ? "\xb1\xbe, " : "\xb1\xe0\xc2\xeb";
    std::string utf8;
    // Items of 7 and 6 bytes, with characters of one, three and four bytes, make the piece ends
    // fall at different places within a character. The four-byte one becomes two UTF-16 units.
    for (int i = 0; i < 40000; ++i)
        utf8 += (i % 11 == 0) ? "\xf0\x9f\x98\x80 \r\n" : "\xe6\x96\x87\xe6\x9c\xac";

    struct { const char* name; const std::string& bytes; UINT codePage; } cases[] = {
        {"GBK", gbk, 936}, {"UTF-8", utf8, CP_UTF8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring expected = ConvertAtOnce(c.bytes, c.codePage);
        // Makes sure that the yardstick itself was converted and is long: an empty `expected`
        // would prove nothing.
        ASSERT_GT(expected.size(), 80000u);
        EXPECT_EQ(DecodeDocumentText(Bytes(c.bytes), c.bytes.size(), c.codePage), expected);
        // The same text once more through Read, 97 units at a time, so that many joins between
        // reads are covered.
        EXPECT_EQ(ReadInSmallPieces(TextDecoder::Detect(Bytes(c.bytes), c.bytes.size(), c.codePage), 97),
                  expected);
    }
}

TEST(TextDecoding, LongUtf16TextReadsInPiecesWithTheOddByteLast) {
    std::wstring text;
    for (int i = 0; i < 50000; ++i)
        text += L"\u6587\u672c line ";
    // The "Z" makes the length odd. It must come out as a last character of its own even after
    // hundreds of thousands of units read in pieces.
    const std::string bytes = BYTE_ORDER_MARK + Utf16Bytes(text) + "Z";
    EXPECT_EQ(ReadInSmallPieces(TextDecoder::Detect(Bytes(bytes), bytes.size()), 97),
              L"\ufeff" + text + L"Z");
}

// A long text is shown up to the limit, ending with a whole piece: the bytes it
// covers decode to exactly that text, and the rest is not lost silently.
TEST(TextDecoding, ShownTextStopsAtTheLimitOnACharacterBoundary) {
    std::string utf8, gbk;
    // Each line is 9 units of text but 13 bytes in UTF-8 and 11 in GBK, so a mix-up of bytes and
    // units in `bytesShown` would be noticed.
    for (int i = 0; i < 60000; ++i) {
        utf8 += "\xe4\xb8\xad\xe6\x96\x87 line\r\n";  // 中文 line
        gbk += "\xd6\xd0\xce\xc4 line\r\n";
    }
    std::wstring utf16;
    // Four units per round, 240000 in all, to which the mark adds one.
    for (int i = 0; i < 60000; ++i)
        utf16 += L"\U0001F600 \u4e2d";  // a surrogate pair, a space, a character
    const std::string utf16Bytes = BYTE_ORDER_MARK + Utf16Bytes(utf16);
    struct Case {
        const char* name;
        const std::string& bytes;
        bool statedUtf16;
        UINT codePage;
    } cases[] = {
        {"UTF-8", utf8, false, 936},
        {"GBK", gbk, false, 936},
        {"stated UTF-16", utf16Bytes, true, 936},
    };
    // Far below the 540000 units of the first two texts and the 240001 of the third, so each of
    // them is cut.
    const size_t limit = 100001;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // For stated UTF-16 the expected text comes from the string the bytes were made of, not
        // from the decoder.
        std::wstring whole = c.statedUtf16 ? L"\ufeff" + utf16 : DecodeDocumentText(Bytes(c.bytes), c.bytes.size(), c.codePage);
        views::ShownText shown = views::DecodeShownText(Bytes(c.bytes), c.bytes.size(), c.statedUtf16, limit, c.codePage);
        EXPECT_FALSE(shown.complete);
        // The limit is a minimum here: the text goes on to the end of the piece that reaches it,
        // so it may run over, though by less than 70000 units.
        ASSERT_GE(shown.text.size(), limit);
        EXPECT_LT(shown.text.size(), limit + 70000) << "about the limit";
        EXPECT_LT(shown.bytesShown, c.bytes.size());
        // Nothing may be added or altered at the cut: what is shown is a plain prefix of the whole
        // text.
        EXPECT_EQ(shown.text, whole.substr(0, shown.text.size()));
        // The bytes it covers are exactly that text.
        std::wstring covered = c.statedUtf16 ? L"\ufeff" + utf16.substr(0, shown.bytesShown / 2 - 1)
                                             : DecodeDocumentText(Bytes(c.bytes), shown.bytesShown, c.codePage);
        EXPECT_EQ(covered, shown.text);

        // A limit of exactly the text's length must count as complete, with all bytes covered: the
        // boundary case of the cut above.
        views::ShownText all = views::DecodeShownText(Bytes(c.bytes), c.bytes.size(), c.statedUtf16, whole.size(), c.codePage);
        EXPECT_TRUE(all.complete);
        EXPECT_EQ(all.bytesShown, c.bytes.size());
        EXPECT_EQ(all.text, whole);
    }
}

}  // namespace

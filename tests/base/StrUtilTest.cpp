#include <cwchar>
#include <string>

#include <gtest/gtest.h>

#include "base/StrAscii.h"
#include "base/StrUtil.h"
#include "ViewerTestUtil.h"

namespace {

TEST(StrUtil, ComparisonsTreatSamePointerAsEqualAndMissingAsUnequal) {
    const WCHAR* w = L"Document.PDF";
    const char* n = "Document.PDF";
    EXPECT_TRUE(str::Eq(static_cast<const WCHAR*>(nullptr), nullptr));
    EXPECT_TRUE(str::Eq(w, w));
    EXPECT_FALSE(str::Eq(w, nullptr));
    EXPECT_FALSE(str::Eq(nullptr, n));
    EXPECT_TRUE(str::Eq(L"abc", L"abc"));
    EXPECT_FALSE(str::Eq(L"abc", L"ABC"));
    EXPECT_TRUE(str::EqI(L"abc", L"ABC"));
    EXPECT_TRUE(str::EqI("abc", "aBc"));
    EXPECT_FALSE(str::EqI("abc", "abcd"));
    EXPECT_FALSE(str::EqI(n, nullptr));

    EXPECT_TRUE(str::StartsWith(w, L"Doc"));
    EXPECT_FALSE(str::StartsWith(w, L"doc"));
    EXPECT_FALSE(str::StartsWith(L"Do", L"Doc"));
    EXPECT_TRUE(str::StartsWith(w, L""));
    EXPECT_TRUE(str::StartsWithN(n, "Docs", 3)) << "only the given length counts";
    EXPECT_FALSE(str::StartsWithN(n, "Docs", 4));
    EXPECT_TRUE(str::StartsWithI(n, "docu"));
    EXPECT_FALSE(str::StartsWithI(nullptr, "docu"));

    EXPECT_TRUE(str::EndsWith(w, L".PDF"));
    EXPECT_FALSE(str::EndsWith(w, L".pdf"));
    EXPECT_TRUE(str::EndsWithI(w, L".pdf"));
    EXPECT_TRUE(str::EndsWithI(n, ".pdf"));
    EXPECT_FALSE(str::EndsWithI(L"df", L".pdf")) << "shorter than the suffix";
    EXPECT_FALSE(str::EndsWithI(static_cast<const char*>(nullptr), ".pdf"));
    EXPECT_TRUE(str::EndsWith("TwoPageRight", "Right"));
    EXPECT_FALSE(str::EndsWith("TwoPageRight", "right"));
    EXPECT_FALSE(str::EndsWith("Right", "TwoPageRight")) << "shorter than the suffix";
    EXPECT_FALSE(str::EndsWith(static_cast<const char*>(nullptr), "Right"));
}

// Byte strings hold NULs (a TIFF starts "MM\0*"): the affixes count them.
TEST(StrAscii, AffixesOfStandardStringsCountNulsAndFoldingTouchesOnlyAscii) {
    const std::string tiff("MM\0*rest", 8);
    EXPECT_TRUE(str::StartsWith(tiff, "MM\0*", 4));
    EXPECT_FALSE(str::StartsWith(tiff, "MM\0+", 4)) << "the byte after the NUL counts";
    EXPECT_FALSE(str::StartsWith(std::string("MM"), "MM\0*", 4)) << "shorter than the prefix";
    EXPECT_TRUE(str::EndsWith(std::wstring(L"rels/a/control"), L"/control"));
    EXPECT_FALSE(str::EndsWith(std::wstring(L"rels/a/Control"), L"/control"));
    EXPECT_FALSE(str::EndsWith(std::wstring(L"trol"), L"/control"));

    EXPECT_EQ(str::AsciiLower(std::wstring(L"Word/Document.XML \u00C4\u0130")), L"word/document.xml \u00C4\u0130");
    EXPECT_EQ(str::AsciiLower(std::string("[Content_Types].XML")), "[content_types].xml");
    EXPECT_TRUE(str::EqIAscii(std::wstring(L"External"), std::wstring(L"eXTERNAL")));
    EXPECT_FALSE(str::EqIAscii(std::wstring(L"External"), std::wstring(L"Externa")));
    EXPECT_FALSE(str::EqIAscii(std::wstring(L"\u00C4"), std::wstring(L"\u00E4"))) << "only ASCII letters fold";
}

TEST(StrUtil, DupAndJoin) {
    AutoFree<WCHAR> whole(str::Dup(L"abc"));
    EXPECT_STREQ(L"abc", whole.get());
    AutoFree<WCHAR> prefix(str::DupN(L"abcdef", 2));
    EXPECT_STREQ(L"ab", prefix.get());
    AutoFree<WCHAR> longer(str::DupN(L"ab", 10));
    EXPECT_STREQ(L"ab", longer.get());
    AutoFree<char> narrow(str::DupN("abcdef", 3));
    EXPECT_STREQ("abc", narrow.get());
    EXPECT_EQ(nullptr, str::Dup(static_cast<const WCHAR*>(nullptr)));
    EXPECT_EQ(nullptr, str::DupN(static_cast<const char*>(nullptr), 3));

    AutoFree<WCHAR> joined(str::Join3(L"a", nullptr, L"c"));
    EXPECT_STREQ(L"ac", joined.get());
    AutoFree<WCHAR> two(str::Join3(L"mailto:", L"joe@example.com"));
    EXPECT_STREQ(L"mailto:joe@example.com", two.get());
    AutoFree<WCHAR> none(str::Join3(nullptr, nullptr, nullptr));
    EXPECT_STREQ(L"", none.get());
}

TEST(StrUtil, FormatUsesWideStringsForPercentS) {
    AutoFree<WCHAR> s(str::Format(L"%s:%d:%d", L"C:\\docs\\a.pdf", 12, 0));
    EXPECT_STREQ(L"C:\\docs\\a.pdf:12:0", s.get());
    AutoFree<WCHAR> mixed(str::Format(L"%hs|%.2f|%x", "narrow", 1.5, 255));
    EXPECT_STREQ(L"narrow|1.50|ff", mixed.get());
    AutoFree<char> hex(str::FormatNarrow("%02x%02x", 0xab, 7));
    EXPECT_STREQ("ab07", hex.get());
    EXPECT_EQ(nullptr, str::Format(nullptr));
}

WCHAR* FormatWithSize(size_t* bufferSize, const WCHAR* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    WCHAR* s = str::FormatV(fmt, args, bufferSize);
    va_end(args);
    return s;
}

char* FormatNarrowWithSize(size_t* bufferSize, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    char* s = str::FormatNarrowV(fmt, args, bufferSize);
    va_end(args);
    return s;
}

TEST(StrUtil, FormatGrowsByDoublingUpTo4096ThenBy1024) {
    struct Case {
        size_t resultLen, bufferSize;
    } cases[] = {{0, 256},     {255, 256},   {256, 512},   {511, 512},   {1000, 1024},
                 {2047, 2048}, {3000, 4096}, {4095, 4096}, {4096, 5120}, {5000, 5120},
                 {5120, 6144}, {10000, 10240}};
    for (const Case& c : cases) {
        std::wstring expected(c.resultLen, L'x');
        size_t bufferSize = 0;
        AutoFree<WCHAR> s(FormatWithSize(&bufferSize, L"%s", expected.c_str()));
        ASSERT_NE(nullptr, s) << c.resultLen;
        EXPECT_EQ(c.bufferSize, bufferSize) << c.resultLen;
        EXPECT_EQ(expected, s.get());

        std::string narrowExpected(c.resultLen, 'y');
        bufferSize = 0;
        AutoFree<char> n(FormatNarrowWithSize(&bufferSize, "%s", narrowExpected.c_str()));
        ASSERT_NE(nullptr, n) << c.resultLen;
        EXPECT_EQ(c.bufferSize, bufferSize) << c.resultLen;
        EXPECT_EQ(narrowExpected, n.get());
    }
}

TEST(StrUtil, FormatGivesNoneForTextTheCodePageCannotHold) {
    // A failure that no buffer size cures must end the growth.
    EXPECT_EQ(nullptr, str::FormatNarrow("%ls", L"\x4e2d\x6587"));
}

TEST(StrUtil, CopyTruncated) {
    WCHAR buf[6];
    EXPECT_EQ(5u, str::CopyTruncated(buf, 6, L"abcdefgh"));
    EXPECT_STREQ(L"abcde", buf);
    EXPECT_EQ(2u, str::CopyTruncated(buf, 6, L"ab"));
    EXPECT_STREQ(L"ab", buf);
    EXPECT_EQ(0u, str::CopyTruncated(buf, 1, L"ab"));
    EXPECT_STREQ(L"", buf);
    EXPECT_EQ(0u, str::CopyTruncated(buf, 6, nullptr));
    EXPECT_STREQ(L"", buf);
    buf[0] = L'z';
    EXPECT_EQ(0u, str::CopyTruncated(buf, 0, L"ab"));
    EXPECT_EQ(L'z', buf[0]) << "no room, not even for the terminator";
}

TEST(StrUtil, ReplaceCharsAndToLower) {
    WCHAR path[] = L"dir/sub/file.pdf";
    EXPECT_EQ(2u, str::ReplaceChars(path, L"/", L"\\"));
    EXPECT_STREQ(L"dir\\sub\\file.pdf", path);
    WCHAR swap[] = L"a-b_c";
    EXPECT_EQ(2u, str::ReplaceChars(swap, L"-_", L"_-"));
    EXPECT_STREQ(L"a_b-c", swap);

    WCHAR scheme[] = L"HTTPS";
    str::ToLowerInPlace(scheme);
    EXPECT_STREQ(L"https", scheme);
    str::ToLowerInPlace(nullptr);
}

TEST(StrUtil, CollapseWhitespace) {
    struct Case {
        const WCHAR* in;
        const WCHAR* out;
        size_t removed;
    } cases[] = {
        {L"  a \t\n b  ", L"a b", 7},
        {L"", L"", 0},
        {L"   ", L"", 3},
        {L"a", L"a", 0},
        {L"a b", L"a b", 0},
        {L"Chapter\r\n1", L"Chapter 1", 1},
        {L"\x3000\x76ee\x5f55\x3000\x3000x ", L"\x76ee\x5f55 x", 3},  // ideographic spaces
    };
    for (const Case& c : cases) {
        std::wstring s = c.in;
        EXPECT_EQ(c.removed, str::CollapseWhitespace(&s[0])) << c.in;
        EXPECT_STREQ(c.out, s.c_str()) << c.in;
    }
    EXPECT_EQ(0u, str::CollapseWhitespace(nullptr));
}

TEST(StrUtil, RomanNumeral) {
    struct Case {
        int n;
        const WCHAR* expected;
    } cases[] = {{1, L"I"},     {3, L"III"},     {4, L"IV"},     {9, L"IX"},     {14, L"XIV"},
                 {40, L"XL"},   {90, L"XC"},     {400, L"CD"},   {944, L"CMXLIV"}, {1994, L"MCMXCIV"},
                 {2024, L"MMXXIV"}, {3999, L"MMMCMXCIX"}, {0, nullptr}, {-7, nullptr}};
    for (const Case& c : cases) {
        AutoFree<WCHAR> s(str::RomanNumeral(c.n));
        if (!c.expected)
            EXPECT_EQ(nullptr, s) << c.n;
        else
            EXPECT_STREQ(c.expected, s.get()) << c.n;
    }
}

TEST(StrUtil, CodePageConversions) {
    const char* utf8 = "\xe6\x96\x87\xe6\xa1\xa3 PDF";  // "文档 PDF"
    AutoFree<WCHAR> wide(str::FromUtf8(utf8));
    EXPECT_STREQ(L"\x6587\x6863 PDF", wide.get());
    AutoFree<char> back(str::ToCodePage(wide.get(), CP_UTF8));
    EXPECT_STREQ(utf8, back.get());
    AutoFree<char> ansi(str::ToCodePage(L"plain", CP_ACP));
    EXPECT_STREQ("plain", ansi.get());
    AutoFree<WCHAR> empty(str::FromUtf8(""));
    EXPECT_STREQ(L"", empty.get());
    EXPECT_EQ(nullptr, str::FromUtf8(nullptr));
    EXPECT_EQ(nullptr, str::ToCodePage(nullptr, CP_UTF8));
}

}  // namespace

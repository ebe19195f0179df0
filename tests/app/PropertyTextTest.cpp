#include <gtest/gtest.h>

#include "app/PropertyText.h"
#include "app/ShownText.h"

namespace {

TEST(PropertyText, SizesInBytesKilobytesAndMegabytes) {
    struct {
        uint32_t size;
        const wchar_t* text;
    } const cases[] = {
        {0, L""},
        {1, L"1 字节 (1 字节)"},
        {1024, L"1024 字节 (1024 字节)"},
        {1025, L"1 KB (1025 字节)"},
        {1048576, L"1024 KB (1048576 字节)"},
        {1048577, L"1 MB (1048577 字节)"},
        {3000000000u, L"2861 MB (3000000000 字节)"},  // past 2 GiB: never negative
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::SizeText(c.size), c.text) << c.size;
}

TEST(PropertyText, CreationTimesCountFromTheYear2000) {
    // 31 + 28 = 59 days come before 29 February, and 3661 s is 01:01:01.
    struct {
        int32_t seconds;
        const wchar_t* text;
    } const cases[] = {
        {0, L"2000年1月1日, 00:00:00"},
        {86399, L"2000年1月1日, 23:59:59"},
        {59 * 86400 + 3661, L"2000年2月29日, 01:01:01"},  // a leap year
        {366 * 86400, L"2001年1月1日, 00:00:00"},
        {0x7FFFFFFF, L"2068年1月19日, 03:14:07"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::CreationTimeText(c.seconds), c.text) << c.seconds;
}

TEST(PropertyText, CreatorCarriesTheMailInParenthesesWhenThereIsOne) {
    EXPECT_EQ(app::CreatorText(L"张三", L"zs@example.com"), L"张三 (zs@example.com)");
    EXPECT_EQ(app::CreatorText(L"张三", L""), L"张三");  // no empty parentheses
    EXPECT_EQ(app::CreatorText(L"", L"zs@example.com"), L"");
}

// What a document says of itself is shown without control characters and
// direction formatting, and at most 100 code units long.
TEST(ShownText, RemovesControlsAndDirectionFormattingAndCuts) {
    const std::wstring hundred(100, L'x');
    const std::wstring pair = L"\U0001F600";  // one character, two code units
    struct {
        const char* what;
        std::wstring text;
        std::wstring shown;
    } const cases[] = {
        {"plain", L"张三 (Zhang San)", L"张三 (Zhang San)"},
        {"C0 controls", L"a\tb\r\nc\x01\x1F", L"abc"},
        {"DEL and C1", L"a\x7F\x80\x85\x9F" L"b\xA0", L"ab\xA0"},
        {"overrides and embeddings", L"a\u202Ab\u202Bc\u202Cd\u202De\u202Ef", L"abcdef"},
        {"isolates and marks", L"\u2066a\u2067b\u2068c\u2069\u200E\u200F\u061C", L"abc"},
        {"exactly 100", hundred, hundred},
        {"cut at 100", hundred + L"yz", hundred},
        {"removed characters do not count", L"\u202E\n" + hundred, hundred},
        {"no half of a pair at the cut", std::wstring(99, L'x') + pair, std::wstring(99, L'x')},
        {"a whole pair before the cut", std::wstring(98, L'x') + pair + L"y", std::wstring(98, L'x') + pair},
        {"empty", L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::ShownText(c.text), c.shown) << c.what;
}

}  // namespace

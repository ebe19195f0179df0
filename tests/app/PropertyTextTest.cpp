#include <gtest/gtest.h>

#include "app/PropertyText.h"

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

}  // namespace

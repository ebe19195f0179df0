#include <cstdlib>

#include <gtest/gtest.h>

#include "base/StrUtil.h"
#include "ViewerTestUtil.h"

namespace {

// -1: the parse fails; otherwise the number of input characters matched.
int MatchedLength(const WCHAR* input, const WCHAR* format) {
    const WCHAR* end = str::Parse(input, format);
    return end ? static_cast<int>(end - input) : -1;
}

TEST(StrParse, LiteralsOptionalCharactersAndEnd) {
    struct Case {
        const WCHAR* input;
        const WCHAR* format;
        int matched;
    } cases[] = {
        {L"https://example.com", L"http%?s://", 8},
        {L"http://example.com", L"http%?s://", 7},
        {L"https:/example.com", L"http%?s://", -1},
        {L"http:/example.com", L"http%?s://", -1},
        {L"httpx://", L"http%?s://", -1},
        {L"ftp://example.com", L"http%?s://", -1},
        {L"HTTP://example.com", L"http%?s://", -1},
        {L"http", L"http%?s://", -1},
        {L"50%", L"50%%", 3},
        {L"50", L"50%%", -1},
        {L"abc", L"abc%$", 3},
        {L"abcd", L"abc%$", -1},
        {L"", L"", 0},
        {L"anything", L"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.matched, MatchedLength(c.input, c.format)) << c.input << " / " << c.format;
    EXPECT_EQ(nullptr, str::Parse(nullptr, L"x"));
    EXPECT_EQ(nullptr, str::Parse(L"x", nullptr));
}

TEST(StrParse, ObjectReferenceAfterAPath) {
    int num = -1, gen = -1;
    const WCHAR* input = L":12:0";
    EXPECT_EQ(input + 5, str::Parse(input, L":%d:%d", &num, &gen));
    EXPECT_EQ(12, num);
    EXPECT_EQ(0, gen);

    const WCHAR* twoRefs = L":12:0:7:0";
    const WCHAR* rest = str::Parse(twoRefs, L":%d:%d", &num, &gen);
    ASSERT_EQ(twoRefs + 5, rest);
    EXPECT_NE(nullptr, str::Parse(rest, L":%d:%d%$", &num, &gen));
    EXPECT_EQ(7, num);

    EXPECT_EQ(nullptr, str::Parse(L":12", L":%d:%d", &num, &gen));
    EXPECT_EQ(nullptr, str::Parse(L":x:0", L":%d:%d", &num, &gen)) << "a number must consume input";
}

TEST(StrParse, NumberConversions) {
    int d = 0, u = 0, x = 0;
    float f = 0;
    WCHAR c = 0;
    EXPECT_NE(nullptr, str::Parse(L"-42 17 ff 2.5 q", L"%d %u %x %f %c", &d, &u, &x, &f, &c));
    EXPECT_EQ(-42, d);
    EXPECT_EQ(17, u);
    EXPECT_EQ(255, x);
    EXPECT_FLOAT_EQ(2.5f, f);
    EXPECT_EQ(L'q', c);
    EXPECT_EQ(nullptr, str::Parse(L"", L"%c", &c));
    EXPECT_EQ(nullptr, str::Parse(L"abc", L"%f", &f));
}

TEST(StrParse, FixedWidthNumbers) {
    struct Case {
        const WCHAR* input;
        const WCHAR* format;
        int matched, first, second;
    } cases[] = {
        {L"2024-05", L"%4d-%2d", 7, 2024, 5},
        {L"20240517", L"%4d%2d", 6, 2024, 5},  // digits run on: the width splits them
        {L"ff10", L"%2x%2u", 4, 255, 10},
        {L"202-05", L"%4d-%2d", -1, 0, 0},     // field not entirely a number
        {L"12", L"%4d", -1, 0, 0},             // fewer characters than the width
    };
    for (const Case& c : cases) {
        int first = 0, second = 0;
        const WCHAR* end = str::Parse(c.input, c.format, &first, &second);
        EXPECT_EQ(c.matched, end ? static_cast<int>(end - c.input) : -1) << c.input;
        if (end) {
            EXPECT_EQ(c.first, first) << c.input;
            EXPECT_EQ(c.second, second) << c.input;
        }
    }
}

TEST(StrParse, StringsStopAtTheNextFormatCharacter) {
    WCHAR* key = nullptr;
    WCHAR* value = nullptr;
    EXPECT_NE(nullptr, str::Parse(L"name=Tavrel;", L"%s=%s;", &key, &value));
    EXPECT_STREQ(L"name", key);
    EXPECT_STREQ(L"Tavrel", value);
    free(key);
    free(value);

    WCHAR* rest = nullptr;
    EXPECT_NE(nullptr, str::Parse(L"id:the rest", L"id:%s", &rest));
    EXPECT_STREQ(L"the rest", rest);
    free(rest);

    // %S replaces (and frees) what the output held.
    WCHAR* held = str::Dup(L"old");
    EXPECT_NE(nullptr, str::Parse(L"new", L"%S", &held));
    EXPECT_STREQ(L"new", held);
    free(held);
}

TEST(StrParse, FailedMatchLeavesNoStringsBehind) {
    WCHAR* key = nullptr;
    WCHAR* value = nullptr;
    // The key is read before the match fails: the caller must not get it.
    EXPECT_EQ(nullptr, str::Parse(L"name=", L"%s=%s;", &key, &value));
    EXPECT_EQ(nullptr, key);
    EXPECT_EQ(nullptr, value);
    EXPECT_EQ(nullptr, str::Parse(L"=value;", L"%s=%s;", &key, &value)) << "empty string";
    EXPECT_EQ(nullptr, str::Parse(L"novalue", L"%s=", &key)) << "terminator missing";
    EXPECT_EQ(nullptr, key);
}

}  // namespace

#include <cwchar>

#include <gtest/gtest.h>

#include "base/BaseUtil.h"
#include "base/StrUtil.h"
#include "ViewerTestUtil.h"

namespace {

TEST(Vec, SixteenPointersStayInlineAndTheSeventeenthMovesToAHeapBlockOf32) {
    static int objects[17];
    Vec<int*> v;
    EXPECT_TRUE(v.UsesInlineStorage());
    EXPECT_EQ(16u, v.Capacity());
    for (int i = 0; i < 16; i++)
        ASSERT_TRUE(v.Append(&objects[i]));
    EXPECT_TRUE(v.UsesInlineStorage());
    EXPECT_EQ(16u, v.Capacity());
    ASSERT_TRUE(v.Append(&objects[16]));
    EXPECT_FALSE(v.UsesInlineStorage());
    EXPECT_EQ(32u, v.Capacity());
    ASSERT_EQ(17u, v.Count());
    for (int i = 0; i < 17; i++)
        EXPECT_EQ(&objects[i], v[i]);
    v.Reset();
    EXPECT_TRUE(v.UsesInlineStorage());
    EXPECT_EQ(0u, v.Count());
    EXPECT_EQ(16u, v.Capacity());
}

TEST(Vec, GrowsToTheRequestWhenThatIsMoreThanDouble) {
    Vec<RectI> v;
    ASSERT_NE(nullptr, v.AppendBlanks(100));
    EXPECT_EQ(100u, v.Capacity());
    EXPECT_EQ(RectI(), v[99]);
    ASSERT_TRUE(v.Append(RectI(1, 2, 3, 4)));
    EXPECT_EQ(200u, v.Capacity());
    EXPECT_EQ(RectI(1, 2, 3, 4), v.Last());
}

TEST(Vec, MakeSpaceAtMovesTheTailAndHandsBackZeroedRoom) {
    Vec<int> v;
    for (int i = 0; i < 20; i++)
        v.Append(i);
    int* at = v.MakeSpaceAt(5, 3);
    ASSERT_NE(nullptr, at);
    EXPECT_EQ(&v[5], at);
    EXPECT_EQ(0, at[0]);
    EXPECT_EQ(0, at[2]);
    at[0] = 100;
    EXPECT_EQ(23u, v.Count());
    EXPECT_EQ(4, v[4]);
    EXPECT_EQ(100, v[5]);
    EXPECT_EQ(5, v[8]);
    EXPECT_EQ(19, v[22]);
    EXPECT_EQ(nullptr, v.MakeSpaceAt(24, 1)) << "index past the end";

    v.RemoveAt(5, 3);
    EXPECT_EQ(20u, v.Count());
    EXPECT_EQ(5, v[5]);
    EXPECT_EQ(7, v.Find(7));
    EXPECT_EQ(-1, v.Find(7, 8));
    EXPECT_TRUE(v.Remove(0));
    EXPECT_EQ(1, v[0]);
    EXPECT_EQ(19, v.Pop());
    EXPECT_EQ(18u, v.Count());
}

TEST(Vec, StealDataHandsOverInlineAndHeapElements) {
    Vec<int> small;
    small.Append(7);
    AutoFree<int> fromInline(small.StealData());
    ASSERT_NE(nullptr, fromInline);
    EXPECT_EQ(7, fromInline.get()[0]);
    EXPECT_EQ(0u, small.Count());

    Vec<int> big;
    for (int i = 0; i < 40; i++)
        big.Append(i);
    const int* block = big.LendData();
    AutoFree<int> fromHeap(big.StealData());
    EXPECT_EQ(block, fromHeap.get());
    EXPECT_EQ(39, fromHeap.get()[39]);
    EXPECT_TRUE(big.UsesInlineStorage());
}

TEST(VecDeathTest, RequestPastTheStorageBoundIsFatal) {
    // Two-byte elements with one spare: (capacity + 1) * 2 must stay below 2 GiB.
    Vec<WCHAR> v(0, 1);
    EXPECT_DEATH(v.EnsureCapacity((size_t(1) << 30) - 1), "2 GiB");
}

TEST(WStrBuilder, StaysTerminatedThroughGrowthAndRemoval) {
    WStrBuilder sb;
    EXPECT_STREQ(L"", sb.Get());
    // One element of the inline buffer is the spare terminator.
    for (int i = 0; i < 15; i++) {
        ASSERT_TRUE(sb.Append(static_cast<WCHAR>(L'a' + i)));
        ASSERT_EQ(0, sb.Get()[sb.Count()]);
    }
    ASSERT_TRUE(sb.Append(L'p'));
    EXPECT_STREQ(L"abcdefghijklmnop", sb.Get());
    ASSERT_TRUE(sb.Append(L"0123456789", 4));
    ASSERT_TRUE(sb.AppendFmt(L"%d-%s", 42, L"x"));
    EXPECT_STREQ(L"abcdefghijklmnop012342-x", sb.Get());
    sb.RemoveAt(3, 100);
    EXPECT_STREQ(L"abc", sb.Get());
    EXPECT_EQ(0, sb.LendData()[4]) << "removed characters are cleared";

    AutoFree<WCHAR> s(sb.StealData());
    EXPECT_STREQ(L"abc", s.get());
    EXPECT_EQ(0u, sb.Count());
    EXPECT_STREQ(L"", sb.Get());
}

TEST(WStrBuilder, InitialCapacity) {
    WStrBuilder sb(256);
    for (int i = 0; i < 256; i++)
        sb.Append(L'x');
    EXPECT_EQ(256u, sb.Count());
    EXPECT_EQ(256u, wcslen(sb.Get()));
}

TEST(StrVec, FindJoinSplitAndReplace) {
    StrVec v;
    EXPECT_TRUE(v.AppendCopy(L"http"));
    EXPECT_TRUE(v.Append(nullptr));
    EXPECT_TRUE(v.AppendCopy(L"mailto"));
    EXPECT_TRUE(v.AppendCopy(L"http"));

    EXPECT_EQ(0, v.Find(L"http"));
    EXPECT_EQ(3, v.Find(L"http", 1));
    EXPECT_EQ(-1, v.Find(L"HTTP"));
    EXPECT_EQ(1, v.Find(nullptr)) << "two missing strings are equal";
    EXPECT_EQ(-1, v.Find(L"mailto", 3));

    AutoFree<WCHAR> joined(v.Join(L", "));
    EXPECT_STREQ(L"http, , mailto, http", joined.get());
    AutoFree<WCHAR> direct(v.Join(L""));
    EXPECT_STREQ(L"httpmailtohttp", direct.get());
    AutoFree<WCHAR> noSep(v.Join(nullptr));
    EXPECT_STREQ(L"httpmailtohttp", noSep.get());

    v.SetAt(1, str::Dup(L"https"));
    EXPECT_STREQ(L"https", v.At(1));

    v.Reset();
    EXPECT_EQ(0u, v.Count());
    AutoFree<WCHAR> empty(v.Join(L","));
    EXPECT_STREQ(L"", empty.get());

    EXPECT_EQ(3, v.Split(L"http,https,mailto", L","));
    ASSERT_EQ(3u, v.Count());
    EXPECT_STREQ(L"https", v.At(1));
    EXPECT_STREQ(L"mailto", v.Last());
    EXPECT_EQ(3, v.Split(L"a,,b", L","));
    EXPECT_STREQ(L"", v.At(4));
}

TEST(StrVec, ManyStringsGrowPastTheInlineBuffer) {
    StrVec v;
    for (int i = 0; i < 1000; i++)
        ASSERT_TRUE(v.Append(str::Format(L"item %d", i)));
    EXPECT_EQ(999, v.Find(L"item 999"));
    EXPECT_STREQ(L"item 500", v.At(500));
}

}  // namespace

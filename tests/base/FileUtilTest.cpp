/*
 * Checks the path and file helpers, working on real files in a temporary directory where the disk
 * is needed. Failure is reported through the result: -1 for a size, null for file contents, false
 * for a read into a given buffer. Contents returned by ReadWholeFile belong to the caller, so the
 * tests hold them in AutoFree.
 */
#include <string>

#include <gtest/gtest.h>

#include "base/StrUtil.h"
#include "ViewerTestUtil.h"
#include "support/TestSupport.h"

namespace {

TEST(FileUtil, PathFileName) {
    struct Case {
        const WCHAR* path;
        const WCHAR* name;
    } cases[] = {
        {L"C:\\docs\\report.pdf", L"report.pdf"},
        {L"docs/sub/report.pdf", L"report.pdf"},
        {L"C:\\docs/mixed\\name.xps", L"name.xps"},
        {L"report.pdf", L"report.pdf"},
        {L"C:\\docs\\", L""},
        {L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.name, PathFileName(c.path)) << c.path;
    EXPECT_EQ(nullptr, PathFileName(nullptr));
    EXPECT_TRUE(IsPathSeparator(L'/'));
    EXPECT_TRUE(IsPathSeparator(L'\\'));
    EXPECT_FALSE(IsPathSeparator(L':'));
}

TEST(FileUtil, ReadsWholeFilesWithATerminatingZero) {
    testsupport::TempDir dir;
    std::string bytes = "%PDF-1.4\n";
    bytes.push_back('\0');  // binary content survives
    // With the 9 header bytes and the zero this makes 70010 bytes, more than 64 KiB, so a size cut
    // to 16 bits would show.
    bytes += std::string(70000, 'x');
    std::wstring path = dir.Write(L"doc.pdf", bytes);

    EXPECT_EQ(static_cast<int64_t>(bytes.size()), FileSize(path.c_str()));
    size_t size = 0;
    AutoFree<char> data(ReadWholeFile(path.c_str(), &size));
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(bytes.size(), size);
    EXPECT_EQ(bytes, std::string(data.get(), size));
    // The terminating zero lies just behind the reported size and is not counted in it.
    EXPECT_EQ(0, data.get()[size]);

    char head[4];
    EXPECT_TRUE(ReadFileInto(path.c_str(), head, sizeof(head)));
    EXPECT_EQ(0, memcmp(head, "%PDF", 4));
    std::string tooMuch(bytes.size() + 1, 0);
    EXPECT_FALSE(ReadFileInto(path.c_str(), &tooMuch[0], tooMuch.size())) << "all n bytes or failure";
}

TEST(FileUtil, EmptyAndMissingFiles) {
    testsupport::TempDir dir;
    std::wstring empty = dir.Write(L"empty.txt", "");
    EXPECT_EQ(0, FileSize(empty.c_str()));
    // The 99 is a marker: a successful read of an empty file must replace it with 0, while the
    // failed read further down must leave it alone.
    size_t size = 99;
    AutoFree<char> data(ReadWholeFile(empty.c_str(), &size));
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(0u, size);
    EXPECT_EQ(0, data.get()[0]);

    std::wstring missing = dir.Path() + L"\\missing.pdf";
    EXPECT_EQ(-1, FileSize(missing.c_str()));
    size = 99;
    EXPECT_EQ(nullptr, ReadWholeFile(missing.c_str(), &size));
    EXPECT_EQ(99u, size);
    EXPECT_EQ(-1, FileSize(nullptr));
    EXPECT_EQ(nullptr, ReadWholeFile(nullptr));
    EXPECT_FALSE(LaunchFile(nullptr));
}

TEST(FileUtil, ReadsFilesOpenedForWritingByOthers) {
    testsupport::TempDir dir;
    std::wstring path = dir.Write(L"busy.txt", "still being written");
    // The writer lets others read. A reader must in turn allow writing in its own share mode, or
    // Windows refuses its open with a sharing violation.
    HANDLE writer = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, writer);
    size_t size = 0;
    AutoFree<char> data(ReadWholeFile(path.c_str(), &size));
    // Closed before the ASSERT, which leaves the test at once on failure and would skip it.
    CloseHandle(writer);
    ASSERT_NE(nullptr, data);
    EXPECT_STREQ("still being written", data.get());
}

// Sparse files: setting the end of file allocates no data blocks.
std::wstring MakeFileOfSize(const testsupport::TempDir& dir, const wchar_t* name, int64_t size) {
    std::wstring path = dir.Path() + L"\\" + name;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Failure comes back as an empty path, which the caller has to check for.
    if (file == INVALID_HANDLE_VALUE)
        return L"";
    LARGE_INTEGER pos;
    pos.QuadPart = size;
    bool ok = SetFilePointerEx(file, pos, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    CloseHandle(file);
    return ok ? path : L"";
}

TEST(FileUtil, FilesOf4GiBAndMoreAreRefused) {
    testsupport::TempDir dir;
    // The 1 is widened before the shift, since shifting a 32-bit int by 32 is undefined.
    const int64_t fourGiB = int64_t(1) << 32;
    // 4294967295 bytes, the largest size that fits in 32 bits. Only its size is queried below, as
    // reading it would need a buffer of almost 4 GiB.
    std::wstring justBelow = MakeFileOfSize(dir, L"below.bin", fourGiB - 1);
    std::wstring exactly = MakeFileOfSize(dir, L"exact.bin", fourGiB);
    std::wstring above = MakeFileOfSize(dir, L"above.bin", fourGiB + 1);
    ASSERT_FALSE(justBelow.empty());
    ASSERT_FALSE(exactly.empty());
    ASSERT_FALSE(above.empty());

    EXPECT_EQ(fourGiB - 1, FileSize(justBelow.c_str()));
    EXPECT_EQ(-1, FileSize(exactly.c_str()));
    EXPECT_EQ(-1, FileSize(above.c_str()));
    EXPECT_EQ(nullptr, ReadWholeFile(exactly.c_str()));
    EXPECT_EQ(nullptr, ReadWholeFile(above.c_str()));
}

}  // namespace

/*
 * Loads files written by the tests into a DocumentRecord and checks kind, name, size, creation
 * time, creator and bytes, or the reason for a refusal. Most inputs come from the fixture builders
 * and live in a TempDir made per test. Failed loads start from a record with known marks, so that
 * a change to it shows. Further tests cover the release of file handles, a load on a worker thread
 * and the layout of the open dialog's filter string.
 */
#include <thread>

#include <gtest/gtest.h>

#include "DocumentFixtures.h"
#include "DocumentTestUtil.h"
#include "app/DocumentKinds.h"
#include "app/source/FileTimes.h"
#include "support/TestSupport.h"

using namespace fixtures;

namespace {

FILETIME FileTimeOf(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second, bool local) {
    // SYSTEMTIME puts the day of the week between month and day; the conversions ignore it, so it
    // stays 0.
    SYSTEMTIME time = {year, month, 0, day, hour, minute, second, 0};
    SYSTEMTIME utc = time;
    // A FILETIME counts in UTC, so a time meant for the local clock is first converted with the
    // machine's current time zone.
    if (local)
        TzSpecificLocalTimeToSystemTime(nullptr, &time, &utc);
    FILETIME result = {};
    SystemTimeToFileTime(&utc, &result);
    return result;
}

// Seconds since 2000-01-01 00:00:00 of the local clock now.
int64_t LocalNowSince2000() {
    // Both ends are local clock readings turned into ticks without any zone conversion, so their
    // difference is in local time as well. A tick is 100 nanoseconds, hence the division by
    // 10000000.
    SYSTEMTIME now;
    GetLocalTime(&now);
    FILETIME nowTime, start;
    SYSTEMTIME startTime = {2000, 1, 0, 1, 0, 0, 0, 0};
    SystemTimeToFileTime(&now, &nowTime);
    SystemTimeToFileTime(&startTime, &start);
    auto ticks = [](const FILETIME& t) { return (static_cast<int64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return (ticks(nowTime) - ticks(start)) / 10000000;
}

// True when nobody holds the file open any more: an exclusive open succeeds.
bool NobodyHoldsOpen(const std::wstring& path) {
    // Share mode 0 together with read and write access conflicts with a handle somebody else still
    // has for reading or writing, and the open then fails.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

// Values no load in these tests would produce; the bytes stay null. After a refused load they must
// still be there.
app::DocumentRecord RecordWithMarks() {
    app::DocumentRecord record;
    record.kind = 0x7777;
    record.size = 12345;
    record.displayName = L"previous";
    record.creator = L"previous creator";
    return record;
}

}  // namespace

TEST(DocumentInfo, NameSizeTimeAndEmptyContactsOfAFile) {
    testsupport::TempDir dir;
    std::string text = "Plain notes\r\n";
    std::wstring path = dir.Write(L"会议记录 2024.txt", text);
    app::DocumentRecord record;
    // Contacts left from an earlier document: the load has to clear them, since a text file brings
    // none of its own.
    record.creatorEmail = L"stale@example.com";
    record.contact = L"stale";
    ASSERT_EQ(app::LoadResult::Loaded, app::LoadDocumentFile(path, record));
    EXPECT_EQ(L"会议记录 2024.txt", record.displayName);
    EXPECT_EQ(text.size(), record.size);
    EXPECT_EQ(app::KindText, record.kind);
    EXPECT_TRUE(record.creator.empty());
    EXPECT_TRUE(record.creatorEmail.empty());
    EXPECT_TRUE(record.contact.empty());
    ASSERT_NE(nullptr, record.bytes.get());
    EXPECT_EQ(text, std::string(reinterpret_cast<const char*>(record.bytes.get()), record.size));
    // Just created: its creation time is now, on the local clock.
    EXPECT_NEAR(LocalNowSince2000(), record.creationTime, 120);

    // The same file by a path with forward slashes only: the display name must still be cut down
    // to the last part.
    std::wstring forwardSlashes = path;
    for (wchar_t& c : forwardSlashes) {
        if (c == L'\\')
            c = L'/';
    }
    app::DocumentRecord again;
    ASSERT_EQ(app::LoadResult::Loaded, app::LoadDocumentFile(forwardSlashes, again));
    EXPECT_EQ(L"会议记录 2024.txt", again.displayName);
}

TEST(DocumentInfo, CreationTimesCountFrom2000OnTheLocalClock) {
    // Times before 2000 and a time that cannot be converted give 0, and times too late for 32 bits
    // give INT32_MAX. From 2000 to 2010 there are 3653 days, and 165 more to 15 June, which makes
    // 3818. The year 2100 lies about 3.16 billion seconds on, beyond the limit of 2147483647. Only
    // the 1990 and 2100 cases are given in UTC: they are so far from the limits that the zone
    // cannot change the result.
    struct Case {
        FILETIME time;
        int32_t seconds;
    } cases[] = {
        {FileTimeOf(2000, 1, 1, 0, 0, 10, true), 10},
        // 3818 days (three leap years among them) and twelve hours.
        {FileTimeOf(2010, 6, 15, 12, 0, 0, true), 3818 * 86400 + 12 * 3600},
        {FileTimeOf(1999, 12, 31, 23, 59, 59, true), 0},
        {FileTimeOf(1990, 5, 1, 0, 0, 0, false), 0},
        {FileTimeOf(2100, 1, 1, 0, 0, 0, false), INT32_MAX},
        {{0xFFFFFFFF, 0xFFFFFFFF}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.seconds, app::source::SecondsSince2000Local(c.time)) << c.time.dwHighDateTime;
}

TEST(DocumentInfo, CreatorsTheFormatsCarry) {
    testsupport::TempDir dir;
    ZipBuilder emptyCreator;
    emptyCreator.AddStored("[Content_Types].xml", ContentTypesXml({{"word/document.xml", "application/vnd.ms-word.document.macroEnabled.main+xml"}}));
    // The creator element closes itself, so the expected creator is empty; a reader that looked on
    // for the next text would take the title "t" instead.
    emptyCreator.AddStored("docProps/core.xml", "<cp:coreProperties><dc:creator/><dc:title>t</dc:title></cp:coreProperties>");

    struct Case {
        const wchar_t* name;
        std::string bytes;
        // The expected creator has its XML entities decoded and the spaces around it removed, as
        // the XPS case shows.
        std::wstring creator;
    } cases[] = {
        {L"deflated-core.docx", WordPackage().Build(), L"张三 & O'Brien"},
        {L"paper.xps", XpsPackage("  XPS Writer  ").Build(), L"XPS Writer"},
        {L"empty-creator.docm", emptyCreator.Build(), L""},
    };
    for (const Case& c : cases) {
        docsource_test::Sniffed result = docsource_test::Sniff(dir.Write(c.name, c.bytes));
        EXPECT_TRUE(result.ok) << c.name;
        EXPECT_EQ(c.creator, result.creator) << c.name;
    }

    struct CompoundCase {
        const wchar_t* name;
        std::string author;
        std::wstring creator;
    } compoundCases[] = {
        {L"ascii.doc", "Alice Author", L"Alice Author"},
        {L"chinese.doc", Ansi(L"李四"), L"李四"},
        {L"no-summary.doc", "", L""},
    };
    for (const CompoundCase& c : compoundCases) {
        std::wstring path = dir.Path() + L"\\" + c.name;
        // The root class is null and gives no hint of the kind. An empty author writes no author
        // at all, and the file must still be recognised.
        ASSERT_TRUE(WriteCompoundFile(path, {CLSID_NULL, {L"WordDocument"}, {}, c.author})) << c.name;
        docsource_test::Sniffed result = docsource_test::Sniff(path);
        EXPECT_TRUE(result.ok) << c.name;
        EXPECT_EQ(c.creator, result.creator) << c.name;
    }
}

TEST(DocumentInfo, FilesThatAreNoDocumentsFailAndLeaveTheRecordAlone) {
    testsupport::TempDir dir;
    std::wstring locked = dir.Write(L"locked.txt", "held by another program");
    // Opened without sharing, so a second open fails for as long as this handle lives; the loader
    // reports that as AccessDenied.
    HANDLE holder = CreateFileW(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, holder);
    // A folder with a document's extension: the name alone must not make it a text file.
    CreateDirectoryW((dir.Path() + L"\\folder.txt").c_str(), nullptr);
    // A pipe whose server never writes: reading it would wait for ever.
    wchar_t pipeName[64];
    // The process id keeps the names apart when several test processes run at once.
    wsprintfW(pipeName, L"\\\\.\\pipe\\tavrel-documents-%lu", GetCurrentProcessId());
    HANDLE pipe = CreateNamedPipeW(pipeName, PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, PIPE_UNLIMITED_INSTANCES, 4096, 4096,
                                   0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, pipe);

    // Each says why, so that the user hears it.
    const struct {
        // The folder is tried with and without a closing backslash. CONIN$ and the pipe can be
        // opened by name like files but are not files on a disk, so they count as NotADocument,
        // not as NotFound.
        std::wstring path;
        app::LoadResult result;
    } cases[] = {
        {dir.Path() + L"\\missing.pdf", app::LoadResult::NotFound},
        {dir.Path() + L"\\no folder\\missing.pdf", app::LoadResult::NotFound},
        {dir.Path() + L"\\folder.txt", app::LoadResult::IsFolder},
        {dir.Path() + L"\\folder.txt\\", app::LoadResult::IsFolder},
        {dir.Path(), app::LoadResult::IsFolder},
        {locked, app::LoadResult::AccessDenied},
        {L"", app::LoadResult::NotFound},
        {L"CONIN$", app::LoadResult::NotADocument},
        {pipeName, app::LoadResult::NotADocument},
    };
    for (const auto& c : cases) {
        const std::wstring& path = c.path;
        // A new marked record for each path, so that damage done by one case cannot be blamed on
        // the next.
        app::DocumentRecord record = RecordWithMarks();
        EXPECT_EQ(c.result, app::LoadDocumentFile(path, record)) << path;
        EXPECT_EQ(0x7777, record.kind) << path;
        EXPECT_EQ(12345u, record.size) << path;
        EXPECT_EQ(L"previous", record.displayName) << path;
        EXPECT_EQ(nullptr, record.bytes.get()) << path;
    }
    // Both handles have to stay open until the loop is done: without the first, locked.txt would
    // simply load, and without the second the pipe's name would no longer exist.
    CloseHandle(holder);
    CloseHandle(pipe);
}

TEST(DocumentInfo, FilesOf4GiBOrMoreAreRefusedUnread) {
    testsupport::TempDir dir;
    // A sparse file: only the header takes room on the disk.
    std::wstring tooLarge = dir.Write(L"too-large.pdf", "%PDF-1.4\n");
    HANDLE file = CreateFileW(tooLarge.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    LARGE_INTEGER end;
    // Exactly 4 GiB, 4294967296 bytes, one more than 32 bits can hold. The valid PDF header leaves
    // the size as the reason for the refusal.
    end.QuadPart = 0x100000000ll;
    bool grown = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    // Closed before the load, because this handle shares nothing and would itself cause
    // AccessDenied. The result is asserted only afterwards, as a failed ASSERT returns at once and
    // would leave the file open.
    CloseHandle(file);
    ASSERT_TRUE(grown);

    app::DocumentRecord refused = RecordWithMarks();
    int progressCalls = 0;
    EXPECT_EQ(app::LoadResult::NotADocument,
              app::LoadDocumentFile(tooLarge, refused, [&](uint64_t, uint64_t) { ++progressCalls; }));
    EXPECT_EQ(0, progressCalls) << "nothing was read";
    EXPECT_EQ(0x7777, refused.kind);
    EXPECT_EQ(nullptr, refused.bytes.get());
}

TEST(DocumentInfo, FilesAreClosedAfterwards) {
    testsupport::TempDir dir;
    PdfWriter pdf;
    pdf.Object(1, "<< /Author (Someone) >>");
    pdf.ClassicSection("/Info 1 0 R");
    std::vector<std::wstring> paths = {
        dir.Write(L"doc.pdf", pdf.Bytes()),
        dir.Write(L"doc.docx", WordPackage().Build()),
        dir.Write(L"doc.txt", "text"),
        dir.Write(L"broken.docx", "PK\x03\x04 and nothing else"),
        dir.Path() + L"\\doc.doc",
    };
    // The compound file is written by its own function, so the list only holds its path; it must
    // stay the last entry for back() to name it.
    ASSERT_TRUE(WriteCompoundFile(paths.back(), {CLSID_NULL, {L"WordDocument"}, {}, "Author"}));
    for (const std::wstring& path : paths) {
        app::DocumentRecord record;
        // The result is left unchecked on purpose: the broken package may be refused, but its file
        // has to be closed all the same. The record is still alive at the check below, so holding
        // the bytes must not mean holding the file.
        app::LoadDocumentFile(path, record);
        EXPECT_TRUE(NobodyHoldsOpen(path)) << path;
    }
}

// Kind, properties and bytes come from one read: what was read is what is
// told and shown, whatever the file becomes afterwards.
TEST(DocumentBytes, OneReadOnAWorkerThreadGivesKindCreatorAndBytes) {
    testsupport::TempDir dir;
    std::string content;
    // Each block of 256 bytes is the one before it with one added to every byte: byte 0 is 0, byte
    // 256 is 1792 + 1, kept as 1. Two neighbouring blocks in the wrong order would therefore show
    // in the comparison.
    for (int i = 0; i < 300000; ++i)
        content.push_back(static_cast<char>(i * 7 + i / 256));
    std::wstring path = dir.Write(L"big.bin.txt", content);
    std::wstring empty = dir.Write(L"empty.txt", "");
    std::wstring doc = dir.Path() + L"\\report.doc";
    ASSERT_TRUE(WriteCompoundFile(doc, {CLSID_NULL, {L"WordDocument"}, {}, "Alice Author"}));

    app::DocumentRecord record, docRecord;
    // Starts as a failure, so a load that never ran cannot pass for a success.
    app::LoadResult loaded = app::LoadResult::Unreadable, docLoaded = app::LoadResult::Unreadable;
    std::vector<std::pair<uint64_t, uint64_t>> progress;
    // The worker runs without COM, as the frame's does.
    std::thread worker([&] {
        loaded = app::LoadDocumentFile(path, record, [&](uint64_t done, uint64_t total) { progress.emplace_back(done, total); });
        docLoaded = app::LoadDocumentFile(doc, docRecord);
    });
    // The worker writes to these locals by reference, the progress list included, without a lock.
    // They may be read only after the join.
    worker.join();
    ASSERT_EQ(app::LoadResult::Loaded, loaded);
    ASSERT_NE(nullptr, record.bytes.get());
    // The content is binary and the name carries two extensions; the expected kind is that of the
    // last one, .txt.
    EXPECT_EQ(app::KindText, record.kind);
    EXPECT_EQ(content, std::string(reinterpret_cast<const char*>(record.bytes.get()), record.size));
    ASSERT_FALSE(progress.empty());
    // Only the last report is fixed, with everything done; how many come before it is left open.
    EXPECT_EQ(std::make_pair(uint64_t{300000}, uint64_t{300000}), progress.back());
    ASSERT_EQ(app::LoadResult::Loaded, docLoaded);
    EXPECT_EQ(app::KindWord, docRecord.kind);
    EXPECT_EQ(L"Alice Author", docRecord.creator);

    // With the file gone, the record can no longer depend on it.
    ASSERT_TRUE(DeleteFileW(doc.c_str()));
    EXPECT_NE(nullptr, docRecord.bytes.get()) << "the bytes stay with the record";

    app::DocumentRecord emptyRecord;
    ASSERT_EQ(app::LoadResult::Loaded, app::LoadDocumentFile(empty, emptyRecord));
    // Null bytes are what a refused load leaves behind, so an empty document needs a block of its
    // own to be told apart from a failure.
    EXPECT_NE(nullptr, emptyRecord.bytes.get()) << "an empty document still has a block";
    EXPECT_EQ(0u, emptyRecord.size);
}

TEST(OpenDialog, FilterListsAllSupportedFirstThenEachFamilyThenAllFiles) {
    std::wstring filter = app::OpenDialogFilter();
    // Also guards the loop below, whose bound subtracts one from the size.
    ASSERT_GE(filter.size(), 2u);
    // The dialog expects labels and patterns in turn, each ended by a zero, and one more zero
    // after the last. Both final zeros are part of the string's own length.
    EXPECT_EQ(L'\0', filter[filter.size() - 1]);
    EXPECT_EQ(L'\0', filter[filter.size() - 2]);
    std::vector<std::wstring> parts;
    // Splits at the zeros and stops before the extra one. For "A", zero, "*.a", zero, zero the
    // size is 7: the parts start at 0 and 2, then pos is 6 and the loop ends without adding an
    // empty part.
    for (size_t pos = 0; pos < filter.size() - 1;) {
        size_t end = filter.find(L'\0', pos);
        parts.push_back(filter.substr(pos, end - pos));
        pos = end + 1;
    }
    ASSERT_EQ(0u, parts.size() % 2);
    ASSERT_EQ(10u, parts.size() / 2) << "all supported, eight families, all files";
    EXPECT_EQ(L"所有支持的文件", parts[0]);
    EXPECT_EQ(L"所有文件 (*.*)", parts[parts.size() - 2]);
    EXPECT_EQ(L"*.*", parts.back());
    const std::wstring& all = parts[1];
    // Labels have even indexes and their patterns follow at odd ones. With 20 parts, i runs from 2
    // to 16, which leaves out the first pair and the last.
    for (size_t i = 2; i + 2 < parts.size(); i += 2) {
        EXPECT_FALSE(parts[i].empty());
        EXPECT_NE(std::wstring::npos, parts[i].find(parts[i + 1])) << "the label shows the patterns";
        // The family's whole pattern list must appear in one piece, so the first entry has to keep
        // each family's patterns together and in the same order.
        EXPECT_NE(std::wstring::npos, all.find(parts[i + 1])) << parts[i];
    }
    // The semicolon closes the short extensions: without it "*.doc" would also be found inside
    // "*.docx" and prove nothing.
    for (const wchar_t* pattern : {L"*.pdf", L"*.xps", L"*.docx", L"*.doc;", L"*.xls;", L"*.ppt;", L"*.mpp",
                                   L"*.vsd;", L"*.png", L"*.jpg", L"*.txt", L"*.md"})
        EXPECT_NE(std::wstring::npos, all.find(pattern)) << pattern;
}

// Office documents marked as downloaded from the Internet (or a restricted
// zone) reach their application only after the user agrees; the zone mark is
// the stream the downloading program wrote beside the file's content.
#include <string>
#include <vector>

#include "app/ResourceIds.h"
#include "app/Strings.h"
#include "app/source/DownloadZone.h"
#include "TvOfficeFrame/OfficeFixtures.h"
#include "TvOfficeFrame/OfficeFrameFixture.h"
#include "support/DialogWatcher.h"
#include "support/TestSupport.h"

using namespace officetest;

namespace {

const wchar_t WORD_CLASS[] = L"{00020906-0000-0000-C000-000000000046}";

// Writes the zone mark of `path`; false where the file system keeps no
// streams beside a file's content.
bool WriteZoneMark(const std::wstring& path, const std::string& mark) {
    HANDLE stream = CreateFileW((path + L":Zone.Identifier").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (stream == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool ok = WriteFile(stream, mark.data(), static_cast<DWORD>(mark.size()), &written, nullptr) &&
              written == mark.size();
    CloseHandle(stream);
    return ok;
}

int gZone = app::source::NO_ZONE_MARK;
int gZoneReads = 0;
int InjectedZone(const std::wstring&) {
    ++gZoneReads;
    return gZone;
}

}  // namespace

TEST(DownloadZone, TheMarkBesideTheFileNamesTheZone) {
    testsupport::TempDir dir;
    std::wstring plain = dir.Write(L"plain.doc", "x");
    EXPECT_EQ(app::source::NO_ZONE_MARK, app::source::DownloadZoneOf(plain));
    const struct {
        const wchar_t* name;
        std::string mark;
        int zone;
    } cases[] = {
        {L"internet.doc", "[ZoneTransfer]\r\nZoneId=3\r\nReferrerUrl=http://example.invalid/\r\n", 3},
        {L"restricted.doc", "[ZoneTransfer]\r\nZoneId=4\r\n", 4},
        {L"trusted.doc", "[ZoneTransfer]\r\nZoneId=2\r\n", 2},
        {L"no-zone.doc", "[ZoneTransfer]\r\n", app::source::NO_ZONE_MARK},
        // Far larger than a mark: not read, and taken as the restricted zone.
        {L"huge.doc", "[ZoneTransfer]\r\nZoneId=0\r\n" + std::string(100000, ';'), 4},
    };
    for (const auto& c : cases) {
        std::wstring path = dir.Write(c.name, "x");
        if (!WriteZoneMark(path, c.mark))
            GTEST_SKIP() << "this file system keeps no stream beside a file's content";
        EXPECT_EQ(c.zone, app::source::DownloadZoneOf(path)) << std::string(c.mark, 0, 40);
    }
}

TEST_F(OfficeInFrameTest, DocumentsFromTheInternetAreHostedOnlyWhenTheUserAgrees) {
    frame_->SetZoneReader(InjectedZone);
    const std::wstring question = app::LoadResString(IDS_DOWNLOADED_QUESTION);
    const struct {
        const char* what;
        int kind;
        int zone;
        int answer;  // 0: no question expected
        bool opens;
    } cases[] = {
        {"Internet, declined", 0x101, 3, IDNO, false},
        {"restricted, declined", 0x102, 4, IDNO, false},
        {"Internet, agreed", 0x101, 3, IDYES, true},
        {"no mark", 0x101, app::source::NO_ZONE_MARK, 0, true},
        {"trusted sites", 0x101, 2, 0, true},
        {"a text from the Internet", 0x0001, 3, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeServer server;
        gZone = c.zone;
        gZoneReads = 0;
        int defaultButton = 0;
        testsupport::DialogWatcher watcher([&](HWND dialog) {
            for (int button : {IDYES, IDNO}) {
                HWND control = GetDlgItem(dialog, button);
                if (control && (GetWindowLongW(control, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON)
                    defaultButton = button;
            }
            PostMessageW(dialog, WM_COMMAND, c.answer, 0);
        });
        bool office = c.kind != 0x0001;
        const wchar_t* clsid = c.kind == 0x102 ? KIND_CASES[1].clsid : WORD_CLASS;
        Open(c.kind, office ? CompoundDocument(clsid, L"下载") : std::string("plain text"));
        EXPECT_EQ(office ? 1 : 0, gZoneReads) << "the mark is read for Office documents";
        if (c.answer) {
            ASSERT_EQ(1u, watcher.SeenDialogs().size());
            EXPECT_EQ(L"警告", watcher.SeenDialogs()[0].caption);
            EXPECT_EQ(question, watcher.SeenDialogs()[0].text);
            EXPECT_EQ(IDNO, defaultButton) << "No is the default answer";
        } else {
            EXPECT_TRUE(watcher.SeenDialogs().empty());
        }
        EXPECT_EQ(c.opens, frame_->DocKind() == c.kind);
        if (!c.opens) {
            ExpectNoDocument();
            EXPECT_TRUE(server.Processes().empty()) << "no server started";
        }
        Command(ID_FILE_CLOSE);
    }
}

TEST_F(OfficeInFrameTest, TheZoneMarkOfTheFileItselfIsAsked) {
    // The reader's own zone reader, on a file marked by the test.
    testsupport::TempDir dir;
    std::wstring path = dir.Write(L"下载.doc", "x");
    if (!WriteZoneMark(path, "[ZoneTransfer]\r\nZoneId=3\r\n"))
        GTEST_SKIP() << "this file system keeps no stream beside a file's content; the question is shown "
                        "through an injected zone reader above";
    FakeServer server;
    testsupport::DialogWatcher watcher([](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDNO, 0); });
    Open(0x101, CompoundDocument(WORD_CLASS, L"下载"), L"下载.doc", path);
    ASSERT_EQ(1u, watcher.SeenDialogs().size());
    EXPECT_EQ(app::LoadResString(IDS_DOWNLOADED_QUESTION), watcher.SeenDialogs()[0].text);
    ExpectNoDocument();
    EXPECT_TRUE(server.Processes().empty());
}

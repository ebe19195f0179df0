// The reader started from a folder that also holds DLLs named like the system
// DLLs it uses (a downloaded archive unpacked beside someone else's files, a
// shared folder): it must load none of them, neither through its import table,
// which the loader resolves before the reader's first line runs, nor later.
//
// Wine prefers its own system DLLs to any file of the same name; native-first
// overrides for these names give the search order of Windows. msimg32 is not
// among them: Wine's own theme code loads it later through the process's
// plain search path, which under Wine ignores the system-only restriction the
// reader sets (Windows' loader honours it); that the reader itself no longer
// imports it is read from its import table by the reader_pe_check test.
#include <gtest/gtest.h>
#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/ResourceIds.h"
#include "print/PrintFixture.h"
#include "support/MessagePump.h"
#include "support/ProcessWindows.h"
#include "support/TestSupport.h"
#include "views/ImageFixtures.h"
#include "winkit/Printer.h"

namespace {

// The planted files, and their names in Wine's load order settings.
const struct {
    const wchar_t* file;
    const wchar_t* loadOrderName;
} PLANTED[] = {{L"riched20.dll", L"riched20"}, {L"winspool.drv", L"winspool.drv"}, {L"gdiplus.dll", L"gdiplus"}};
constexpr DWORD DEADLINE_MS = 60000;

// Wine's per-program settings for the reader: its DLL load order for the
// planted names, native (a file found by the search) before builtin. (The
// environment's WINEDLLOVERRIDES does not reach a process started from a
// Windows program under Wine.)
constexpr wchar_t READER_SETTINGS_KEY[] = L"Software\\Wine\\AppDefaults\\TavrelReader.exe";
constexpr wchar_t OVERRIDES_KEY[] = L"Software\\Wine\\AppDefaults\\TavrelReader.exe\\DllOverrides";

bool SetNativeFirst() {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, OVERRIDES_KEY, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    bool set = true;
    const wchar_t order[] = L"native,builtin";
    for (const auto& planted : PLANTED)
        set = RegSetValueExW(key, planted.loadOrderName, 0, REG_SZ, reinterpret_cast<const BYTE*>(order),
                             sizeof(order)) == ERROR_SUCCESS && set;
    RegCloseKey(key);
    return set;
}

HWND WaitForWindow(DWORD processId, const wchar_t* className, const std::wstring& title = L"") {
    return testsupport::WaitForProcessWindow(processId, className, title, DEADLINE_MS);
}

// Full paths of the modules loaded in a process, lower case.
std::vector<std::wstring> LoadedModules(DWORD processId) {
    std::vector<std::wstring> modules;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId);
    if (snapshot == INVALID_HANDLE_VALUE)
        return modules;
    MODULEENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Module32FirstW(snapshot, &entry); more; more = Module32NextW(snapshot, &entry))
        modules.push_back(testsupport::LowerCase(entry.szExePath));
    CloseHandle(snapshot);
    return modules;
}

class PlantedDllTest : public testing::Test {
protected:
    void SetUp() override {
        std::wstring reader = testsupport::HostPathToWindows(testsupport::CommandLineOption(L"reader"));
        std::wstring marker = testsupport::HostPathToWindows(testsupport::CommandLineOption(L"planted-dll"));
        ASSERT_FALSE(reader.empty()) << "pass --reader=PATH";
        ASSERT_FALSE(marker.empty()) << "pass --planted-dll=PATH";
        ASSERT_FALSE(winkit::DefaultPrinterName().empty()) << "these tests need the PDF queue";
        readerCopy_ = folder_.Path() + L"\\TavrelReader.exe";
        ASSERT_TRUE(CopyFileW(reader.c_str(), readerCopy_.c_str(), FALSE));
        for (const auto& planted : PLANTED)
            ASSERT_TRUE(CopyFileW(marker.c_str(), (folder_.Path() + L"\\" + planted.file).c_str(), FALSE));
        ASSERT_TRUE(SetNativeFirst());
    }
    void TearDown() override {
        RegDeleteKeyW(HKEY_CURRENT_USER, OVERRIDES_KEY);
        RegDeleteKeyW(HKEY_CURRENT_USER, READER_SETTINGS_KEY);  // only when nothing else is in it
        if (process_.hProcess) {
            if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT)
                TerminateProcess(process_.hProcess, 99);
            WaitForSingleObject(process_.hProcess, 10000);  // so that the folder can go
            CloseHandle(process_.hProcess);
            CloseHandle(process_.hThread);
        }
    }

    // Starts the copy of the reader with a document, in the planted folder.
    void Start(const std::wstring& document) {
        std::wstring commandLine = L"\"" + readerCopy_ + L"\" " + document;
        STARTUPINFOW startup = {};
        startup.cb = sizeof(startup);
        ASSERT_TRUE(CreateProcessW(readerCopy_.c_str(), &commandLine[0], nullptr, nullptr, FALSE,
                                   0, nullptr, folder_.Path().c_str(),
                                   &startup, &process_));
    }

    // The marker files of the planted DLLs that were loaded.
    std::vector<std::wstring> Markers() const {
        std::vector<std::wstring> found;
        WIN32_FIND_DATAW data;
        HANDLE search = FindFirstFileW((folder_.Path() + L"\\*.loaded").c_str(), &data);
        if (search == INVALID_HANDLE_VALUE)
            return found;
        do {
            found.push_back(data.cFileName);
        } while (FindNextFileW(search, &data));
        FindClose(search);
        return found;
    }

    // Each of these planted names is loaded in the reader, and from the
    // system folder (the printer's library once the first page is on screen).
    void ExpectSystemCopiesLoaded(const std::vector<const wchar_t*>& names) const {
        wchar_t system[MAX_PATH] = {};
        GetSystemDirectoryW(system, MAX_PATH);
        std::vector<std::wstring> modules;
        testsupport::PumpUntil([&] {
            modules = LoadedModules(process_.dwProcessId);
            return std::all_of(names.begin(), names.end(), [&](const wchar_t* name) {
                std::wstring want = testsupport::LowerCase(std::wstring(system) + L"\\" + name);
                return std::find(modules.begin(), modules.end(), want) != modules.end();
            });
        }, DEADLINE_MS);
        ASSERT_FALSE(modules.empty()) << "cannot list the reader's modules";
        for (const wchar_t* name : names) {
            std::wstring want = testsupport::LowerCase(std::wstring(system) + L"\\" + name);
            std::wstring same;  // what the reader loaded of that name instead
            for (const std::wstring& m : modules)
                if (m.size() > wcslen(name) && m.compare(m.size() - wcslen(name), std::wstring::npos, name) == 0)
                    same += L" " + m;
            EXPECT_NE(std::find(modules.begin(), modules.end(), want), modules.end())
                << testing::PrintToString(want) << " is not loaded in the reader;" << testing::PrintToString(same);
        }
    }

    // No module of this name is loaded in the reader, from anywhere.
    void ExpectNotLoaded(const wchar_t* name) const {
        std::vector<std::wstring> modules = LoadedModules(process_.dwProcessId);
        ASSERT_FALSE(modules.empty()) << "cannot list the reader's modules";
        for (const std::wstring& m : modules)
            EXPECT_FALSE(m.size() > wcslen(name) && m.compare(m.size() - wcslen(name), std::wstring::npos, name) == 0)
                << testing::PrintToString(m) << " is loaded in the reader";
    }

    testsupport::TempDir folder_;
    std::wstring readerCopy_;
    PROCESS_INFORMATION process_ = {};
};

TEST_F(PlantedDllTest, ReaderOpensAndPrintsATextWithoutLoadingThemAndUsesTheSystemCopies) {
    std::wstring document = folder_.Write(L"notes.txt", "planted folder check\r\nsecond line\r\n");
    Start(L"\"" + document + L"\"");
    HWND frame = WaitForWindow(process_.dwProcessId, L"TavrelReaderMainFrame");
    ASSERT_TRUE(frame) << "the reader showed no frame";
    ASSERT_EQ(Markers(), std::vector<std::wstring>()) << "planted DLLs loaded before the document opened";

    ASSERT_TRUE(WaitForWindow(process_.dwProcessId, L"TavrelReaderMainFrame", L"notes.txt - "))
        << "the reader did not show the text";
    // A text draws nothing with GDI+: it is not loaded for it.
    ExpectSystemCopiesLoaded({L"riched20.dll", L"winspool.drv"});
    ExpectNotLoaded(L"gdiplus.dll");

    // Printed to the PDF queue through the print dialog, as a user prints.
    PrintedPdf output;
    PostMessageW(frame, WM_COMMAND, MAKEWPARAM(ID_FILE_PRINT, 0), 0);
    HWND dialog = WaitForWindow(process_.dwProcessId, L"#32770");
    ASSERT_TRUE(dialog) << "no print dialog";
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    std::wstring printed = output.Wait();
    ASSERT_FALSE(printed.empty()) << "nothing arrived in " << testing::PrintToString(output.Folder());
    PdfFacts facts;
    ASSERT_TRUE(ReadPdf(printed, facts));
    ASSERT_EQ(facts.pages, 1);
    EXPECT_NE(facts.pageTexts[0].find(L"planted folder check"), std::wstring::npos);

    PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(process_.hProcess, DEADLINE_MS), WAIT_OBJECT_0);
    EXPECT_EQ(Markers(), std::vector<std::wstring>());
}

// GDI+ is loaded with the first picture, from the system folder as well.
TEST_F(PlantedDllTest, ReaderShowsAPictureWithTheSystemGdiplus) {
    std::wstring document = folder_.Write(L"picture.png", viewtest::EncodeQuadrants(L"image/png", 40, 30));
    Start(L"\"" + document + L"\"");
    HWND frame = WaitForWindow(process_.dwProcessId, L"TavrelReaderMainFrame", L"picture.png - ");
    ASSERT_TRUE(frame) << "the reader did not show the picture";
    ExpectSystemCopiesLoaded({L"gdiplus.dll"});
    ExpectNotLoaded(L"riched20.dll");

    PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(process_.hProcess, DEADLINE_MS), WAIT_OBJECT_0);
    EXPECT_EQ(Markers(), std::vector<std::wstring>());
}

}  // namespace

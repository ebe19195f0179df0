// What Windows reads from the built reader before it runs a line of it: the
// application manifest (common controls 6, dpi awareness) and the version
// resource; and the version the about box shows.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "app/FrameFixture.h"
#include "app/ResourceIds.h"
#include "app/VersionText.h"
#include "support/DialogWatcher.h"
#include "support/TestSupport.h"

namespace {

std::wstring ReaderPath() {
    return testsupport::HostPathToWindows(testsupport::CommandLineOption(L"reader"));
}

// The reader's manifest, read back by the system into an activation context.
class ReaderManifest : public testing::Test {
protected:
    // Builds an activation context from the manifest inside the reader's file, without starting
    // the reader. A manifest that the system cannot parse already fails here.
    void SetUp() override {
        reader_ = ReaderPath();
        ASSERT_FALSE(reader_.empty()) << "pass --reader=PATH";
        ACTCTXW ctx = {};
        ctx.cbSize = sizeof(ctx);
        // Says that lpResourceName is filled in: the manifest is then taken from that resource of
        // the file named by lpSource.
        ctx.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
        ctx.lpSource = reader_.c_str();
        ctx.lpResourceName = CREATEPROCESS_MANIFEST_RESOURCE_ID;
        actCtx_ = CreateActCtxW(&ctx);
        ASSERT_NE(actCtx_, INVALID_HANDLE_VALUE) << "no usable manifest in " << testing::PrintToString(reader_)
                                                 << ", error " << GetLastError();
    }
    // Runs even when SetUp stopped early, so the handle starts as INVALID_HANDLE_VALUE and is
    // released only if it was really created.
    void TearDown() override {
        if (actCtx_ != INVALID_HANDLE_VALUE)
            ReleaseActCtx(actCtx_);
    }

    // A setting of the manifest's windowsSettings, in the namespace of its Windows version.
    std::wstring Setting(const wchar_t* space, const wchar_t* name) const {
        wchar_t value[64] = {};
        SIZE_T written = 0;
        // A setting that is absent gives a text no manifest value equals, so a failed comparison
        // shows whether it was missing or wrong.
        if (!QueryActCtxSettingsW(0, actCtx_, space, name, value, 64, &written))
            return L"(none)";
        return value;
    }

    std::wstring reader_;
    HANDLE actCtx_ = INVALID_HANDLE_VALUE;
};

TEST_F(ReaderManifest, IsResourceOneOfTypeTwentyFourAndAsksForWhatAReleaseNeeds) {
    // Mapped as data only: none of the reader's code runs and its imports are not loaded.
    HMODULE module = LoadLibraryExW(reader_.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(module);
    HRSRC found = FindResourceW(module, CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST);
    ASSERT_TRUE(found) << "no manifest resource (type 24, id 1)";
    // A resource has no terminating zero, so its length comes from SizeofResource. The bytes are
    // copied because the pointer is no longer valid after FreeLibrary.
    std::string xml(static_cast<const char*>(LockResource(LoadResource(module, found))),
                    SizeofResource(module, found));
    FreeLibrary(module);

    // The parts the system reads as text (no query of an activation context
    // returns them): each must be present as Windows expects it.
    const char* expected[] = {
        "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
        "publicKeyToken=\"6595b64144ccf1df\"",
        "<requestedExecutionLevel level=\"asInvoker\"",
        "<supportedOS Id=\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"/>",  // Windows 7
        "<supportedOS Id=\"{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}\"/>",  // 8
        "<supportedOS Id=\"{1f676c76-80e1-4239-95bb-83d0f6d0da78}\"/>",  // 8.1
        "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>",  // 10 and 11
    };
    for (const char* part : expected)
        EXPECT_NE(xml.find(part), std::string::npos) << "the manifest lacks " << part;
}

TEST_F(ReaderManifest, MakesTheReaderSystemDpiAware) {
    // The two settings live in different namespaces, the older one with true and the newer one
    // with a named mode, and both have to ask for the same awareness.
    EXPECT_EQ(Setting(L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware"), L"true");
    EXPECT_EQ(Setting(L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness"), L"system");
}

// Whether the module is the side-by-side assembly of the common controls 6.
bool IsCommonControlsSix(HMODULE module) {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(module, path, MAX_PATH);
    std::wstring lower = path;
    // Lowered in place, since the case of the path's folders is not fixed and the searches below
    // are exact.
    CharLowerW(&lower[0]);
    // The assembly's folder name holds its name, its key token and its version in turn; ending the
    // search text at "_6." accepts every build of version 6.
    return lower.find(L"\\winsxs\\") != std::wstring::npos &&
           lower.find(L"microsoft.windows.common-controls_6595b64144ccf1df_6.") != std::wstring::npos;
}

TEST_F(ReaderManifest, LoadsTheCommonControlsOfVersionSix) {
    // The system resolves comctl32 through the reader's context to the
    // side-by-side assembly of version 6, as it does when the reader starts.
    ULONG_PTR cookie = 0;
    // The context applies to this thread until it is deactivated with the cookie. It matters only
    // while LoadLibraryW looks up the name, so it is dropped before the check that could end the
    // test.
    ASSERT_TRUE(ActivateActCtx(actCtx_, &cookie));
    HMODULE resolved = LoadLibraryW(L"comctl32.dll");
    DeactivateActCtx(0, cookie);
    ASSERT_TRUE(resolved);
    EXPECT_TRUE(IsCommonControlsSix(resolved));
    FreeLibrary(resolved);

    // The tests carry the same manifest: the controls they drive are version 6.
    // (Wine's DllGetVersion says 5.81 for both; where it is loaded from tells them apart.)
    EXPECT_TRUE(IsCommonControlsSix(GetModuleHandleW(L"comctl32.dll")));
}

// The version resource as the file's properties in Windows show it.
TEST(ReaderVersion, ReadsBackWithTheBuildsVersion) {
    std::wstring reader = ReaderPath();
    ASSERT_FALSE(reader.empty()) << "pass --reader=PATH";
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(reader.c_str(), &ignored);
    ASSERT_GT(size, 0u) << "no version resource";
    // VerQueryValueW returns pointers into this block, not copies, so the vector has to outlive
    // every value read below.
    std::vector<BYTE> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(reader.c_str(), 0, size, info.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    const app::Version build = app::BuildVersion();
    // MAKELONG takes the low word first, so the major number ends up in the high word: 2.10
    // becomes 0x0002000A. The second half holds patch and build in the same way.
    const DWORD high = MAKELONG(build.minor, build.major);
    const DWORD low = MAKELONG(build.build, build.patch);
    EXPECT_EQ(fixed->dwFileVersionMS, high);
    EXPECT_EQ(fixed->dwFileVersionLS, low);
    EXPECT_EQ(fixed->dwProductVersionMS, high);
    EXPECT_EQ(fixed->dwProductVersionLS, low);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    // The resource lists language and code page pairs; the first one is used to find the strings.
    struct Translation {
        WORD language, codePage;
    }* translation = nullptr;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &length));
    // For this binary value the length is in bytes, so it must cover at least one whole pair
    // before the pair is read.
    ASSERT_GE(length, sizeof(Translation));
    EXPECT_EQ(translation->language, 0x0804);  // Simplified Chinese
    wchar_t block[64];
    // The string block is named by both numbers as four hex digits each with leading zeroes, so
    // language 0x0804 starts the name with 0804.
    swprintf(block, 64, L"\\StringFileInfo\\%04x%04x\\", translation->language, translation->codePage);

    // All four parts are written even when they are 0, unlike the label of the about box.
    const std::wstring version = std::to_wstring(build.major) + L"." + std::to_wstring(build.minor) + L"." +
                                 std::to_wstring(build.patch) + L"." + std::to_wstring(build.build);
    const struct {
        const wchar_t* name;
        std::wstring value;
    } strings[] = {
        {L"ProductName", L"Tavrel Reader"},
        {L"FileDescription", L"Tavrel文档阅读器"},
        {L"FileVersion", version},
        {L"ProductVersion", version},
        {L"OriginalFilename", L"TavrelReader.exe"},
    };
    for (const auto& s : strings) {
        wchar_t* value = nullptr;
        // An entry that exists but is empty counts as not found, and the assertion after it stops
        // the test before value is read.
        bool found = VerQueryValueW(info.data(), (block + std::wstring(s.name)).c_str(),
                                    reinterpret_cast<void**>(&value), &length) && length > 0;
        ASSERT_TRUE(found) << "no " << testing::PrintToString(std::wstring(s.name));
        EXPECT_EQ(std::wstring(value), s.value) << testing::PrintToString(std::wstring(s.name));
    }
    wchar_t* copyright = nullptr;
    ASSERT_TRUE(VerQueryValueW(info.data(), (block + std::wstring(L"LegalCopyright")).c_str(),
                               reinterpret_cast<void**>(&copyright), &length));
    // rfind from position 0 can match only at the start, so this is a prefix test; the rest of the
    // year and the owner are left open.
    EXPECT_EQ(std::wstring(copyright).rfind(L"Copyright © 20", 0), 0u) << testing::PrintToString(std::wstring(copyright));
}

TEST(VersionLabel, ShowsMajorMinorAndAPatchNumberOnlyWhenThereIsOne) {
    // A patch of 0 is dropped but a minor of 0 stays: 3.0.0 gives V3.0. Parts are numbers, not
    // digits, as 2.10.12 shows.
    const struct {
        int major, minor, patch;
        const wchar_t* label;
    } cases[] = {
        {2, 2, 0, L"版本号：V2.2"},
        {2, 2, 1, L"版本号：V2.2.1"},
        {3, 0, 0, L"版本号：V3.0"},
        {2, 10, 12, L"版本号：V2.10.12"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::VersionLabel({c.major, c.minor, c.patch, 0}), c.label)
            << c.major << "." << c.minor << "." << c.patch;
}

TEST_F(FrameTest, AboutBoxShowsTheBuildsVersion) {
    std::wstring shown;
    std::wstring title;
    // Has to exist before the command opens the dialog. Its callback copies both texts while the
    // dialog's controls are there to be read.
    testsupport::DialogWatcher watcher([&](HWND dialog) {
        wchar_t text[128] = {};
        GetDlgItemTextW(dialog, IDC_ABOUT_VERSION, text, 128);
        shown = text;
        GetDlgItemTextW(dialog, IDC_ABOUT_TITLE, text, 128);
        title = text;
    });
    Command(ID_APP_ABOUT);
    // Asserted, because the next line reads the first entry.
    ASSERT_EQ(watcher.SeenDialogs().size(), 1u);
    EXPECT_EQ(watcher.SeenDialogs()[0].caption, L"关于 Tavrel Reader");
    EXPECT_EQ(title, L"Tavrel文档阅读器");
    EXPECT_EQ(shown, app::VersionLabel(app::BuildVersion()));
    // The comparison above takes its expected text from VersionLabel itself; this one ties what is
    // shown to the build's major number directly.
    EXPECT_EQ(shown.rfind(L"版本号：V" + std::to_wstring(app::BuildVersion().major) + L".", 0), 0u)
        << testing::PrintToString(shown);
}

}  // namespace

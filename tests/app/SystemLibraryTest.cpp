// System DLLs from the system folder only. The test entry sets the process up
// as the reader's entry does: search restricted. The DLLs bound at run time
// come from the system folder at their first use, and from then on every call
// of theirs goes straight to the system folder's copy.
#include <gtest/gtest.h>
#include <windows.h>
#include <commdlg.h>
#include <winspool.h>

#include <string>

#include "support/TestSupport.h"
#include "winkit/SystemLibrary.h"

// Import slots of a few functions of each DLL, by their linker names.
#if defined(__x86_64__)
#define IMPORT_SLOT(name, argBytes) extern "C" FARPROC slot_##name asm("__imp_" #name);
#else
#define IMPORT_SLOT(name, argBytes) extern "C" FARPROC slot_##name asm("__imp__" #name "@" #argBytes);
#endif
IMPORT_SLOT(GdiplusStartup, 12)
IMPORT_SLOT(GdipCreatePen1, 16)
IMPORT_SLOT(OpenPrinterW, 12)
IMPORT_SLOT(PrintDlgW, 4)

namespace {

// The first uses the reader makes of them: GDI+ binds all its functions
// before its first call (the binding stub would lose float arguments); the
// spooler and the dialogs bind one function at its first call, here calls
// that fail at once.
void BindGdiplus() { ASSERT_TRUE(winkit::BindDelayLoadedGdiplus()); }
void CallOpenPrinter() {
    HANDLE printer = nullptr;
    wchar_t name[] = L"no such printer";
    if (OpenPrinterW(name, &printer, nullptr))
        ClosePrinter(printer);
}
void CallPrintDialog() {
    PRINTDLGW dialog = {};  // a zero size: refused without a window
    EXPECT_FALSE(PrintDlgW(&dialog));
}

TEST(SystemLibraries, EveryBoundFunctionIsTheSystemCopysOwn) {
    wchar_t system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    const struct {
        const wchar_t* dll;
        const char* function;
        FARPROC* slot;
        void (*firstUse)();
    } cases[] = {
        {L"gdiplus.dll", "GdiplusStartup", &slot_GdiplusStartup, BindGdiplus},
        {L"gdiplus.dll", "GdipCreatePen1", &slot_GdipCreatePen1, BindGdiplus},  // floats among its arguments
        {L"winspool.drv", "OpenPrinterW", &slot_OpenPrinterW, CallOpenPrinter},
        {L"comdlg32.dll", "PrintDlgW", &slot_PrintDlgW, CallPrintDialog},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function);
        c.firstUse();
        HMODULE module = GetModuleHandleW(c.dll);
        ASSERT_TRUE(module) << "not loaded by its first use";
        wchar_t path[MAX_PATH] = {};
        GetModuleFileNameW(module, path, MAX_PATH);
        EXPECT_EQ(testsupport::LowerCase(path), testsupport::LowerCase(std::wstring(system) + L"\\" + c.dll));
        EXPECT_EQ(*c.slot, GetProcAddress(module, c.function)) << "the call still goes through the stub";
    }
}

TEST(SystemLibraries, ADllInTheCurrentFolderIsNotLoadedByName) {
    std::wstring dll = testsupport::HostPathToWindows(testsupport::CommandLineOption(L"planted-dll"));
    ASSERT_FALSE(dll.empty()) << "pass --planted-dll=PATH";
    testsupport::TempDir folder;
    std::wstring planted = folder.Path() + L"\\tv_probe.dll";
    ASSERT_TRUE(CopyFileW(dll.c_str(), planted.c_str(), FALSE));
    wchar_t previous[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryW(folder.Path().c_str()));

    // The system load first: once loaded by any path, a bare name finds the module.
    HMODULE bySystemLoad = winkit::LoadSystemLibrary(L"tv_probe.dll");
    HMODULE byName = LoadLibraryW(L"tv_probe.dll");
    HMODULE byPath = LoadLibraryW(planted.c_str());  // the file itself loads
    SetCurrentDirectoryW(previous);
    EXPECT_TRUE(byPath);
    EXPECT_FALSE(byName) << "found in the current folder";
    EXPECT_FALSE(bySystemLoad) << "found in the current folder";
    for (HMODULE m : {byName, bySystemLoad, byPath})
        if (m)
            FreeLibrary(m);
}

}  // namespace

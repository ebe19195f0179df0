// Test entry: the process-wide set-up the reader's own entry does, so that
// windows, rich-edit controls and COM behave in tests as they do in the program.
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include <gtest/gtest.h>

#include "winkit/SystemLibrary.h"

int main(int argc, char** argv) {
    winkit::RestrictDllSearchToSystem();
    testing::InitGoogleTest(&argc, argv);
    OleInitialize(nullptr);
    HMODULE richEdit = LoadLibraryW(L"RICHED20.DLL");
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_BAR_CLASSES | ICC_COOL_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    int result = RUN_ALL_TESTS();
    if (richEdit)
        FreeLibrary(richEdit);
    OleUninitialize();
    return result;
}

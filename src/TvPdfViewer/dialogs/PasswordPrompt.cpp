#include "TvPdfViewer/dialogs/PasswordPrompt.h"

#include "TvPdfViewer/dialogs/ViewerDialogs.h"
#include "base/FileUtil.h"

void PasswordPrompt::Reset(HWND newOwner, const std::wstring& name) {
    owner = newOwner;
    documentName = name;
    asked = 0;
    cancelled = false;
}

WCHAR* PasswordPrompt::AskPassword(const WCHAR* fileName, const unsigned char*, unsigned char*, bool* saveKey) {
    // The key is never kept for later: the user is asked every time.
    if (saveKey)
        *saveKey = false;
    // The engine knows a name only when it read a file itself.
    const WCHAR* name = fileName ? PathFileName(fileName) : documentName.c_str();
    WCHAR* password = ShowPasswordDialog(owner, name, asked > 0);
    asked++;
    if (!password)
        cancelled = true;
    return password;
}

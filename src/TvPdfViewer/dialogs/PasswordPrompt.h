// The password prompt of one open of an encrypted document: it names the
// document, says after a wrong password that it was wrong, and remembers
// whether the user cancelled (an open the user cancelled is no failure).
// UI thread only.
#pragma once
#include <windows.h>

#include <string>

#include "TvPdfViewer/engine/PasswordUI.h"

class PasswordPrompt : public PasswordUI {
public:
    PasswordPrompt() = default;
    PasswordPrompt(HWND owner, std::wstring documentName) : owner(owner), documentName(std::move(documentName)) {}

    // Before each open: the dialog's owner and the name the user knows the
    // document by; the count of questions starts again.
    void Reset(HWND newOwner, const std::wstring& name);

    WCHAR* AskPassword(const WCHAR* fileName, const unsigned char* fileDigest, unsigned char* decryptionKey,
                       bool* saveKey) override;

    bool Cancelled() const { return cancelled; }

private:
    HWND owner = nullptr;
    std::wstring documentName;
    int asked = 0;
    bool cancelled = false;
};

// The viewer's dialogs driven as a user would: the password prompt of
// encrypted documents (made by qpdf in the engine fixtures' set-up), and the
// find dialog.
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "DialogDriver.h"
#include "TvPdfViewer/frame/PdfViewer.h"
#include "TvPdfViewer/dialogs/ViewerDialogs.h"
#include "TvPdfViewer/frame/ViewerResources.h"
#include "base/FileUtil.h"
#include "winkit/WinUtil.h"
#include "ViewerHost.h"
#include "support/TestSupport.h"

namespace {

// A file of the engine fixtures' folder (--fixtures=); the test fails when
// it is missing.
std::string Fixture(const wchar_t* name) {
    // Without the option the result is empty, the same as for a file that can't be read, and the
    // caller asserts that it is not.
    std::wstring dir = testsupport::CommandLineOption(L"fixtures");
    if (dir.empty())
        return std::string();
    size_t size = 0;
    char* data = ReadWholeFile((testsupport::HostPathToWindows(dir) + L"\\" + name).c_str(), &size);
    // The length is passed on explicitly because a PDF may contain zero bytes, at which a plain C
    // string would end. The buffer belongs to this function and is freed after the copy.
    std::string bytes = data ? std::string(data, size) : std::string();
    free(data);
    return bytes;
}

std::wstring Caption(HWND hwnd) {
    // Starts out zeroed, so a window without a caption gives an empty string; longer captions are
    // cut at 127 characters.
    wchar_t text[128] = {};
    GetWindowTextW(hwnd, text, 128);
    return text;
}

// The dialog's centre lies on its owner's (the host window) centre.
void ExpectCentredOver(HWND dialog, HWND owner) {
    RectI d = WindowRect(dialog), o = WindowRect(owner);
    // Whole pixels can put the centres one apart: a dialog 101 wide over an owner 400 wide starts
    // at 149, and 149 + 50 is 199, not 200.
    EXPECT_NEAR(d.x + d.dx / 2, o.x + o.dx / 2, 1);
    EXPECT_NEAR(d.y + d.dy / 2, o.y + o.dy / 2, 1);
}

// The static control that labels the edit box (the one without an id).
std::wstring EditLabel(HWND dialog) {
    // Walks the dialog's direct children and returns the first match, so a second static control
    // without an id would go unnoticed.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t cls[16] = {};
        GetClassNameW(child, cls, 16);
        int id = GetDlgCtrlID(child);
        // An id of -1 can come back as a full -1 or as its 16-bit form 0xFFFF, so both count as
        // "no id".
        if (lstrcmpiW(cls, L"Static") == 0 && (id == -1 || id == 0xFFFF)) {
            wchar_t text[64] = {};
            GetWindowTextW(child, text, 64);
            return text;
        }
    }
    // No expected label reads like this, so a missing control shows up as a failed comparison with
    // a telling text.
    return L"(none)";
}

// answers may hold more entries than prompts allows. The surplus must stay unused, which is how a
// case proves that the viewer stopped asking.
struct PasswordCase {
    const char* name;
    const wchar_t* file;
    std::vector<DialogAnswer> answers;
    bool opens;
    int prompts;
};

// Fixes the edit box's id, so that a case states only the text and, where it matters, how the
// dialog is confirmed.
DialogAnswer Typed(const wchar_t* text, DialogAnswer::Kind kind = DialogAnswer::ClickOk) {
    return {kind, text, IDC_PASSWORD_EDIT};
}

}  // namespace

TEST_F(ViewerTest, EncryptedDocumentsAskForTheirPasswordThroughTheDialog) {
    // r2-ascii.pdf: RC4, 40-bit key, password "secret"; r6-utf8.pdf: AES-256,
    // password "密码".
    const DialogAnswer cancel = {DialogAnswer::Cancel};
    // Two kinds of case end in a right password that must never be asked for: after three wrong
    // ones the viewer gives up, and after a cancel it does not ask again. The prompt counts 3 and
    // 1 hold it to that.
    const PasswordCase cases[] = {
        {"RC4, right at once", L"r2-ascii.pdf", {Typed(L"secret")}, true, 1},
        {"RC4, right on the second round", L"r2-ascii.pdf", {Typed(L"wrong"), Typed(L"secret")}, true, 2},
        {"RC4, Enter confirms", L"r2-ascii.pdf", {Typed(L"secret", DialogAnswer::PressEnter)}, true, 1},
        {"RC4, wrong three times", L"r2-ascii.pdf", {Typed(L"a"), Typed(L"b"), Typed(L"c"), Typed(L"secret")},
         false, 3},
        {"RC4, cancelled", L"r2-ascii.pdf", {cancel, Typed(L"secret")}, false, 1},
        {"RC4, cancelled after a wrong one", L"r2-ascii.pdf", {Typed(L"wrong"), cancel}, false, 2},
        {"AES-256, right at once", L"r6-utf8.pdf", {Typed(L"\u5bc6\u7801")}, true, 1},
        {"AES-256, right on the second round", L"r6-utf8.pdf", {Typed(L"secret"), Typed(L"\u5bc6\u7801")}, true, 2},
        {"AES-256, wrong three times", L"r6-utf8.pdf", {Typed(L"1"), Typed(L"2"), Typed(L"3")}, false, 3},
        {"AES-256, cancelled", L"r6-utf8.pdf", {cancel}, false, 1},
    };
    for (const PasswordCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string pdf = Fixture(c.file);
        ASSERT_FALSE(pdf.empty()) << "fixture missing (run with --fixtures=): " << c.name;
        // Each case gets a viewer of its own, so the document or load error of the last case can't
        // decide the checks on this one.
        ReleaseViewerResources();
        free(windows);
        windows = CreateViewer(host, GetModuleHandleW(nullptr));
        ASSERT_TRUE(windows);
        SendMessageW(host, WM_SIZE, SIZE_RESTORED, 0);

        // A local copy lets the callback capture just the window handle instead of the whole
        // fixture.
        HWND owner = host;
        // The driver must be in place before Load, which does not return while a prompt is open.
        DialogDriver driver(c.answers, [owner](HWND dialog) {
            EXPECT_EQ(Caption(dialog), L"输入密码");
            // A document opened from memory has no name to show.
            EXPECT_EQ(DialogItemText(dialog, IDC_PASSWORD_PROMPT), L"输入文档的密码");
            EXPECT_EQ(EditLabel(dialog), L"密码(&P):");
            EXPECT_EQ(DialogItemText(dialog, IDOK), L"确定");
            EXPECT_EQ(DialogItemText(dialog, IDCANCEL), L"取消");
            HWND edit = GetDlgItem(dialog, IDC_PASSWORD_EDIT);
            // The typed password must not be readable on screen.
            EXPECT_TRUE(GetWindowLongPtrW(edit, GWL_STYLE) & ES_PASSWORD);
            EXPECT_EQ(DialogItemText(dialog, IDC_PASSWORD_EDIT), L"");
            EXPECT_EQ(GetFocus(), edit);
            // The owner is the host's window, not the viewer's frame inside it, and the dialog is
            // centred over that same window.
            EXPECT_EQ(GetWindow(dialog, GW_OWNER), owner);
            ExpectCentredOver(dialog, owner);
        });
        bool opened = Load(pdf);
        EXPECT_EQ(opened, c.opens);
        // Counting the prompts tells a document that was given up after three rounds from one
        // refused at the first.
        EXPECT_EQ(driver.DialogsSeen(), c.prompts);
        if (opened) {
            // Opening alone does not show that the content was decrypted, so the page is also
            // waited for until it is rendered.
            EXPECT_EQ(gWindow->dm->PageCount(), 1);
            EXPECT_TRUE(WaitUntilRendered());
        } else {
            // The viewer shows its load error.
            EXPECT_TRUE(gWindow->docOpened && !gWindow->dm);
        }
    }
}

// Follows the ownership of searchTerm: the caller's text goes in, and on OK a new string comes out
// that the caller must free.
TEST_F(ViewerTest, TheFindDialogStartsWithTheGivenTextAndReturnsWhatWasTyped) {
    ASSERT_TRUE(Load(BarPagesPdf(2)));
    HWND owner = host;
    // An array on the stack, so the dialog must neither free it nor write the result into it.
    WCHAR initial[] = L"bar";
    FindDialogData data;
    data.searchTerm = initial;
    {
        DialogDriver driver({{DialogAnswer::PressEnter, L"\u67e5\u627e\u6587\u5b57", IDC_FIND_EDIT}},
                            [owner](HWND dialog) {
                                EXPECT_EQ(Caption(dialog), L"查找");
                                EXPECT_EQ(EditLabel(dialog), L"查找(&F):");
                                EXPECT_EQ(DialogItemText(dialog, IDC_FIND_HINT), L"提示：按F3键再次查找");
                                EXPECT_EQ(DialogItemText(dialog, IDOK), L"查找");
                                EXPECT_EQ(DialogItemText(dialog, IDCANCEL), L"取消");
                                HWND edit = GetDlgItem(dialog, IDC_FIND_EDIT);
                                EXPECT_EQ(DialogItemText(dialog, IDC_FIND_EDIT), L"bar");
                                EXPECT_EQ(GetFocus(), edit);
                                ExpectCentredOver(dialog, owner);
                            });
        // The dialog runs inside this call; by the time it returns, the driver has checked the
        // controls and pressed Enter.
        ASSERT_EQ(ShowFindDialog(gWindow->hwndFrame, &data), IDOK);
    }
    // Has to be an assertion, because the free below would otherwise be given the stack array.
    ASSERT_NE(data.searchTerm, initial);
    EXPECT_STREQ(data.searchTerm, L"\u67e5\u627e\u6587\u5b57");
    // The text handed in is untouched, so the result was not written over it.
    EXPECT_STREQ(initial, L"bar");
    free(data.searchTerm);

    // Cancel leaves the record as it was.
    data.searchTerm = initial;
    {
        DialogDriver driver(std::vector<DialogAnswer>{DialogAnswer(DialogAnswer::Cancel)});
        EXPECT_EQ(ShowFindDialog(gWindow->hwndFrame, &data), IDCANCEL);
    }
    // Compares pointers and not texts: after Cancel there is no new string, and so nothing to
    // free.
    EXPECT_EQ(data.searchTerm, initial);
}

TEST_F(ViewerTest, ThePasswordPromptNamesTheFileAndReturnsNothingWhenCancelled) {
    // Filled while the dialog is open and compared afterwards, when its controls no longer exist.
    std::wstring prompt;
    {
        DialogDriver driver({{DialogAnswer::ClickOk, L"p\u00e4ss w0rd", IDC_PASSWORD_EDIT}},
                            [&prompt](HWND dialog) { prompt = DialogItemText(dialog, IDC_PASSWORD_PROMPT); });
        // The result is a string the caller frees. A space and a letter outside ASCII show that
        // the text comes back unchanged.
        WCHAR* password = ShowPasswordDialog(gWindow->hwndFrame, L"report.pdf");
        ASSERT_TRUE(password);
        EXPECT_STREQ(password, L"p\u00e4ss w0rd");
        free(password);
    }
    EXPECT_EQ(prompt, L"输入 report.pdf 的密码");
    {
        DialogDriver driver(std::vector<DialogAnswer>{DialogAnswer(DialogAnswer::Cancel)});
        EXPECT_EQ(ShowPasswordDialog(gWindow->hwndFrame, L"report.pdf"), nullptr);
        // Shows that the null came from a dialog that was really shown and cancelled, not from one
        // that failed to open.
        EXPECT_EQ(driver.DialogsSeen(), 1);
    }
}

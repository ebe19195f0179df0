// The text view's find and copy as the frame carries them out: the keys the
// reader's message loop offers the frame, and the clipboard another program
// reads afterwards.
#include <windows.h>
#include <dlgs.h>
#include <richedit.h>

#include <string>

#include "app/FakeDocuments.h"
#include "app/FrameFixture.h"
#include "app/ResourceIds.h"
#include "support/TestSupport.h"

namespace {

class TextCommandsTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        frame_->SetDocumentProvider(&documents_);
    }

    void OpenText(const std::wstring& text) {
        documents_.kind = 0x0001;
        documents_.textFormat = 1;
        documents_.bytes.assign(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
        frame_->SetDocPath(L"C:\\docs\\文本.txt");
        frame_->OpenDocument();
        ASSERT_TRUE(frame_->TextView());
    }

    HWND Text() const { return frame_->TextView()->Hwnd(); }

    CHARRANGE Selection() const {
        CHARRANGE range = {};
        SendMessageW(Text(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
        return range;
    }

    void Select(LONG from, LONG to) const {
        CHARRANGE range = {from, to};
        SendMessageW(Text(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    }

    // A key pressed on the focused window, with Shift held or not, offered to
    // the frame's filter as the reader's message loop does; dispatched when
    // the filter leaves it.
    void PressKey(WPARAM key, bool shift) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(keys);
        MSG msg = {GetFocus(), WM_KEYDOWN, key, 1, 0, {0, 0}};
        if (!frame_->PreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        keys[VK_SHIFT] = 0;
        SetKeyboardState(keys);
    }

    FakeDocuments documents_;
};

// F3 and Shift+F3 find the next and the previous match while the find
// dialog has the focus, and the focus stays in the dialog.
TEST_F(TextCommandsTest, FindAgainKeysWorkFromTheFindDialog) {
    OpenText(L"one two three two four two");  // "two" at 4, 14 and 23
    Command(ID_EDIT_FIND);
    HWND dialog = frame_->TextView()->FindDialogWindow();
    ASSERT_NE(dialog, nullptr);
    HWND edit = GetDlgItem(dialog, edt1);
    SetWindowTextW(edit, L"two");
    Select(0, 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    ASSERT_EQ(Selection().cpMin, 4);
    SetFocus(edit);
    ASSERT_EQ(GetFocus(), edit);

    struct Step {
        bool shift;
        LONG start;  // of the selected match
    } const steps[] = {{false, 14}, {false, 23}, {true, 14}, {true, 4}, {false, 14}};
    for (const Step& step : steps) {
        PressKey(VK_F3, step.shift);
        EXPECT_EQ(Selection().cpMin, step.start) << (step.shift ? "Shift+F3" : "F3");
        EXPECT_EQ(Selection().cpMax, step.start + 3);
    }
    EXPECT_EQ(GetFocus(), edit) << "the keys leave the focus in the dialog";
    // Other frame keys typed into the dialog stay its own.
    PressKey(VK_RIGHT, false);
    EXPECT_EQ(Selection().cpMin, 14);

    // From the text itself, the same keys.
    SetFocus(Text());
    PressKey(VK_F3, true);
    EXPECT_EQ(Selection().cpMin, 4);
    PressKey(VK_F3, false);
    EXPECT_EQ(Selection().cpMin, 14);
}

std::wstring ClipboardUnicodeText(SIZE_T* blockSize) {
    std::wstring text;
    *blockSize = 0;
    if (!OpenClipboard(nullptr))
        return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        *blockSize = GlobalSize(data);
        if (auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text.assign(chars, *blockSize / sizeof(wchar_t));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

std::string ClipboardAnsiText() {
    std::string text;
    if (!OpenClipboard(nullptr))
        return text;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (auto* chars = static_cast<const char*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

// Copy puts exactly the selected text on the clipboard, lines ended by
// "\r\n", with one terminating zero and nothing after it.
TEST_F(TextCommandsTest, CopyPutsExactlyTheSelectionOnTheClipboard) {
    OpenText(L"第一行 first\r\n第二行 second\r\nthird");
    struct Case {
        const char* what;
        LONG from, to;
        const wchar_t* copied;
    } const cases[] = {
        {"inside a line", 4, 9, L"first"},
        {"across a line end", 4, 13, L"first\r\n第二行"},
        {"up to a line end", 0, 10, L"第一行 first\r\n"},
        {"everything", 0, -1, L"第一行 first\r\n第二行 second\r\nthird"},
    };
    for (const Case& c : cases) {
        Select(c.from, c.to);
        Command(ID_EDIT_COPY);
        SIZE_T blockSize = 0;
        std::wstring block = ClipboardUnicodeText(&blockSize);
        std::wstring expected = std::wstring(c.copied) + L'\0';
        EXPECT_EQ(block, expected) << c.what << ": the whole block as another program reads it";
        EXPECT_EQ(blockSize, expected.size() * sizeof(wchar_t)) << c.what;
    }
    Select(4, 9);
    Command(ID_EDIT_COPY);
    EXPECT_EQ(ClipboardAnsiText(), "first");
}

// A long text is whole for the commands right after the open, before the
// rest of it was due: a find issued at once reaches its last line, and select
// all with copy takes everything.
TEST_F(TextCommandsTest, LongTextIsWholeForFindAndCopyRightAfterTheOpen) {
    std::wstring text;
    for (int i = 1; i <= 5000; ++i)
        text += L"第 " + std::to_wstring(i) + L" 行\r\n";
    text += L"最后一行 omega";
    OpenText(text);
    ASSERT_TRUE(frame_->TextView()->TextPending()) << "the text went in at once";
    frame_->TextView()->SetSearch(L"omega", true, false, true);
    Command(ID_FIND_NEXT);
    LONG end = static_cast<LONG>(text.size() - 5000);  // one position per "\r\n"
    EXPECT_EQ(Selection().cpMin, end - 5);
    EXPECT_EQ(Selection().cpMax, end);

    Command(ID_EDIT_SELECT_ALL);
    Command(ID_EDIT_COPY);
    SIZE_T blockSize = 0;
    EXPECT_EQ(ClipboardUnicodeText(&blockSize), text + L'\0');
}

}  // namespace

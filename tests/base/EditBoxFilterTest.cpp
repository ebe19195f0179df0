#include <string>

#include <gtest/gtest.h>

#include "base/StrUtil.h"
#include "winkit/WinUtil.h"
#include "ViewerTestUtil.h"
#include "support/TestSupport.h"

namespace {

constexpr WPARAM MARKER_KEY = VK_F24;

// A single-line edit box in a top-level window, subclassed the way the
// viewer's page box and find box are: every message passes the filter first
// and then always reaches the edit control itself.
class FilteredEditBox {
public:
    FilteredEditBox() {
        frame = CreateWindowExW(0, L"STATIC", L"frame", WS_POPUP | WS_VISIBLE, 100, 100, 300, 80, nullptr, nullptr,
                                nullptr, nullptr);
        other = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10, 45, 200, 24, frame,
                                nullptr, nullptr, nullptr);
        edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, 10, 280, 24,
                               frame, nullptr, nullptr, nullptr);
        WNDPROC editProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc)));
        SetWindowLongPtrW(edit, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(editProc));
        SetForegroundWindow(frame);
        EXPECT_TRUE(testsupport::PumpUntil([this] { return GetForegroundWindow() == frame; }));
    }
    ~FilteredEditBox() { DestroyWindow(frame); }

    // Text and caret set while another control has the focus.
    void Prepare(const WCHAR* text, int caret) {
        SetFocus(other);
        EXPECT_TRUE(testsupport::PumpPostedMessages());
        SetTextAndCaret(text, caret);
    }
    void SetTextAndCaret(const WCHAR* text, int caret) {
        SetWindowTextW(edit, text);
        SendMessageW(edit, EM_SETSEL, caret, caret);
    }
    std::wstring Text() const {
        AutoFree<WCHAR> text(WindowText(edit));
        return text ? text.get() : L"";
    }
    DWORD Selection(DWORD* end) const {
        DWORD start = 0;
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(end));
        return start;
    }

    HWND frame, other, edit;
    // Key-ups of the marker key the box has received.
    static int markerKeyUps;

private:
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        WNDPROC editProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (msg == WM_KEYUP && wp == MARKER_KEY)
            markerKeyUps++;
        EditBoxFilter(hwnd, msg, wp);
        return CallWindowProcW(editProc, hwnd, msg, wp, lp);
    }
};

// One box for all the tests: under Wine, taking a shown window down costs
// seconds.
class EditBoxFilterTest : public testing::Test {
protected:
    static void SetUpTestSuite() { box = new FilteredEditBox(); }
    static void TearDownTestSuite() {
        delete box;
        box = nullptr;
    }
    static FilteredEditBox* box;
};

FilteredEditBox* EditBoxFilterTest::box = nullptr;
int FilteredEditBox::markerKeyUps = 0;

void Key(WORD vk, bool up) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof(input));
}

// Ctrl+Backspace through the input queue, then a key no edit control uses:
// its arrival shows the keys before it were handled.
void PressCtrlBackspace() {
    int marked = FilteredEditBox::markerKeyUps;
    Key(VK_CONTROL, false);
    Key(VK_BACK, false);
    Key(VK_BACK, true);
    Key(VK_CONTROL, true);
    Key(MARKER_KEY, false);
    Key(MARKER_KEY, true);
    EXPECT_TRUE(testsupport::PumpUntil([marked] { return FilteredEditBox::markerKeyUps > marked; }));
    // The deletion the key posted, and the character it typed.
    EXPECT_TRUE(testsupport::PumpPostedMessages());
}

struct WordDeletion {
    const WCHAR* text;
    int caret;
    const WCHAR* expected;
    int expectedCaret;
};

const WordDeletion WORD_DELETIONS[] = {
    {L"hello world", 11, L"hello ", 6},
    {L"hello world   ", 14, L"hello ", 6},  // whitespace before the caret goes with the word
    {L"hello world", 8, L"hello rld", 6},   // the caret inside a word
    {L"one", 3, L"", 0},
    {L"one", 0, L"one", 0},                 // nothing before the caret
    {L"\x6253\x5f00 \x6587\x6863", 5, L"\x6253\x5f00 ", 3},
};

TEST_F(EditBoxFilterTest, CtrlBackspaceDeletesTheWordBeforeTheCaret) {
    SetFocus(box->edit);
    ASSERT_TRUE(testsupport::PumpPostedMessages());
    ASSERT_EQ(box->edit, GetFocus());
    ASSERT_EQ(box->frame, GetForegroundWindow()) << "keyboard input needs the box's window in front";
    for (const WordDeletion& c : WORD_DELETIONS) {
        box->SetTextAndCaret(c.text, c.caret);
        PressCtrlBackspace();
        EXPECT_EQ(std::wstring(c.expected), box->Text()) << c.text << " @" << c.caret;
        DWORD end = 0;
        EXPECT_EQ(static_cast<DWORD>(c.expectedCaret), box->Selection(&end)) << c.text;
        EXPECT_EQ(static_cast<DWORD>(c.expectedCaret), end) << c.text;
    }
}

TEST_F(EditBoxFilterTest, TheDelCharacterTypedByCtrlBackspaceIsRemovedToo) {
    // Edit controls that type Ctrl+Backspace as DEL leave it before the caret
    // by the time the deletion runs.
    box->SetTextAndCaret(L"find this \x7f", 11);
    PostMessageW(box->edit, WM_EDITBOX_DELETE_WORD, 0, 0);
    ASSERT_TRUE(testsupport::PumpPostedMessages());
    EXPECT_EQ(L"find ", box->Text()) << "the DEL goes, and then the word before it";
}

TEST_F(EditBoxFilterTest, OnlyCtrlBackspaceWithoutShiftIsTaken) {
    BYTE saved[256], keys[256];
    GetKeyboardState(saved);
    struct Case {
        bool ctrl, shift;
        WPARAM key;
        bool taken;
    } cases[] = {
        {true, false, VK_BACK, true},
        {true, true, VK_BACK, false},
        {false, false, VK_BACK, false},
        {true, false, 'A', false},
    };
    for (const Case& c : cases) {
        memcpy(keys, saved, sizeof(keys));
        keys[VK_CONTROL] = c.ctrl ? 0x80 : 0;
        keys[VK_SHIFT] = c.shift ? 0x80 : 0;
        SetKeyboardState(keys);
        EXPECT_EQ(c.taken, EditBoxFilter(box->edit, WM_KEYDOWN, c.key)) << c.ctrl << c.shift << c.key;
    }
    SetKeyboardState(saved);
    MSG msg;
    EXPECT_TRUE(PeekMessageW(&msg, box->edit, WM_EDITBOX_DELETE_WORD, WM_EDITBOX_DELETE_WORD, PM_REMOVE));
    EXPECT_FALSE(PeekMessageW(&msg, box->edit, WM_EDITBOX_DELETE_WORD, WM_EDITBOX_DELETE_WORD, PM_REMOVE))
        << "one deletion for the one Ctrl+Backspace";
    EXPECT_FALSE(EditBoxFilter(box->edit, WM_CHAR, 'a'));
}

TEST_F(EditBoxFilterTest, KeyboardFocusSelectsAllText) {
    box->Prepare(L"12 / 30", 2);
    SetFocus(box->edit);
    ASSERT_TRUE(testsupport::PumpPostedMessages());
    DWORD end = 0;
    EXPECT_EQ(0u, box->Selection(&end));
    EXPECT_EQ(7u, end);
}

TEST_F(EditBoxFilterTest, AClickThatGivesFocusSelectsAllButALaterClickPlacesTheCaret) {
    box->Prepare(L"search words", 0);
    LPARAM inside = MAKELPARAM(40, 10);
    SendMessageW(box->edit, WM_LBUTTONDOWN, MK_LBUTTON, inside);
    SendMessageW(box->edit, WM_LBUTTONUP, 0, inside);
    ASSERT_TRUE(testsupport::PumpPostedMessages());
    ASSERT_EQ(box->edit, GetFocus());
    DWORD end = 0;
    EXPECT_EQ(0u, box->Selection(&end));
    EXPECT_EQ(12u, end);

    SendMessageW(box->edit, WM_LBUTTONDOWN, MK_LBUTTON, inside);
    SendMessageW(box->edit, WM_LBUTTONUP, 0, inside);
    ASSERT_TRUE(testsupport::PumpPostedMessages());
    DWORD start = box->Selection(&end);
    EXPECT_EQ(start, end) << "the focused box keeps the caret where the click put it";
}

}  // namespace

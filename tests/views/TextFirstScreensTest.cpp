// A long text goes into the text view in two steps, its first screens before
// the first paint and the rest after it: where the first part ends, and that
// the control ends up with the same text, selection and scroll position as
// when the text goes in at once, whether the paint or a message that needs
// the whole text puts the rest in.
#include <gtest/gtest.h>
#include <richedit.h>

#include <memory>
#include <string>

#include "ViewHost.h"
#include "support/MessagePump.h"
#include "views/RichEditText.h"
#include "views/TextFirstScreens.h"
#include "views/TextView.h"
#include "winkit/PrivateHeap.h"

namespace {

std::wstring Lines(int count, const wchar_t* end) {
    std::wstring text;
    for (int i = 1; i <= count; ++i)
        text += L"第 " + std::to_wstring(i) + L" 行 line" + end;
    return text;
}

// Lines that each would be rich text, wherever the text is cut.
std::wstring RichLooking(int count) {
    std::wstring text;
    for (int i = 0; i < count; ++i)
        text += L"{\\rtf1 {\\b bold} words}\r\n";
    return text;
}

TEST(FirstScreensLengthTest, EndsAfterALineEndAndNeverInsideAPair) {
    struct Case {
        const wchar_t* text;
        size_t lines, maxUnits, expected;
    } cases[] = {
        {L"a\r\nb\r\nc\r\nd", 2, 100, 6},   // after the second "\r\n"
        {L"a\nb\nc", 2, 100, 4},            // "\n" alone
        {L"a\rb\rc", 2, 100, 4},            // "\r" alone
        {L"ab\r\ncd\r\nef", 5, 7, 4},      // the units end first: back to the last line end
        {L"abc\r\ndef", 5, 4, 3},           // no line end within them, and "\r\n" stays whole
        {L"abc\xD83D\xDE00z", 5, 4, 3},     // nor is a surrogate pair cut
        {L"abcdefgh", 5, 4, 4},             // a text without line ends is cut at the units
        {L"a\r\nb", 5, 100, 4},             // a short text whole
        {L"", 5, 100, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(views::FirstScreensLength(c.text, c.lines, c.maxUnits), c.expected) << c.text;
}

class TextInTwoStepsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(winkit::CreatePrivateHeap());
        host_ = std::make_unique<viewtest::HostWindow>(500, 300);
        view_ = std::make_unique<CTextView>();
        ASSERT_NE(view_->Create(host_->Hwnd()), nullptr);
        host_->ResizeClient(500, 300);
    }
    void TearDown() override {
        view_.reset();
        host_.reset();
    }

    HWND View() const { return view_->Hwnd(); }

    // The control's text, as it counts positions ('\r' per paragraph end).
    std::wstring ControlText() const {
        GETTEXTLENGTHEX length = {GTL_NUMCHARS | GTL_PRECISE, 1200};
        LRESULT units = SendMessageW(View(), EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0);
        return views::RichEditText(View(), static_cast<size_t>(units), GT_DEFAULT);
    }
    // The control's text when `text` goes in at once.
    std::wstring TextInOneStep(const std::wstring& text) {
        view_->SetUtf16Text(reinterpret_cast<const BYTE*>(text.data()), text.size() * sizeof(wchar_t));
        return ControlText();
    }
    CHARRANGE Selection() const {
        CHARRANGE range = {};
        SendMessageW(View(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
        return range;
    }
    POINT ScrollPosition() const {
        POINT scroll = {};
        SendMessageW(View(), EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll));
        return scroll;
    }

    std::unique_ptr<viewtest::HostWindow> host_;
    std::unique_ptr<CTextView> view_;
};

// Whatever the line ends, the two steps give the control the text one step gives it.
TEST_F(TextInTwoStepsTest, ReadingTheTextPutsTheRestInFirst) {
    std::wstring longLine(3 * views::FIRST_SCREENS_UNITS, L'x');
    longLine[views::FIRST_SCREENS_UNITS - 1] = L'\xD83D';  // a pair across the first part's end
    longLine[views::FIRST_SCREENS_UNITS] = L'\xDE00';
    const std::wstring texts[] = {
        Lines(1000, L"\r\n"), Lines(1000, L"\n"), Lines(1000, L"\r"),
        // The rest starts with what would be rich text: it stays plain text.
        RichLooking(1000),
        longLine, Lines(300, L"\r\n") + std::wstring(1, L'\0') + L"after the zero",
    };
    for (const std::wstring& text : texts) {
        std::wstring expected = TextInOneStep(text);
        view_->SetText(text);
        ASSERT_TRUE(view_->TextPending()) << "the text went in at once";
        EXPECT_EQ(ControlText(), expected) << text.substr(0, 20);
        EXPECT_FALSE(view_->TextPending());
    }
}

// The first paint puts the rest in by itself; the caret and the view stay at the top.
TEST_F(TextInTwoStepsTest, FirstPaintIsFollowedByTheRest) {
    std::wstring text = Lines(5000, L"\r\n") + L"the last line";
    view_->SetText(text);
    ASSERT_TRUE(view_->TextPending());
    UpdateWindow(View());
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !view_->TextPending(); }));
    CHARRANGE selection = Selection();
    EXPECT_EQ(selection.cpMin, 0);
    EXPECT_EQ(selection.cpMax, 0);
    EXPECT_EQ(ScrollPosition().y, 0);
    EXPECT_TRUE(GetWindowLongPtrW(View(), GWL_STYLE) & ES_READONLY);
    std::wstring shown = ControlText();
    EXPECT_EQ(shown.size(), text.size() - 5000);  // one position per "\r\n"
    EXPECT_EQ(shown.substr(shown.size() - 13), L"the last line");
}

// Searching, selecting and keys see the whole text even before the rest was due.
TEST_F(TextInTwoStepsTest, SearchAndSelectionBeforeTheRestSeeTheWholeText) {
    std::wstring text = Lines(5000, L"\r\n") + L"omega";
    view_->SetText(text);
    ASSERT_TRUE(view_->TextPending());
    view_->SetSearch(L"omega", true, false, true);
    ASSERT_TRUE(view_->FindNextMatch());
    LONG end = static_cast<LONG>(text.size() - 5000);
    EXPECT_EQ(Selection().cpMin, end - 5);
    EXPECT_EQ(Selection().cpMax, end);

    view_->SetUtf16Text(reinterpret_cast<const BYTE*>(text.data()), text.size() * sizeof(wchar_t));
    view_->SetText(text);
    SendMessageW(View(), EM_SETSEL, 0, -1);  // select all
    std::wstring selected = views::RichEditText(View(), text.size(), GT_SELECTION);
    ASSERT_GE(selected.size(), static_cast<size_t>(end));
    EXPECT_EQ(selected.substr(static_cast<size_t>(end) - 5, 5), L"omega");

    // A page down goes from the top of the whole text: the rest went in
    // first, and left the caret and the view where they were.
    view_->SetText(text);
    SendMessageW(View(), WM_KEYDOWN, VK_NEXT, 0);
    EXPECT_FALSE(view_->TextPending());
    EXPECT_GT(Selection().cpMin, 0);
    EXPECT_LT(Selection().cpMin, end / 10);  // from the top, not from the end
    EXPECT_GT(ScrollPosition().y, 0);
}

}  // namespace

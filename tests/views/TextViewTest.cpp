// The text view in a test window: its text from a document's bytes, word wrap,
// font, and find with its modeless dialog.
#include <gtest/gtest.h>
#include <richedit.h>

#include <memory>
#include <string>
#include <vector>

#include "ViewHost.h"
#include "winkit/PrivateHeap.h"
#include "support/DialogWatcher.h"
#include "support/TestSupport.h"
#include "views/TextView.h"

namespace {

// Controls of the system's find dialog.
constexpr int FIND_WHAT_EDIT = 0x480;
constexpr int WHOLE_WORD_BOX = 0x410;
constexpr int MATCH_CASE_BOX = 0x411;
constexpr int UP_BUTTON = 0x420;
constexpr int DOWN_BUTTON = 0x421;

// Each test gets a new host window and a new view as its child. The helpers read and set the
// control's state through rich edit messages, so the checks do not rest on what the view says
// about itself.
class TextViewTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(winkit::CreatePrivateHeap());
        host_ = std::make_unique<viewtest::HostWindow>(500, 300);
        view_ = new CTextView();
        ASSERT_NE(view_, nullptr);
        ASSERT_NE(view_->Create(host_->Hwnd()), nullptr);
        // The host already has this size. The call is for its FitChild, which stretches the view
        // just created over the client area, so that wrapping and scrolling work with a known
        // width and height.
        host_->ResizeClient(500, 300);
    }
    // The view goes before the host that holds its window. This runs even after a failed SetUp or
    // a test that deleted the view itself; view_ is null then, and delete does nothing.
    void TearDown() override {
        delete view_;
        host_.reset();
    }

    HWND View() const { return view_->Hwnd(); }

    void SetText(const std::string& bytes) {
        view_->SetDocumentText(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
    }
    // Puts the UTF-16 mark FF FE before the raw units, so the text takes the same way in as a
    // document's bytes. The mark stays in the control as position 0, which shifts every position
    // by one: the first letter of the text is at 1.
    void SetText(const std::wstring& text) {
        std::string bytes = "\xFF\xFE";
        bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
        SetText(bytes);
        // The mark is the first character; searches below start after it.
        Select(1, 1);
    }
    // Code page 1200 asks for UTF-16. The buffer has one unit more than the length for the closing
    // zero, and cb counts bytes, not units. With GT_DEFAULT a paragraph end comes back as a single
    // "\r". The result ends at the first zero in the text.
    std::wstring Text() const {
        GETTEXTLENGTHEX length = {GTL_DEFAULT, 1200};
        LRESULT units = SendMessageW(View(), EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0);
        std::wstring text(static_cast<size_t>(units) + 1, L'\0');
        GETTEXTEX get = {};
        get.cb = static_cast<DWORD>(text.size() * sizeof(wchar_t));
        get.flags = GT_DEFAULT;
        get.codepage = 1200;
        SendMessageW(View(), EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get),
                     reinterpret_cast<LPARAM>(&text[0]));
        text.resize(wcslen(text.c_str()));
        return text;
    }
    // Positions are the control's own, with one for each paragraph end. The range 0 to -1 selects
    // the whole text.
    void Select(LONG start, LONG end) const {
        CHARRANGE range = {start, end};
        SendMessageW(View(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    }
    CHARRANGE Selection() const {
        CHARRANGE range = {};
        SendMessageW(View(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
        return range;
    }

    std::unique_ptr<viewtest::HostWindow> host_;
    // Owned by the fixture. A test that deletes the view early has to set this to null, or
    // TearDown would delete it a second time.
    CTextView* view_ = nullptr;
};

::testing::AssertionResult Selected(const CHARRANGE& range, LONG start, LONG end) {
    if (range.cpMin == start && range.cpMax == end)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "selection " << range.cpMin << "-" << range.cpMax << " instead of " << start << "-" << end;
}

TEST_F(TextViewTest, CreatedReadOnlyWithTheIconTitleFontWithoutWrap) {
    EXPECT_TRUE(GetWindowLongPtrW(View(), GWL_STYLE) & ES_READONLY);
    EXPECT_TRUE(GetWindowLongPtrW(View(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_FALSE(view_->WordWrap());
    LOGFONTW iconTitle = {}, used = {};
    SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof(iconTitle), &iconTitle, 0);
    ASSERT_NE(view_->Font(), nullptr);
    GetObjectW(view_->Font(), sizeof(used), &used);
    EXPECT_STREQ(used.lfFaceName, iconTitle.lfFaceName);
    EXPECT_EQ(used.lfHeight, iconTitle.lfHeight);
    // Print margins start at one inch each; no pages yet.
    EXPECT_EQ(view_->Margins().left, 1000);
    EXPECT_EQ(view_->Margins().bottom, 1000);
    EXPECT_TRUE(view_->PageStarts().empty());
    EXPECT_FALSE(view_->HasSearchText());
    // A new view searches downwards, which is also the direction its first find dialog shows.
    EXPECT_TRUE(view_->SearchDown());
}

// The bytes carry no mark, so the view has to find the encoding by itself. Two bytes become one
// Chinese character, and "\r\n" becomes the one "\r" the control keeps. The caret is at the top
// afterwards.
TEST_F(TextViewTest, DocumentBytesBecomeTheWholeText) {
    SetText(std::string("\xd6\xd0\xce\xc4\xa3\xba" "GBK \xb1\xe0\xc2\xeb\r\n\xb5\xda\xb6\xfe\xd0\xd0"));
    EXPECT_EQ(Text(), L"\u4e2d\u6587\uff1aGBK \u7f16\u7801\r\u7b2c\u4e8c\u884c");
    EXPECT_TRUE(Selected(Selection(), 0, 0));

    // Text that looks like rich text stays plain text.
    SetText(std::string("{\\rtf1 {\\b bold} words}"));
    EXPECT_EQ(Text(), L"{\\rtf1 {\\b bold} words}");

    // Stated UTF-16 is taken as it stands.
    const wchar_t utf16[] = L"\u6587\u672c";
    // The size is in bytes: two characters of two bytes each, without the array's closing zero.
    view_->SetUtf16Text(reinterpret_cast<const BYTE*>(utf16), 4);
    EXPECT_EQ(Text(), L"\u6587\u672c");
}

TEST_F(TextViewTest, LongDocumentArrivesWhole) {
    std::string bytes;
    for (int i = 0; i < 20000; ++i)
        bytes += "line of text \xb1\xbe\r\n";  // 15 characters with the paragraph break
    SetText(bytes);
    // The default length counts a paragraph end once, so each line gives 13 ASCII characters, one
    // Chinese character and one break. A lost or doubled piece anywhere would change the total of
    // 300000.
    GETTEXTLENGTHEX length = {GTL_DEFAULT, 1200};
    EXPECT_EQ(SendMessageW(View(), EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0),
              20000 * 15);
    // The control shows the top and offers its scroll bar.
    EXPECT_EQ(SendMessageW(View(), EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    SCROLLBARINFO bar = {};
    bar.cbSize = sizeof(bar);
    ASSERT_TRUE(GetScrollBarInfo(View(), OBJID_VSCROLL, &bar));
    EXPECT_FALSE(bar.rgstate[0] & STATE_SYSTEM_INVISIBLE);
}

// The text is 60 times 15 characters without a line end, so it is one line until it wraps. The
// line count includes wrapped lines; how many there are depends on the system's font, hence the
// loose bound of more than 3.
TEST_F(TextViewTest, WordWrapFollowsTheToggle) {
    std::wstring line;
    for (int i = 0; i < 60; ++i)
        line += L"wrapping words ";
    SetText(line);
    EXPECT_EQ(SendMessageW(View(), EM_GETLINECOUNT, 0, 0), 1);
    view_->ToggleWordWrap();
    EXPECT_TRUE(view_->WordWrap());
    EXPECT_GT(SendMessageW(View(), EM_GETLINECOUNT, 0, 0), 3);
    view_->ToggleWordWrap();
    EXPECT_FALSE(view_->WordWrap());
    EXPECT_EQ(SendMessageW(View(), EM_GETLINECOUNT, 0, 0), 1);
}

// Callback of the font enumeration; the last parameter carries the vector to fill. Names starting
// with "@" are the vertical variants and are left out. Returning nonzero keeps the enumeration
// going.
int CALLBACK CollectFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM faces) {
    if ((type & TRUETYPE_FONTTYPE) && font->lfFaceName[0] != L'@')
        reinterpret_cast<std::vector<std::wstring>*>(faces)->push_back(font->lfFaceName);
    return 1;
}

// A TrueType face of this system other than `notThis`.
std::wstring SomeTrueTypeFace(const std::wstring& notThis) {
    // DEFAULT_CHARSET with an empty face name enumerates the faces of all character sets, so a
    // face may be listed more than once. The result is empty if there is no other face, which the
    // caller has to check.
    std::vector<std::wstring> faces;
    HDC dc = GetDC(nullptr);
    LOGFONTW all = {};
    all.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExW(dc, &all, CollectFace, reinterpret_cast<LPARAM>(&faces), 0);
    ReleaseDC(nullptr, dc);
    for (const std::wstring& face : faces) {
        if (face != notThis)
            return face;
    }
    return std::wstring();
}

TEST_F(TextViewTest, ChosenFontReplacesTheFontOfTheWholeText) {
    SetText(std::wstring(L"Some text in a font"));
    LOGFONTW current = {};
    GetObjectW(view_->Font(), sizeof(current), &current);
    // A face other than the current one, so that finding it in the control's format below proves
    // the change.
    std::wstring face = SomeTrueTypeFace(current.lfFaceName);
    ASSERT_FALSE(face.empty());
    LOGFONTW font = {};
    // A negative height is the height of the characters themselves, a positive one that of the
    // whole cell.
    font.lfHeight = -24;
    font.lfWeight = FW_BOLD;
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(font.lfFaceName, face.c_str(), LF_FACESIZE);
    HFONT before = view_->Font();
    ASSERT_TRUE(view_->ApplyFont(font));
    EXPECT_NE(view_->Font(), before);
    // SCF_SELECTION asks for the format of the selection, so the whole text is selected first.
    Select(0, -1);
    CHARFORMAT2W format = {};
    format.cbSize = sizeof(format);
    SendMessageW(View(), EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    EXPECT_EQ(std::wstring(format.szFaceName), face);
    EXPECT_TRUE(format.dwEffects & CFE_BOLD);

    // The font dialog starts from the current font; confirming it applies its choice.
    HFONT chosenFrom = view_->Font();
    std::wstring shown;
    // The watcher has to exist before ChooseTextFont, since the font dialog is modal and that call
    // returns only once the dialog is closed. IDOK is posted, not sent, so this callback ends
    // before the dialog handles it.
    testsupport::DialogWatcher watcher([&](HWND dialog) {
        wchar_t text[LF_FACESIZE] = {};
        GetDlgItemTextW(dialog, 0x470, text, LF_FACESIZE);  // the face name box
        shown = text;
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    view_->ChooseTextFont();
    EXPECT_EQ(watcher.SeenDialogs().size(), 1u);
    EXPECT_EQ(shown, face);
    EXPECT_NE(view_->Font(), chosenFrom);
    LOGFONTW used = {};
    GetObjectW(view_->Font(), sizeof(used), &used);
    EXPECT_EQ(std::wstring(used.lfFaceName), face);
}

TEST_F(TextViewTest, FindNextStepsThroughMatchesWithTheOptionsAndNeverWraps) {
    // Positions count the byte-order mark at 0: "Alpha" is 1-6, "beta" 7-11,
    // "alphabet" 12-20, "Beta" 21-25, "alpha" 26-31, "BETA" 33-37.
    SetText(std::wstring(L"Alpha beta alphabet Beta alpha, BETA gamma"));
    struct Case {
        const char* name;
        const wchar_t* what;
        bool matchCase, wholeWord, down;
        LONG selectFrom, selectTo;
        // -1 means that no match is expected; the selection must then stay as the case set it.
        LONG foundFrom, foundTo;
    } cases[] = {
        {"down, case ignored", L"alpha", false, false, true, 1, 1, 1, 6},
        {"down from the selection's end", L"alpha", false, false, true, 1, 6, 12, 17},
        {"match case", L"alpha", true, false, true, 1, 1, 12, 17},
        {"whole word", L"alpha", true, true, true, 1, 1, 26, 31},
        {"whole word, case ignored", L"beta", false, true, true, 8, 8, 21, 25},
        {"up from the selection's start", L"beta", false, false, false, 33, 37, 21, 25},
        {"up with match case", L"Beta", true, false, false, 40, 40, 21, 25},
        {"up, whole word", L"alpha", false, true, false, 26, 31, 1, 6},
        {"down past the last match: no wrap-around", L"alpha", false, false, true, 27, 27, -1, -1},
        {"up from the start finds nothing", L"alpha", false, false, false, 0, 0, -1, -1},
        {"not in the text", L"delta", false, false, true, 1, 1, -1, -1},
    };
    // A search starts at the selection's end going down and at its start going up. With 1-6
    // selected, "alpha" is looked for from 6 on and found at 12-17, inside "alphabet". As a whole
    // word it cannot match there, because "bet" follows, and the search goes on to 26-31.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view_->SetSearch(c.what, c.matchCase, c.wholeWord, c.down);
        Select(c.selectFrom, c.selectTo);
        bool found = view_->FindNextMatch();
        EXPECT_EQ(found, c.foundFrom >= 0);
        if (c.foundFrom >= 0)
            EXPECT_TRUE(Selected(Selection(), c.foundFrom, c.foundTo));
        else
            EXPECT_TRUE(Selected(Selection(), c.selectFrom, c.selectTo));
    }

    // Repeated find-next walks the matches in order and stops at the last one.
    view_->SetSearch(L"beta", false, false, true);
    Select(1, 1);
    // Each match becomes the selection, so the next search starts behind it: 7-11, then 21-25,
    // then 33-37. The fourth search fails and leaves the last match selected.
    const LONG starts[] = {7, 21, 33};
    for (LONG start : starts) {
        ASSERT_TRUE(view_->FindNextMatch());
        EXPECT_TRUE(Selected(Selection(), start, start + 4));
    }
    EXPECT_FALSE(view_->FindNextMatch());
    EXPECT_TRUE(Selected(Selection(), 33, 37));
}

TEST_F(TextViewTest, FindNextWithoutASearchOpensTheDialogOnce) {
    SetText(std::wstring(L"one two three two"));
    // No search text is set yet, so the command opens the dialog instead of searching, and the
    // caret stays at 1.
    view_->FindNextCommand();
    HWND dialog = view_->FindDialogWindow();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_TRUE(Selected(Selection(), 1, 1));

    // Opening it again brings the same dialog forward.
    view_->ShowFindDialog();
    EXPECT_EQ(view_->FindDialogWindow(), dialog);
    EXPECT_TRUE(GetFocus() == dialog || IsChild(dialog, GetFocus()));
    DestroyWindow(dialog);
}

TEST_F(TextViewTest, FindDialogReportsItsTextAndOptionsAndCloses) {
    SetText(std::wstring(L"Two words, two Two."));
    view_->ShowFindDialog();
    HWND dialog = view_->FindDialogWindow();
    ASSERT_NE(dialog, nullptr);
    // Down is preset; match case and whole word are off.
    EXPECT_EQ(IsDlgButtonChecked(dialog, DOWN_BUTTON), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, MATCH_CASE_BOX), BST_UNCHECKED);

    SetDlgItemTextW(dialog, FIND_WHAT_EDIT, L"Two");
    CheckDlgButton(dialog, MATCH_CASE_BOX, BST_CHECKED);
    // With the mark at 0, "Two" is at 1-4, "two" at 12-15 and "Two" at 16-19. From 2 the first one
    // is already passed and match case skips the second, which leaves 16-19.
    Select(2, 2);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_STREQ(view_->FindWhat(), L"Two");
    EXPECT_TRUE(view_->MatchCase());
    EXPECT_FALSE(view_->WholeWord());
    EXPECT_TRUE(view_->SearchDown());
    EXPECT_TRUE(Selected(Selection(), 16, 19));

    // Enter in the dialog's edit box is the dialog's default button (find next):
    // the view's pre-translation hands such keys to the dialog.
    CheckDlgButton(dialog, DOWN_BUTTON, BST_UNCHECKED);
    // CheckDlgButton changes only the button it names, so the direction takes two calls: one
    // clears Down, the other sets Up.
    CheckDlgButton(dialog, UP_BUTTON, BST_CHECKED);
    HWND edit = GetDlgItem(dialog, FIND_WHAT_EDIT);
    SetFocus(edit);
    MSG enter = {edit, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    EXPECT_TRUE(view_->PreTranslate(&enter));
    EXPECT_FALSE(view_->SearchDown());
    // Upwards from 16, with match case still on, "two" at 12-15 is skipped and the first word is
    // found.
    EXPECT_TRUE(Selected(Selection(), 1, 4));

    // Tab moves the focus inside the dialog; keys of other windows are not its.
    MSG tab = {edit, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    EXPECT_TRUE(view_->PreTranslate(&tab));
    EXPECT_NE(GetFocus(), edit);
    EXPECT_TRUE(IsChild(dialog, GetFocus()));
    // This key belongs to the view's own window, so the pre-translation must leave it alone, with
    // the dialog open and again after it has closed.
    MSG other = {View(), WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    EXPECT_FALSE(view_->PreTranslate(&other));

    // Closing the dialog forgets it; the search text stays for find-next.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !IsWindow(dialog); }));
    EXPECT_EQ(view_->FindDialogWindow(), nullptr);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_FALSE(view_->PreTranslate(&other));
    // The dialog left the direction at up, so the search is set again to go down. As there is a
    // search text now, the command searches at once and opens no dialog.
    view_->SetSearch(L"Two", true, false, true);
    Select(2, 2);
    view_->FindNextCommand();
    EXPECT_EQ(view_->FindDialogWindow(), nullptr);
    EXPECT_TRUE(Selected(Selection(), 16, 19));

    // A new dialog starts from the stored text and options.
    view_->ShowFindDialog();
    dialog = view_->FindDialogWindow();
    ASSERT_NE(dialog, nullptr);
    wchar_t text[32] = {};
    GetDlgItemTextW(dialog, FIND_WHAT_EDIT, text, 32);
    EXPECT_STREQ(text, L"Two");
    EXPECT_EQ(IsDlgButtonChecked(dialog, MATCH_CASE_BOX), BST_CHECKED);
}

TEST_F(TextViewTest, DestroyingTheViewClosesItsFindDialog) {
    view_->ShowFindDialog();
    HWND dialog = view_->FindDialogWindow();
    ASSERT_NE(dialog, nullptr);
    delete view_;
    // Keeps TearDown from deleting the view again.
    view_ = nullptr;
    EXPECT_FALSE(IsWindow(dialog));
}

TEST_F(TextViewTest, SearchTextIsCutToTheBufferAndNotificationsWithoutDialogAreIgnored) {
    std::wstring longText(300, L'x');
    view_->SetSearch(longText.c_str(), false, false, true);
    // The capacity includes the closing zero, so one character less than that remains of the 300.
    EXPECT_EQ(wcslen(view_->FindWhat()), static_cast<size_t>(CTextView::FIND_TEXT_CAPACITY - 1));
    // A stray notification (no dialog behind it) changes nothing.
    SendMessageW(View(), RegisterWindowMessageW(FINDMSGSTRINGW), 0, 0);
    EXPECT_EQ(wcslen(view_->FindWhat()), static_cast<size_t>(CTextView::FIND_TEXT_CAPACITY - 1));
}

}  // namespace

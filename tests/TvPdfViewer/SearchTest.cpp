// Finding text in a live viewer: the find box and F3 in both directions over
// pages with known matches, what is selected and said, wrapping round, no
// match, the find dialog with the toolbar hidden, and stopping a search
// (Escape, the progress window's close box, closing the document or the
// viewer) while its thread runs.
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "DialogDriver.h"
#include "TvPdfViewer/frame/Notifications.h"
#include "TvPdfViewer/frame/PdfViewer.h"
#include "TvPdfViewer/find/Search.h"
#include "TvPdfViewer/select/Selection.h"
#include "TvPdfViewer/model/TextSearch.h"
#include "TvPdfViewer/document/UIWorkQueue.h"
#include "TvPdfViewer/frame/ViewerCommands.h"
#include "TvPdfViewer/frame/ViewerResources.h"
#include "winkit/WinUtil.h"
#include "ViewerHost.h"
#include "TvPdfViewer/engine/PdfBuilder.h"
#include "TvPdfViewer/engine/TestDocuments.h"
#include "support/TestSupport.h"

namespace {

// Text in Helvetica (line 1, line 2) or, with hex strings, Chinese in a CJK
// font that is not embedded (UCS-2 codes).
struct SearchPage {
    const char* line1;
    const char* line2;
};

// Page 2 and page 4 hold "needle" (page 4 twice, upper case first); page 5
// has "split across" broken over its two lines, page 6 "全文搜索" likewise.
const SearchPage PAGES[] = {
    {"(Alpha first page)", "(nothing to find)"},
    {"(Bravo)", "(a needle in the hay)"},
    {"(Charlie)", "(plain words)"},
    {"(Delta)", "(NEEDLE and needle)"},
    {"(Echo the words split)", "(across two lines)"},
    {"<51734E8E 51686587>", "<641C7D22 76848BF4 660E>"},  // 关于全文 / 搜索的说明
    {"(Foxtrot)", "(plain)"},
    {"(Golf last page)", "(the end)"},
};

std::string SearchPdf() {
    PdfBuilder b;
    int font = b.Add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    int cjk = AddCjkFont(b);
    std::string resources = "<< /Font << /F1 " + Ref(font) + " /C1 " + Ref(cjk) + " >> >>";
    std::vector<TestPage> pages;
    for (const SearchPage& p : PAGES) {
        std::string f = p.line1[0] == '<' ? "/C1" : "/F1";
        pages.push_back(TestPage{"BT " + f + " 20 Tf 30 340 Td " + p.line1 + " Tj 0 -30 Td " + p.line2 + " Tj ET",
                                 resources, "/MediaBox [0 0 300 400]"});
    }
    return b.BuildPages(pages);
}

// `count` pages of dense text, none holding the word searched for: a
// search over all of them takes a while.
std::string LongPdf(int count) {
    std::string content = "BT /F1 7 Tf 10 390 Td 8 TL\n";
    for (int line = 0; line < 45; line++)
        content += "(lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor) '\n";
    content += "ET";
    PdfBuilder b;
    int font = b.Add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    TestPage page{content, "<< /Font << /F1 " + Ref(font) + " >> >>", "/MediaBox [0 0 300 400]"};
    return b.BuildPages(std::vector<TestPage>(count, page));
}

void SendCommand(int id) { SendMessageW(gWindow->hwndFrame, WM_COMMAND, id, 0); }

void Type(HWND hwnd, WCHAR ch) { SendMessageW(hwnd, WM_CHAR, ch, 1); }

// Types a new text into the find box as a user does (the box notes that it
// was edited).
void TypeQuery(const std::wstring& text) {
    SetWindowTextW(gWindow->hwndFindBox, L"");
    for (WCHAR ch : text)
        Type(gWindow->hwndFindBox, ch);
}

std::wstring Text(HWND hwnd) {
    WCHAR* text = WindowText(hwnd);
    std::wstring result = text ? text : L"";
    free(text);
    return result;
}

NotificationWnd* FindNotification() {
    return gWindow->notifications ? gWindow->notifications->GetForGroup(NOTIFY_GROUP_FIND) : nullptr;
}

std::wstring FindMessage() {
    NotificationWnd* wnd = FindNotification();
    return wnd ? Text(wnd->hwnd) : L"(none)";
}

bool FindButtonsEnabled() {
    return SendMessageW(gWindow->hwndToolbar, TB_ISBUTTONENABLED, CmdFindNext, 0) &&
           SendMessageW(gWindow->hwndToolbar, TB_ISBUTTONENABLED, CmdFindPrevious, 0);
}

// The search has ended and its end has been shown.
bool SearchDone() { return gWindow && !FindInProgress(gWindow) && !gWindow->findData; }

// The text the shown selection covers, and its first page (0: none).
std::wstring SelectedText() {
    if (!gWindow->showSelection || !gWindow->selectionOnPage || gWindow->selectionOnPage->Count() == 0)
        return L"";
    WCHAR* text = gWindow->dm->GetTextSelection()->SelectedText(L"|");
    std::wstring result = text ? text : L"";
    free(text);
    return result;
}

int SelectedPage() {
    if (!gWindow->showSelection || !gWindow->selectionOnPage || gWindow->selectionOnPage->Count() == 0)
        return 0;
    return gWindow->selectionOnPage->At(0).pageNo;
}

// Every rectangle of the shown selection lies inside the canvas.
bool SelectionInView() {
    if (!gWindow->selectionOnPage || gWindow->selectionOnPage->Count() == 0)
        return false;
    RectI canvas = ClientRect(gWindow->hwndCanvas);
    for (const PageSelection& sel : *gWindow->selectionOnPage) {
        RectI r = ScreenRect(sel, gWindow->dm);
        if (r.IsEmpty() || r.Intersect(canvas) != r)
            return false;
    }
    return true;
}

class SearchTest : public ViewerTest {
protected:
    // Runs a find command and waits for the end of its search.
    void Find(int command) {
        if (command == VK_RETURN)
            Type(gWindow->hwndFindBox, VK_RETURN);
        else
            SendCommand(command);
        ASSERT_TRUE(PumpUntil(SearchDone)) << "the search did not end";
    }
};

}  // namespace

TEST_F(SearchTest, FindNextAndPreviousVisitEveryMatchInOrderAndWrapRound) {
    ASSERT_TRUE(Load(SearchPdf()));
    struct Step {
        const char* what;
        int command;
        int page;
        const wchar_t* selected;
        const wchar_t* message;
        bool highlighted;
    } steps[] = {
        {"Enter from page 1", VK_RETURN, 2, L"needle", L"在第2页找到文本", false},
        {"F3 skips pages without a match; case is ignored", CmdFindNext, 4, L"NEEDLE", L"在第4页找到文本", false},
        {"F3 finds the next match on the same page", CmdFindNext, 4, L"needle", L"在第4页找到文本", false},
        {"F3 after the last match wraps to the start", CmdFindNext, 2, L"needle", L"在第2页找到文本(再一次)", true},
        {"backwards from the first match wraps to the end", CmdFindPrevious, 4, L"needle",
         L"在第4页找到文本(再一次)", true},
        {"backwards on the same page", CmdFindPrevious, 4, L"NEEDLE", L"在第4页找到文本", false},
        {"backwards to the page before", CmdFindPrevious, 2, L"needle", L"在第2页找到文本", false},
    };
    TypeQuery(L"needle");
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        Find(s.command);
        EXPECT_EQ(s.page, SelectedPage());
        EXPECT_EQ(s.selected, SelectedText());
        EXPECT_TRUE(SelectionInView());
        EXPECT_EQ(s.message, FindMessage());
        NotificationWnd* wnd = FindNotification();
        EXPECT_EQ(s.highlighted, wnd && wnd->highlight);
        EXPECT_TRUE(FindButtonsEnabled());
    }
    // The message goes by itself.
    EXPECT_TRUE(PumpUntil([] { return FindNotification() == nullptr; }));
}

TEST_F(SearchTest, MatchesBrokenOverTwoLinesAreSelectedOnBothLines) {
    ASSERT_TRUE(Load(SearchPdf()));
    struct Case {
        const wchar_t* query;
        int page;
        const wchar_t* selected;
    } cases[] = {
        {L"SPLIT ACROSS", 5, L"split|across"},
        {L"全文搜索", 6, L"全文|搜索"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "query of " << wcslen(c.query) << " characters");
        TypeQuery(c.query);
        Find(VK_RETURN);
        EXPECT_EQ(c.page, SelectedPage());
        EXPECT_EQ(c.selected, SelectedText());
        EXPECT_EQ(2u, gWindow->selectionOnPage ? gWindow->selectionOnPage->Count() : 0u);
        EXPECT_TRUE(SelectionInView());
    }
}

TEST_F(SearchTest, TextFoundNowhereSaysSoAndLeavesTheViewWhereItWas) {
    ASSERT_TRUE(Load(SearchPdf()));
    TypeQuery(L"needle");
    Find(VK_RETURN);
    ASSERT_EQ(2, SelectedPage());
    int page = gWindow->dm->CurrentPage();
    PointL scroll = gWindow->dm->ScrollOffset();

    TypeQuery(L"haystack");
    Find(VK_RETURN);
    EXPECT_EQ(L"没有找到匹配项", FindMessage());
    EXPECT_FALSE(FindNotification()->highlight);
    EXPECT_EQ(page, gWindow->dm->CurrentPage());
    EXPECT_EQ(scroll, gWindow->dm->ScrollOffset());
    // The previous match is no longer selected.
    EXPECT_EQ(0, SelectedPage());
    EXPECT_TRUE(FindButtonsEnabled());
}

TEST_F(SearchTest, WithTheToolbarHiddenFindAsksWithTheDialogWhichKeepsTheText) {
    ASSERT_TRUE(Load(SearchPdf()));
    {
        // With the toolbar shown the find box takes the keys.
        SendCommand(CmdFind);
        EXPECT_EQ(gWindow->hwndFindBox, GetFocus());
    }
    HiddenToolbar hidden;
    {
        DialogDriver driver({{DialogAnswer::ClickOk, L"needle", IDC_FIND_EDIT}});
        SendCommand(CmdFind);
        EXPECT_EQ(1, driver.DialogsSeen());
        ASSERT_TRUE(PumpUntil(SearchDone));
    }
    EXPECT_EQ(2, SelectedPage());
    EXPECT_EQ(L"needle", Text(gWindow->hwndFindBox));
    // F3 goes on without asking.
    {
        DialogDriver driver({});
        Find(CmdFindNext);
        EXPECT_EQ(0, driver.DialogsSeen());
        EXPECT_EQ(4, SelectedPage());
    }
    // Asked again, the dialog offers the last text; cancelling changes
    // nothing.
    {
        std::wstring offered;
        DialogDriver driver({DialogAnswer(DialogAnswer::Cancel)},
                            [&](HWND dialog) { offered = DialogItemText(dialog, IDC_FIND_EDIT); });
        SendCommand(CmdFind);
        EXPECT_EQ(L"needle", offered);
        EXPECT_FALSE(FindInProgress(gWindow));
        EXPECT_EQ(4, SelectedPage());
    }
    // F3 with an empty find box asks for the text.
    SetWindowTextW(gWindow->hwndFindBox, L"");
    {
        DialogDriver driver({DialogAnswer(DialogAnswer::Cancel)});
        SendCommand(CmdFindNext);
        EXPECT_EQ(1, driver.DialogsSeen());
    }
}

TEST_F(SearchTest, EscapeAndTheCloseBoxStopARunningSearch) {
    ASSERT_TRUE(Load(LongPdf(400)));
    TextSearch* search = gWindow->dm->GetTextSearch();
    int pages = gWindow->dm->PageCount();

    // Escape right after Enter: the thread stops long before the end.
    TypeQuery(L"absent");
    Type(gWindow->hwndFindBox, VK_RETURN);
    ASSERT_TRUE(FindInProgress(gWindow));
    EXPECT_FALSE(FindButtonsEnabled());
    // F3 does nothing while the buttons are disabled: the same search runs.
    FindThreadData* running = gWindow->findData;
    SendCommand(CmdFindNext);
    EXPECT_EQ(running, gWindow->findData);
    Type(gWindow->hwndFindBox, VK_ESCAPE);
    EXPECT_FALSE(FindInProgress(gWindow));
    EXPECT_LT(search->Extractions(), pages);
    ASSERT_TRUE(PumpUntil(SearchDone));
    // Cancelled: no message, nothing selected, the buttons work again.
    EXPECT_EQ(nullptr, FindNotification());
    EXPECT_EQ(0, SelectedPage());
    EXPECT_TRUE(FindButtonsEnabled());

    // Closing the progress window stops the search too.
    Type(gWindow->hwndFindBox, VK_RETURN);
    NotificationWnd* progress = FindNotification();
    ASSERT_NE(nullptr, progress);
    progress->Close();
    ASSERT_TRUE(PumpUntil(SearchDone));
    EXPECT_LT(search->Extractions(), pages);
    EXPECT_EQ(nullptr, FindNotification());
    EXPECT_EQ(0, SelectedPage());

    // Left alone, the search goes through every page once and says so.
    Find(VK_RETURN);
    EXPECT_EQ(pages, search->Extractions());
    EXPECT_EQ(L"没有找到匹配项", FindMessage());
}

TEST_F(SearchTest, ClosingTheDocumentOrTheViewerDuringASearchNeitherHangsNorCrashes) {
    ASSERT_TRUE(Load(LongPdf(400)));
    TypeQuery(L"absent");
    Type(gWindow->hwndFindBox, VK_RETURN);
    ASSERT_TRUE(FindInProgress(gWindow));
    SendCommand(CmdCloseDocument);
    EXPECT_FALSE(FindInProgress(gWindow));
    EXPECT_EQ(nullptr, gWindow->dm);
    ASSERT_TRUE(PumpUntil(SearchDone));
    EXPECT_EQ(nullptr, FindNotification());

    // Another document is searched as usual.
    ASSERT_TRUE(Load(SearchPdf()));
    TypeQuery(L"needle");
    Find(VK_RETURN);
    EXPECT_EQ(2, SelectedPage());

    // A new document replaces one being searched: the old search's end
    // leaves the new document alone and takes its progress window away.
    ASSERT_TRUE(Load(LongPdf(400)));
    TypeQuery(L"absent");
    Type(gWindow->hwndFindBox, VK_RETURN);
    ASSERT_TRUE(Load(SearchPdf()));
    ASSERT_TRUE(PumpUntil(SearchDone));
    EXPECT_EQ(0, SelectedPage());
    EXPECT_EQ(nullptr, FindNotification());

    // The viewer goes while its search runs; what the search queued for it
    // goes with it.
    ASSERT_TRUE(Load(LongPdf(400)));
    TypeQuery(L"absent");
    Type(gWindow->hwndFindBox, VK_RETURN);
    ASSERT_TRUE(FindInProgress(gWindow));
    DestroyViewer(gWindow);
    EXPECT_EQ(nullptr, gWindow);
    ExecuteQueuedWorkItems();
}

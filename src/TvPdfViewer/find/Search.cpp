#include "TvPdfViewer/find/Search.h"

#include <commctrl.h>

#include <atomic>
#include <cstdlib>
#include <cwctype>
#include <new>

#include "TvPdfViewer/frame/Notifications.h"
#include "TvPdfViewer/select/Selection.h"
#include "TvPdfViewer/model/TextSearch.h"
#include "TvPdfViewer/document/UIWorkQueue.h"
#include "TvPdfViewer/frame/ViewerCommands.h"
#include "TvPdfViewer/dialogs/ViewerDialogs.h"
#include "TvPdfViewer/frame/ViewerSettings.h"
#include "TvPdfViewer/toolbar/ViewerToolbar.h"
#include "TvPdfViewer/frame/WindowInfo.h"
#include "base/StrUtil.h"
#include "winkit/WinUtil.h"

namespace {

constexpr WCHAR PROGRESS_FORMAT[] = L"正在搜索第%d页/共%d页";
constexpr WCHAR FOUND_FORMAT[] = L"在第%s页找到文本";
constexpr WCHAR FOUND_AGAIN_FORMAT[] = L"在第%s页找到文本(再一次)";
constexpr WCHAR NOT_FOUND[] = L"没有找到匹配项";

}  // namespace

// One search: made by StartFind, used by the find thread, then owned by the
// work item that ends the search (and deleted with it).
class FindThreadData : public SearchTracker {
public:
    FindThreadData(WindowInfo* win, int direction, bool textChanged, WCHAR* query)
        : win(win), direction(direction), textChanged(textChanged), query(query), dm(win->dm) {}
    ~FindThreadData() override { free(query); }
    FindThreadData(const FindThreadData&) = delete;
    FindThreadData& operator=(const FindThreadData&) = delete;

    // Find thread: before each page. False stops the search: the viewer
    // aborts it, or the user closed its progress window.
    bool ReportProgress(int current, int total) override;
    bool Canceled() const { return userClosed || (win && win->findCanceled); }

    WindowInfo* win;
    // 1 forwards, 0 backwards.
    int direction;
    // The find box's text was edited since the previous search.
    bool textChanged;
    WCHAR* query;
    // The document searched: the end of the search finds the viewer showing
    // it, or another one (or none) after a close or a load.
    DisplayModel* dm;
    // The progress window (UI thread; compared, never used after it went).
    NotificationWnd* progressWnd = nullptr;
    // Set on the UI thread when the progress window was found closed.
    std::atomic<bool> userClosed{false};
    // The latest page reported, and whether a progress item is queued that
    // will show it: one at a time, so that a fast search does not flood the
    // UI thread's queue.
    std::atomic<int> current{0}, total{0};
    std::atomic<bool> progressQueued{false};
};

namespace {

bool IsCurrentSearch(WindowInfo* win, FindThreadData* ftd) { return win && win->findData == ftd; }

// The progress window shows the page being searched.
class UpdateFindStatusWorkItem : public UIThreadWorkItem {
public:
    UpdateFindStatusWorkItem(WindowInfo* win, FindThreadData* ftd) : UIThreadWorkItem(win), ftd(ftd) {}

    // Runs before the search's end item, which deletes ftd.
    void Execute() override {
        ftd->progressQueued = false;
        if (!IsCurrentSearch(win, ftd) || win->findCanceled)
            return;
        NotificationWnd* wnd = win->notifications ? win->notifications->GetForGroup(NOTIFY_GROUP_FIND) : nullptr;
        if (!wnd || wnd != ftd->progressWnd) {
            // The user closed it: the search stops at the next page.
            ftd->userClosed = true;
            return;
        }
        wnd->UpdateProgress(ftd->current, ftd->total);
    }

private:
    FindThreadData* ftd;
};

// The search is over: show the match or say that there was none.
class FindEndWorkItem : public UIThreadWorkItem {
public:
    FindEndWorkItem(WindowInfo* win, FindThreadData* ftd, bool found, bool textChangedOrCanceled, bool wrapped)
        : UIThreadWorkItem(win), ftd(ftd), found(found), flagA(textChangedOrCanceled), wrapped(wrapped) {}
    ~FindEndWorkItem() override { delete ftd; }

    void Execute() override;

private:
    FindThreadData* ftd;
    bool found;
    // Found: the text was new (the view goes into the history); not found:
    // the search was cancelled.
    bool flagA;
    bool wrapped;
};

void EnableFindButtons(WindowInfo* win, bool enable) {
    if (!win->hwndToolbar)
        return;
    SendMessageW(win->hwndToolbar, TB_ENABLEBUTTON, CmdFindPrevious, MAKELPARAM(enable, 0));
    SendMessageW(win->hwndToolbar, TB_ENABLEBUTTON, CmdFindNext, MAKELPARAM(enable, 0));
}

void FindEndWorkItem::Execute() {
    // A search stopped for a newer one leaves everything to that one (its
    // thread handle was closed when it was stopped).
    if (!IsCurrentSearch(win, ftd))
        return;
    win->findData = nullptr;
    if (win->findThread) {
        CloseHandle(win->findThread);
        win->findThread = nullptr;
    }
    NotificationWnd* wnd = win->notifications ? win->notifications->GetForGroup(NOTIFY_GROUP_FIND) : nullptr;
    // The document may have been closed or replaced meanwhile: the search
    // only takes its progress window away.
    DisplayModel* dm = win->dm;
    if (!dm || dm != ftd->dm) {
        if (wnd && wnd == ftd->progressWnd)
            win->notifications->RemoveNotification(wnd);
        return;
    }
    TextSearch* search = dm->GetTextSearch();
    bool canceled = !found && flagA;
    if (found)
        ShowSearchResult(win, search, flagA);
    else
        ClearSearchResult(win);
    UpdateToolbarState(win);
    if (!wnd)
        return;
    if (found) {
        // The match's own page: in continuous modes the page mostly shown
        // may be the one before it.
        int pageNo = search->result.len > 0 ? search->result.pages[0] : dm->CurrentPage();
        WCHAR* label = dm->Engine()->PageLabel(pageNo);
        WCHAR* text = str::Format(wrapped ? FOUND_AGAIN_FORMAT : FOUND_FORMAT, label ? label : L"");
        if (text)
            wnd->UpdateMessage(text, NOTIFICATION_TIMEOUT_MS, wrapped);
        free(text);
        free(label);
    } else if (!canceled) {
        wnd->UpdateMessage(NOT_FOUND, NOTIFICATION_TIMEOUT_MS, false);
    } else {
        win->notifications->RemoveNotification(wnd);
    }
}

DWORD WINAPI FindThread(void* data) {
    auto* ftd = static_cast<FindThreadData*>(data);
    DisplayModel* dm = ftd->dm;
    TextSearch* search = dm->GetTextSearch();
    bool forward = ftd->direction == 1;
    search->SetForward(forward);

    // The same text again goes on from the last match while its page is in
    // view; otherwise the search starts on the current page.
    TextSearch* result;
    const PageInfo* info = dm->PageInfoFor(search->SearchPage());
    if (!ftd->textChanged && info && info->visibleRatio != 0)
        result = search->SearchAgain(ftd);
    else
        result = search->SearchFrom(dm->CurrentPage(), ftd->query, ftd);

    // Once round the document: from its other end, unless a new text was
    // just searched from there.
    bool wrapped = false;
    if (!result && !ftd->Canceled()) {
        int start = forward ? 1 : dm->PageCount();
        if (!(ftd->textChanged && dm->CurrentPage() == start)) {
            MessageBeep(MB_ICONASTERISK);
            wrapped = true;
            result = search->SearchFrom(start, ftd->query, ftd);
        }
    }

    WindowInfo* win = ftd->win;
    UIThreadWorkItem* item;
    if (!ftd->Canceled() && result)
        item = new (std::nothrow) FindEndWorkItem(win, ftd, true, ftd->textChanged, wrapped);
    else
        item = new (std::nothrow) FindEndWorkItem(win, ftd, false, ftd->Canceled(), false);
    // The item owns ftd from here on; without memory for it the search's
    // data stays, and the viewer finds its thread gone when it next asks.
    QueueWorkItem(item);
    return 0;
}

// The find box's text was edited since the last search; the flag is
// cleared for the next one.
bool TakeFindBoxModified(WindowInfo* win) {
    if (!win->hwndFindBox)
        return false;
    bool modified = SendMessageW(win->hwndFindBox, EM_GETMODIFY, 0, 0) != 0;
    SendMessageW(win->hwndFindBox, EM_SETMODIFY, FALSE, 0);
    return modified;
}

// Takes query over.
void StartFindFor(WindowInfo* win, int direction, WCHAR* query, bool textChanged) {
    if (!query || !*query || !win->dm) {
        free(query);
        return;
    }
    // Text that differs from what the search has (typed without the box
    // noticing, or with another document) is a new text.
    TextSearch* search = win->dm->GetTextSearch();
    const WCHAR* trimmed = query;
    while (*trimmed && iswspace(*trimmed))
        trimmed++;
    if (!search->LastQuery() || !str::Eq(search->LastQuery(), trimmed))
        textChanged = true;

    auto* ftd = new (std::nothrow) FindThreadData(win, direction, textChanged, query);
    if (!ftd) {
        free(query);
        return;
    }
    Notifications* list = ViewerNotifications(win);
    if (list && win->hwndCanvas) {
        auto* wnd = new (std::nothrow) NotificationWnd(win->hwndCanvas, PROGRESS_FORMAT, list);
        if (wnd && wnd->hwnd) {
            list->Add(wnd, NOTIFY_GROUP_FIND);
            ftd->progressWnd = wnd;
        } else {
            delete wnd;
        }
    }
    win->findData = ftd;
    win->findThread = CreateThread(nullptr, 0, FindThread, ftd, 0, nullptr);
    if (!win->findThread) {
        win->findData = nullptr;
        delete ftd;
        RemoveNotifications(win, NOTIFY_GROUP_FIND);
        return;
    }
    EnableFindButtons(win, false);
}

}  // namespace

bool FindThreadData::ReportProgress(int currentPage, int totalPages) {
    if (!win || Canceled())
        return false;
    current = currentPage;
    total = totalPages;
    if (!progressQueued.exchange(true)) {
        UIThreadWorkItem* item = new (std::nothrow) UpdateFindStatusWorkItem(win, this);
        if (item)
            QueueWorkItem(item);
        else
            progressQueued = false;
    }
    return true;
}

WCHAR* FindQuery(WindowInfo* win) {
    if (!win)
        return nullptr;
    if (win->hwndFindBox)
        return WindowText(win->hwndFindBox);
    // The search's own strings belong to the find thread while it runs.
    if (!win->dm || FindInProgress(win))
        return nullptr;
    const WCHAR* last = win->dm->GetTextSearch()->LastQuery();
    return last ? str::Dup(last) : nullptr;
}

bool FindInProgress(WindowInfo* win) { return win && win->findThread; }

void StartFind(WindowInfo* win, int direction) {
    if (!win || !win->dm)
        return;
    AbortFind(win, true);
    bool textChanged = TakeFindBoxModified(win);
    StartFindFor(win, direction, FindQuery(win), textChanged);
}

void AbortFind(WindowInfo* win, bool hideMessage) {
    if (!win)
        return;
    if (win->findThread) {
        win->findCanceled = true;
        // The page being searched stops at once, however long its text takes.
        if (win->dm && win->dm->GetTextSearch())
            win->dm->GetTextSearch()->AbortFetches();
        WaitForSingleObject(win->findThread, INFINITE);
        CloseHandle(win->findThread);
        win->findThread = nullptr;
        win->findCanceled = false;
    }
    if (hideMessage)
        RemoveNotifications(win, NOTIFY_GROUP_FIND);
}

void FindCommand(WindowInfo* win) {
    if (!win || !win->dm)
        return;
    if (gViewerSettings.toolbarVisible && !win->fullScreen && !win->presentation && win->hwndFindBox) {
        // Focused again, the box selects its text anew.
        if (GetFocus() == win->hwndFindBox)
            SendMessageW(win->hwndFindBox, WM_SETFOCUS, 0, 0);
        else
            SetFocus(win->hwndFindBox);
        return;
    }
    FindDialogData data;
    WCHAR* initial = FindQuery(win);
    data.searchTerm = initial;
    // The dialog runs its own message loop: the viewer may be gone after it.
    HWND frame = win->hwndFrame;
    if (ShowFindDialog(frame, &data) == IDOK && gWindow == win && win->dm && data.searchTerm) {
        if (win->hwndFindBox) {
            SetWindowTextW(win->hwndFindBox, data.searchTerm);
            SendMessageW(win->hwndFindBox, EM_SETMODIFY, TRUE, 0);
            UpdateToolbarState(win);
            StartFind(win, 1);
        } else {
            AbortFind(win, true);
            StartFindFor(win, 1, str::Dup(data.searchTerm), true);
        }
    }
    if (data.searchTerm != initial)
        free(data.searchTerm);
    free(initial);
}

namespace {

void FindAgain(WindowInfo* win, int direction, int button) {
    if (!win || !win->dm)
        return;
    WCHAR* query = FindQuery(win);
    bool empty = !query || !*query;
    free(query);
    if (empty) {
        FindCommand(win);
        return;
    }
    // The buttons are disabled while a search runs.
    bool enabled = win->hwndToolbar ? SendMessageW(win->hwndToolbar, TB_ISBUTTONENABLED, button, 0) != 0
                                    : !FindInProgress(win);
    if (enabled)
        StartFind(win, direction);
}

}  // namespace

void FindNextCommand(WindowInfo* win) { FindAgain(win, 1, CmdFindNext); }

void FindPreviousCommand(WindowInfo* win) { FindAgain(win, 0, CmdFindPrevious); }

void ShowSearchResult(WindowInfo* win, TextSearch* result, bool addHistory) {
    DisplayModel* dm = win ? win->dm : nullptr;
    if (!dm || !result || result->result.len <= 0)
        return;
    int pageNo = result->result.pages[0];
    float zoom = dm->ZoomVirtual();
    if (addHistory || !dm->PageShown(pageNo) || zoom == ZoomFitPage || zoom == ZoomFitContent)
        dm->ShowPage(pageNo, 0, addHistory, -1);

    // The shown selection is the viewer's own text selection over the match,
    // so that copying takes its text. That object may not have the page's
    // text yet (it fetches it in the background): meanwhile the match's own
    // rectangles are shown.
    TextSelection* selection = dm->GetTextSelection();
    TextSelectionEnds ends = result->Ends();
    selection->Reset();
    selection->StartAt(ends.anchorPage, ends.anchorGlyph);
    selection->ExtendTo(ends.focusPage, ends.focusGlyph, false);
    UpdateTextSelection(win, false);
    if (selection->Incomplete() || !win->selectionOnPage || win->selectionOnPage->Count() == 0) {
        ClearSelection(win, false);
        win->selectionOnPage = FromTextSelection(*result);
        win->showSelection = win->selectionOnPage != nullptr;
    }

    dm->RevealRects(result->result.len, result->result.pages, result->result.rects);
    win->RepaintAsync(0);
}

void ClearSearchResult(WindowInfo* win) {
    if (!win)
        return;
    ClearSelection(win, true);
    win->RepaintAsync(0);
}

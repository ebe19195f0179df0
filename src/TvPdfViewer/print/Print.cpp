#include "TvPdfViewer/print/Print.h"

#include <windows.h>
#include <process.h>
#include <winspool.h>

#include <atomic>
#include <new>

#include "TvPdfViewer/frame/Notifications.h"
#include "TvPdfViewer/engine/BaseEngine.h"
#include "TvPdfViewer/print/PrintData.h"
#include "TvPdfViewer/print/PrintDialog.h"
#include "TvPdfViewer/document/UIWorkQueue.h"
#include "TvPdfViewer/model/ViewerInvariant.h"
#include "TvPdfViewer/frame/WindowInfo.h"
#include "winkit/Printer.h"

namespace {

constexpr char SOURCE_UNIT[] = "TvPdfViewer/Print";

constexpr WCHAR PROGRESS_FORMAT[] = L"正在打印第 %d 页 共 %d页";
constexpr WCHAR CAPTION_TEXT[] = L"打印问题.";
constexpr WCHAR RESTART_QUESTION[] = L"仍然在打印.中断并重新开始?";
constexpr WCHAR CANNOT_INIT_PRINTER[] = L"不能初始化打印机";
constexpr WCHAR JOB_SPOOLED[] = L"文档已送往打印机";
constexpr WCHAR JOB_CANCELED[] = L"打印已取消";
constexpr WCHAR JOB_FAILED[] = L"打印失败，请检查当前打印机连接是否正确！";
constexpr DWORD MAX_PAGE_RANGES = 10;

// The link of one job between its print thread and the UI. Made and
// deleted on the UI thread; the print thread uses it through PrintProgress.
class PrintThreadData : public PrintProgressSink, public NotificationWndCallback {
public:
    PrintThreadData(WindowInfo* win, PrintData* data) : data(data), win(win) {}
    ~PrintThreadData() override {
        delete data;
        if (thread)
            CloseHandle(thread);
    }
    PrintThreadData(const PrintThreadData&) = delete;
    PrintThreadData& operator=(const PrintThreadData&) = delete;

    bool PrintProgress(int current, int total) override;
    void RemoveNotification(NotificationWnd* wnd) override;

    // The progress window; none once removed. UI thread only.
    NotificationWnd* notification = nullptr;
    // The user closed the progress window: the job stops.
    std::atomic<bool> notificationClosed{false};
    PrintData* data;
    WindowInfo* win;
    // The job's thread (owned); win->printThread while it is the current job.
    HANDLE thread = nullptr;
    // Set by the print thread before it queues the job's end.
    bool spooled = false;
};

// What the user is told when a job ends: handed to the spooler, stopped, or failed.
const WCHAR* JobEndNotice(const PrintThreadData& job, bool stopped) {
    if (job.spooled)
        return JOB_SPOOLED;
    return stopped ? JOB_CANCELED : JOB_FAILED;
}

// Shows the job's progress in its notification.
class PrintThreadUpdateWorkItem : public UIThreadWorkItem {
public:
    PrintThreadUpdateWorkItem(WindowInfo* win, PrintThreadData* job, int current, int total)
        : UIThreadWorkItem(win), job(job), current(current), total(total) {}

    // The job's end item comes after this one, so the job still exists.
    void Execute() override {
        NotificationWnd* wnd = job->notification;
        if (win && wnd && win->notifications && win->notifications->Contains(wnd))
            wnd->UpdateProgress(current, total);
    }

private:
    PrintThreadData* job;
    int current;
    int total;
};

// Ends a job on the UI thread. Deleted without running (the viewer went
// away), it still frees the job.
class ClosePrintThreadWorkItem : public UIThreadWorkItem {
public:
    ClosePrintThreadWorkItem(WindowInfo* win, PrintThreadData* job) : UIThreadWorkItem(win), job(job) {}
    ~ClosePrintThreadWorkItem() override { delete job; }

    void Execute() override {
        if (job->notification && win && win->notifications)
            win->notifications->RemoveNotification(job->notification);
        job->notification = nullptr;
        bool current = win && win->printThread == job->thread;
        // A job stopped for a new one must leave the new job's thread alone,
        // and says nothing: the new job speaks for itself.
        if (current) {
            win->printThread = nullptr;
            win->printCookie = nullptr;
            bool stopped = win->printCanceled || job->notificationClosed;
            ShowNotification(win, JobEndNotice(*job, stopped), true, NOTIFY_GROUP_PRINT);
        }
    }

private:
    PrintThreadData* job;
};

bool PrintThreadData::PrintProgress(int current, int total) {
    QueueWorkItem(new (std::nothrow) PrintThreadUpdateWorkItem(win, this, current, total));
    return win && !win->printCanceled && !notificationClosed;
}

void PrintThreadData::RemoveNotification(NotificationWnd* wnd) {
    notification = nullptr;
    notificationClosed = true;
    if (win && win->notifications)
        win->notifications->RemoveNotification(wnd);
}

unsigned __stdcall PrintThread(void* param) {
    auto* job = static_cast<PrintThreadData*>(param);
    if (TV_INVARIANT(SOURCE_UNIT, job && job->data))
        job->spooled = PrintPages(*job->data, job);
    QueueWorkItem(new (std::nothrow) ClosePrintThreadWorkItem(job->win, job));
    return 0;
}

void StartPrintThread(WindowInfo* win, PrintData* data) {
    auto* job = new (std::nothrow) PrintThreadData(win, data);
    if (!job) {
        delete data;
        return;
    }
    Notifications* list = ViewerNotifications(win);
    auto* wnd = new (std::nothrow) NotificationWnd(win->hwndCanvas, PROGRESS_FORMAT, job);
    if (wnd && wnd->hwnd && list) {
        job->notification = wnd;
        list->Add(wnd, 0);
        // Add makes the list the window's callback; the job must hear of the
        // close box to stop.
        wnd->notificationCb = job;
    } else {
        delete wnd;
    }
    uintptr_t thread = _beginthreadex(nullptr, 0, PrintThread, job, CREATE_SUSPENDED, nullptr);
    if (!thread) {
        if (job->notification && list)
            list->RemoveNotification(job->notification);
        delete job;
        return;
    }
    job->thread = reinterpret_cast<HANDLE>(thread);
    win->printThread = job->thread;
    win->printCookie = &data->cookie;
    ResumeThread(job->thread);
}

// Some print dialogs (Wine's) write the pages the user typed into the ranges
// without setting PD_PAGENUMS: ranges other than the pre-filled 1 ... count
// were chosen all the same.
bool RangesEdited(const PRINTDLGEXW& pd, int pageCount) {
    return pd.nPageRanges != 1 || pd.lpPageRanges[0].nFromPage != 1 ||
           pd.lpPageRanges[0].nToPage != static_cast<DWORD>(pageCount);
}

// The pages the dialog asked for; none means the selection is printed.
bool CollectPages(WindowInfo* win, const PRINTDLGEXW& pd, Vec<PrintPageRange>& ranges) {
    DisplayModel* dm = win->dm;
    if (pd.Flags & PD_CURRENTPAGE) {
        int page = dm->CurrentPage();
        ranges.Append(PrintPageRange{page, page});
    } else if ((pd.Flags & PD_SELECTION) && win->selectionOnPage) {
        return false;
    } else if (pd.nPageRanges > 0 && ((pd.Flags & PD_PAGENUMS) || RangesEdited(pd, dm->PageCount()))) {
        for (DWORD i = 0; i < pd.nPageRanges; i++) {
            const PRINTPAGERANGE& r = pd.lpPageRanges[i];
            ranges.Append(PrintPageRange{static_cast<int>(r.nFromPage), static_cast<int>(r.nToPage)});
        }
    } else {
        ranges.Append(PrintPageRange{1, dm->PageCount()});
    }
    return true;
}

// DMORIENT_PORTRAIT or DMORIENT_LANDSCAPE when the dialog's device mode says
// which, else 0.
short ChosenOrientation(HGLOBAL devModeBlock) {
    winkit::LockedDevMode devMode(devModeBlock);
    return devMode.Get() && (devMode.Get()->dmFields & DM_ORIENTATION) ? devMode.Get()->dmOrientation : 0;
}

// Whether the system knows any printer. Without one the dialog could only
// say so in its own words and yield nothing.
bool AnyPrinterInstalled() {
    DWORD needed = 0, count = 0;
    EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, nullptr, 0, &needed, &count);
    return needed > 0;
}

}  // namespace

PrintDialogFunction gPrintDialog = PrintDlgExW;

void PrintCommand(WindowInfo* win) {
    if (!win || !win->dm)
        return;
    if (win->printThread &&
        MessageBoxW(win->hwndFrame, RESTART_QUESTION, CAPTION_TEXT, MB_ICONWARNING | MB_YESNO) == IDNO)
        return;
    AbortPrint(win);
    if (!AnyPrinterInstalled()) {
        MessageBoxW(win->hwndFrame, CANNOT_INIT_PRINTER, CAPTION_TEXT, MB_ICONWARNING | MB_OK);
        return;
    }

    DisplayModel* dm = win->dm;
    PRINTPAGERANGE pageRanges[MAX_PAGE_RANGES] = {};
    pageRanges[0].nFromPage = 1;
    pageRanges[0].nToPage = static_cast<DWORD>(dm->PageCount());
    auto* callback = new (std::nothrow) ApplyButtonDisblingCallback();
    PrintAdvancedOptions options;
    AdvancedPageState pageState;
    pageState.options = &options;
    HPROPSHEETPAGE advancedPage = AdvancedPage(&pageState);

    PRINTDLGEXW pd = {};
    pd.lStructSize = sizeof(pd);
    pd.hwndOwner = win->hwndFrame;
    pd.Flags = PD_USEDEVMODECOPIESANDCOLLATE | PD_RETURNDC | PD_COLLATE;
    if (!win->selectionOnPage)
        pd.Flags |= PD_NOSELECTION;
    pd.nMinPage = 1;
    pd.nMaxPage = static_cast<DWORD>(dm->PageCount());
    pd.nCopies = 1;
    pd.nStartPage = START_PAGE_GENERAL;
    pd.nMaxPageRanges = MAX_PAGE_RANGES;
    pd.nPageRanges = 1;
    pd.lpPageRanges = pageRanges;
    pd.lpCallback = callback;
    if (advancedPage) {
        pd.nPropertyPages = 1;
        pd.lphPropertyPages = &advancedPage;
    }

    HRESULT result = gPrintDialog(&pd);
    // A dialog that hosts no extra pages leaves the page to its maker.
    if (result == S_OK && advancedPage && !pageState.shown)
        DestroyPropertySheetPage(advancedPage);
    if (result != S_OK) {
        if (CommDlgExtendedError() != 0)
            MessageBoxW(win->hwndFrame, CANNOT_INIT_PRINTER, CAPTION_TEXT, MB_ICONWARNING | MB_OK);
    } else if (pd.dwResultAction == PD_RESULT_PRINT) {
        // A dialog that showed no extra page: the options are asked for on
        // their own; cancelling them cancels the print.
        bool confirmed = pageState.shown || ShowAdvancedSheet(win->hwndFrame, &pageState);
        if (!confirmed)
            ShowNotification(win, JOB_CANCELED, true, NOTIFY_GROUP_PRINT);
        Vec<PrintPageRange> ranges;
        if (confirmed && win->dm == dm) {
            bool pages = CollectPages(win, pd, ranges);
            BaseEngine* copy = dm->Engine() ? dm->Engine()->CreateCopy() : nullptr;
            if (copy) {
                auto* data = new (std::nothrow) PrintData(pd.hDC, copy, ranges, pages ? nullptr : win->selectionOnPage,
                                                          dm->Rotation(), options, ChosenOrientation(pd.hDevMode));
                if (data) {
                    pd.hDC = nullptr;  // the job owns it now
                    StartPrintThread(win, data);
                } else {
                    delete copy;
                }
            }
        }
    }

    delete callback;
    if (pd.hDC)
        DeleteDC(pd.hDC);
    if (pd.hDevNames)
        GlobalFree(pd.hDevNames);
    if (pd.hDevMode)
        GlobalFree(pd.hDevMode);
}

void AbortPrint(WindowInfo* win) {
    if (!win)
        return;
    if (win->printThread) {
        win->printCanceled = true;
        // The page being drawn stops too, however long it would take.
        if (win->printCookie)
            win->printCookie->abort = 1;
        WaitForSingleObject(win->printThread, INFINITE);
        // The handle stays the job's; its end item closes it.
        win->printThread = nullptr;
        win->printCookie = nullptr;
    }
    win->printCanceled = false;
}

void WaitForPrintThread(WindowInfo* win) { AbortPrint(win); }

#include "TvPdfViewer/SelectionCopy.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "TvPdfViewer/Selection.h"
#include "TvPdfViewer/UIWorkQueue.h"
#include "TvPdfViewer/WindowInfo.h"
#include "TvPdfViewer/utils/WinUtil.h"

namespace {

// What one copy takes from the viewer when it starts, and what it yields.
struct CopyJob {
    WindowInfo* win = nullptr;
    DisplayModel* dm = nullptr;
    unsigned serial = 0;
    // A text selection (range), or the rectangles.
    bool isText = false;
    TextSelectionEnds ends;
    std::vector<PageSelection> rects;
    float scale = 1.0f;
    int rotation = 0;

    std::atomic<bool> abort{false};
    RenderCookie cookie;
    // Set by the thread last, after it queued its result.
    std::atomic<bool> done{false};
    std::thread thread;
};

// UI thread only.
std::vector<CopyJob*> gCopyJobs;
unsigned gLatestCopy = 0;

// Jobs whose thread has finished (or is just returning) go.
void ReapFinishedJobs() {
    for (size_t i = 0; i < gCopyJobs.size();) {
        CopyJob* job = gCopyJobs[i];
        if (!job->done.load(std::memory_order_acquire)) {
            i++;
            continue;
        }
        if (job->thread.joinable())
            job->thread.join();
        delete job;
        gCopyJobs.erase(gCopyJobs.begin() + i);
    }
}

class FillClipboardWorkItem : public UIThreadWorkItem {
public:
    FillClipboardWorkItem(WindowInfo* win, unsigned serial, std::wstring text, PageBitmap* picture)
        : UIThreadWorkItem(win), serial(serial), text(std::move(text)), picture(picture) {}

    void Execute() override {
        ReapFinishedJobs();
        // The copy emptied the clipboard and owns it; when something else
        // was copied meanwhile (another program), that stays.
        if (serial != gLatestCopy || GetClipboardOwner() != win->hwndCanvas || !OpenClipboard(win->hwndCanvas))
            return;
        EmptyClipboard();
        if (!text.empty())
            CopyTextToClipboard(text.c_str());
        if (picture && picture->bitmap) {
            // The clipboard owns the handle once it took it.
            if (SetClipboardData(CF_BITMAP, picture->bitmap))
                picture->bitmap = nullptr;
        }
        CloseClipboard();
    }

private:
    unsigned serial;
    std::wstring text;
    std::unique_ptr<PageBitmap> picture;
};

void AppendText(std::wstring& text, WCHAR* part) {
    if (part)
        text += part;
    free(part);
}

// The copy's own thread: may wait for the engine.
void GatherSelection(CopyJob* job) {
    std::wstring text;
    PageBitmap* picture = nullptr;
    try {
        BaseEngine* engine = job->dm->Engine();
        if (job->isText) {
            TextSelection* ts = job->dm->GetTextSelection();
            TextRange range;
            if (ts->RangeOf(job->ends, &range))
                AppendText(text, ts->TextOfRange(range, L"\r\n", &job->abort));
        } else {
            for (const PageSelection& sel : job->rects) {
                if (job->abort.load(std::memory_order_acquire))
                    break;
                AppendText(text, job->dm->TextInRect(sel.pageNo, sel.rect));
            }
            if (!job->rects.empty() && !job->abort.load(std::memory_order_acquire)) {
                RectD part = job->rects[0].rect;
                picture = engine->RenderPageBitmap(job->rects[0].pageNo, job->scale, job->rotation, &part,
                                                   RenderPurpose::Export, &job->cookie);
            }
        }
    } catch (const std::bad_alloc&) {
        text.clear();
    }
    if (!job->abort.load(std::memory_order_acquire)) {
        UIThreadWorkItem* item = new (std::nothrow) FillClipboardWorkItem(job->win, job->serial, std::move(text), picture);
        if (item)
            QueueWorkItem(item);
        else
            delete picture;
    } else {
        delete picture;
    }
    job->done.store(true, std::memory_order_release);
}

// A newer copy supersedes those under way: they stop at their next page
// (or drawing step) and their results are dropped.
void AbortRunningCopies() {
    for (CopyJob* job : gCopyJobs) {
        job->abort.store(true, std::memory_order_release);
        job->cookie.abort = 1;
    }
}

// The text of a text selection whose pages are all at hand, made at once
// (no engine work); false when a page or an end is still coming.
bool TextAtHand(TextSelection* ts, std::wstring* text) {
    TextRange range;
    if (!ts->Range(&range) || !ts->RangeLoaded(range))
        return false;
    WCHAR* chars = ts->TextOfRange(range, L"\r\n");
    if (!chars)
        return false;
    try {
        *text = chars;
    } catch (const std::bad_alloc&) {
        free(chars);
        return false;
    }
    free(chars);
    return true;
}

}  // namespace

void CopySelection(WindowInfo* win) {
    ReapFinishedJobs();
    DisplayModel* dm = win ? win->dm : nullptr;
    if (!dm || !dm->Engine() || !win->selectionOnPage)
        return;
    AbortRunningCopies();
    unsigned serial = ++gLatestCopy;
    TextSelection* ts = dm->GetTextSelection();
    // A text selection whose text is still coming is completed by the copy.
    bool isText = ts && (ts->result.len > 0 || ts->Incomplete());
    // The clipboard is emptied at once, so that a paste before a slow copy
    // is complete gives nothing rather than what was copied before.
    if (!OpenClipboard(win->hwndCanvas))
        return;
    EmptyClipboard();
    std::wstring text;
    bool done = isText && TextAtHand(ts, &text);
    if (done && !text.empty())
        CopyTextToClipboard(text.c_str());
    CloseClipboard();
    if (done)
        return;

    CopyJob* job = new (std::nothrow) CopyJob();
    if (!job)
        return;
    job->win = win;
    job->dm = dm;
    job->serial = serial;
    try {
        job->isText = isText;
        if (job->isText)
            job->ends = ts->Ends();
        if (!job->isText)
            job->rects.assign(win->selectionOnPage->begin(), win->selectionOnPage->end());
        job->scale = dm->Scale();
        job->rotation = dm->Rotation();
        job->thread = std::thread(GatherSelection, job);
        gCopyJobs.push_back(job);
    } catch (...) {
        if (job->thread.joinable()) {
            job->abort.store(true);
            job->cookie.abort = 1;
            job->thread.join();
        }
        delete job;
    }
}

bool SelectionCopyRunning() {
    for (const CopyJob* job : gCopyJobs) {
        if (!job->done.load(std::memory_order_acquire))
            return true;
    }
    return false;
}

void FinishSelectionCopies(DisplayModel* dm) {
    for (size_t i = 0; i < gCopyJobs.size();) {
        CopyJob* job = gCopyJobs[i];
        if (job->dm != dm) {
            i++;
            continue;
        }
        job->abort.store(true, std::memory_order_release);
        job->cookie.abort = 1;
        if (job->thread.joinable())
            job->thread.join();
        delete job;
        gCopyJobs.erase(gCopyJobs.begin() + i);
    }
    // A result already queued belongs to a copy superseded now.
    gLatestCopy++;
}

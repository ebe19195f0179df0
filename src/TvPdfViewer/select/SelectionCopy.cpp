#include "TvPdfViewer/select/SelectionCopy.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "TvPdfViewer/select/Selection.h"
#include "TvPdfViewer/document/UIWorkQueue.h"
#include "TvPdfViewer/frame/WindowInfo.h"
#include "winkit/WinUtil.h"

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

// The picture as a packed bottom-up device-independent bitmap (CF_DIB):
// other programs read that, while a bitmap handle may stay the copying
// process's own. None when memory runs out.
HGLOBAL PackedDib(const PageBitmap& picture) {
    BITMAP info;
    if (!picture.bitmap || !GetObjectW(picture.bitmap, sizeof(info), &info) || info.bmWidth <= 0 ||
        info.bmHeight <= 0)
        return nullptr;
    uint64_t rowBytes = (uint64_t(info.bmWidth) * 24 + 31) / 32 * 4;
    uint64_t bytes = rowBytes * uint64_t(info.bmHeight);
    if (bytes > 0x7FFFFFF0u - sizeof(BITMAPINFOHEADER))
        return nullptr;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(BITMAPINFOHEADER) + static_cast<size_t>(bytes));
    auto* header = block ? static_cast<BITMAPINFOHEADER*>(GlobalLock(block)) : nullptr;
    bool ok = false;
    if (header) {
        *header = {};
        header->biSize = sizeof(*header);
        header->biWidth = info.bmWidth;
        header->biHeight = info.bmHeight;
        header->biPlanes = 1;
        header->biBitCount = 24;
        header->biCompression = BI_RGB;
        header->biSizeImage = static_cast<DWORD>(bytes);
        if (HDC dc = CreateCompatibleDC(nullptr)) {
            ok = GetDIBits(dc, picture.bitmap, 0, static_cast<UINT>(info.bmHeight), header + 1,
                           reinterpret_cast<BITMAPINFO*>(header), DIB_RGB_COLORS) == info.bmHeight;
            DeleteDC(dc);
        }
        GlobalUnlock(block);
    }
    if (!ok && block) {
        GlobalFree(block);
        block = nullptr;
    }
    return block;
}

class FillClipboardWorkItem : public UIThreadWorkItem {
public:
    FillClipboardWorkItem(WindowInfo* win, unsigned serial, std::wstring text, PageBitmap* picture, HGLOBAL dib)
        : UIThreadWorkItem(win), serial(serial), text(std::move(text)), picture(picture), dib(dib) {}
    ~FillClipboardWorkItem() override {
        if (dib)
            GlobalFree(dib);
    }

    void Execute() override {
        ReapFinishedJobs();
        // The copy emptied the clipboard and owns it; when something else
        // was copied meanwhile (another program), that stays.
        if (serial != gLatestCopy || GetClipboardOwner() != win->hwndCanvas || !OpenClipboard(win->hwndCanvas))
            return;
        EmptyClipboard();
        if (!text.empty())
            CopyTextToClipboard(text.c_str());
        // The clipboard owns a block or handle once it took it.
        if (dib && SetClipboardData(CF_DIB, dib))
            dib = nullptr;
        if (picture && picture->bitmap) {
            if (SetClipboardData(CF_BITMAP, picture->bitmap))
                picture->bitmap = nullptr;
        }
        CloseClipboard();
    }

private:
    unsigned serial;
    std::wstring text;
    std::unique_ptr<PageBitmap> picture;
    HGLOBAL dib;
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
                AppendText(text, job->dm->TextInRect(sel.pageNo, sel.rect, &job->cookie));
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
    HGLOBAL dib = nullptr;
    UIThreadWorkItem* item = nullptr;
    if (!job->abort.load(std::memory_order_acquire)) {
        dib = picture ? PackedDib(*picture) : nullptr;
        item = new (std::nothrow) FillClipboardWorkItem(job->win, job->serial, std::move(text), picture, dib);
    }
    if (item) {
        QueueWorkItem(item);
    } else {
        delete picture;
        if (dib)
            GlobalFree(dib);
    }
    job->done.store(true, std::memory_order_release);
}

// A newer copy supersedes those under way: they stop at their next page
// (or drawing step) and their results are dropped.
void AbortJob(CopyJob* job) {
    job->abort.store(true, std::memory_order_release);
    job->cookie.abort = 1;
}

void AbortRunningCopies() {
    for (CopyJob* job : gCopyJobs)
        AbortJob(job);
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
            AbortJob(job);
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

void AbortSelectionCopies(DisplayModel* dm) {
    for (CopyJob* job : gCopyJobs) {
        if (job->dm == dm)
            AbortJob(job);
    }
}

void FinishSelectionCopies(DisplayModel* dm) {
    AbortSelectionCopies(dm);
    for (size_t i = 0; i < gCopyJobs.size();) {
        CopyJob* job = gCopyJobs[i];
        if (job->dm != dm) {
            i++;
            continue;
        }
        if (job->thread.joinable())
            job->thread.join();
        delete job;
        gCopyJobs.erase(gCopyJobs.begin() + i);
    }
    // A result already queued belongs to a copy superseded now.
    gLatestCopy++;
}

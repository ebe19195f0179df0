/*
 * Carries a document through its life in the viewer: an engine becomes a display model, the model
 * is laid out and shown, and closing takes it apart again. The model reports page changes, sizes
 * and pages to render through the callbacks here, which pass them on to the toolbar, the table of
 * contents, the scroll bars and the render cache. Other threads reach the canvas only through
 * queued work items. Page work has to be told to stop before a model is deleted, because the
 * deletion waits for it.
 */
#include "TvPdfViewer/frame/WindowInfo.h"

#include <cmath>
#include <new>

#include "TvPdfViewer/canvas/CanvasInput.h"
#include "TvPdfViewer/document/EngineManager.h"
#include "TvPdfViewer/frame/Notifications.h"
#include "TvPdfViewer/links/LinkHandler.h"
#include "TvPdfViewer/render/RenderCache.h"
#include "TvPdfViewer/select/Selection.h"
#include "TvPdfViewer/select/SelectionCopy.h"
#include "TvPdfViewer/document/PageSizesWatch.h"
#include "TvPdfViewer/toc/TocBox.h"
#include "TvPdfViewer/toc/TocTree.h"
#include "TvPdfViewer/document/UIWorkQueue.h"
#include "TvPdfViewer/frame/ViewerFrameWindow.h"
#include "TvPdfViewer/model/ViewerInvariant.h"
#include "TvPdfViewer/canvas/ViewerScrollbars.h"
#include "TvPdfViewer/frame/ViewerFullScreen.h"
#include "TvPdfViewer/frame/ViewerSettings.h"
#include "TvPdfViewer/find/Search.h"
#include "TvPdfViewer/toolbar/ViewerToolbar.h"
#include "TvPdfViewer/dialogs/ViewerDialogs.h"
#include "base/FileUtil.h"
#include "base/StartTrace.h"
#include "TvPdfViewer/canvas/ViewerZoom.h"
#include "winkit/WinUtil.h"

WindowInfo* gWindow = nullptr;

namespace {

constexpr char SOURCE_UNIT[] = "TvPdfViewer/WindowInfo";

constexpr WCHAR EMPTY_VIEWER_TITLE[] = L"Tavrel Pdf & Xps Viewer";

// Carries a repaint request to the UI thread, since a window's timer can only be set by the thread
// that owns the window.
class RepaintCanvasWorkItem : public UIThreadWorkItem {
public:
    RepaintCanvasWorkItem(WindowInfo* win, UINT delay) : UIThreadWorkItem(win), delay(delay) {}

    void Execute() override {
        if (!win)
            return;
        // An immediate repaint goes through OnRepaintTimer so that it also cancels a delayed one
        // still pending. A delayed request starts a timer only if none runs, so the first deadline
        // stands.
        if (delay == 0)
            win->OnRepaintTimer();
        else if (!win->delayedRepaintTimer)
            win->delayedRepaintTimer = SetTimer(win->hwndCanvas, REPAINT_TIMER_ID, delay, nullptr);
    }

private:
    UINT delay;
};

}  // namespace

WindowInfo::WindowInfo(HWND frame) : hwndFrame(frame) {
    HDC hdc = GetDC(frame);
    if (hdc) {
        dpi = GetDeviceCaps(hdc, LOGPIXELSY);
        ReleaseDC(frame, hdc);
    }
    // Counts quarters of 96 dpi and rounds up: 120 dpi gives exactly 5 quarters, 1.25, and 110 dpi
    // gives 4.58, which also becomes 1.25.
    uiScale = static_cast<float>(std::ceil(dpi * 4 / 96.0) * 0.25);
    linkHandler = new (std::nothrow) LinkHandler(this);
}

WindowInfo::~WindowInfo() {
    // Elements call into the engine: they go before it.
    delete linkOnLastButtonDown;
    linkOnLastButtonDown = nullptr;
    ForgetToc(this);
    // Deleting the model waits for the render thread to let go of it; what
    // that thread queued for this viewer afterwards is dropped below.
    DisplayModel* model = dm;
    // Cleared before the deletion, so that code reached while it waits finds no model instead of
    // one half destroyed.
    dm = nullptr;
    delete model;
    delete buffer;
    buffer = nullptr;
    delete notifications;
    notifications = nullptr;
    if (hwndCanvas) {
        KillTimer(hwndCanvas, REPAINT_TIMER_ID);
        KillTimer(hwndCanvas, SMOOTH_SCROLL_TIMER_ID);
        KillTimer(hwndCanvas, HIDE_CURSOR_TIMER_ID);
    }
    // The windows outlive the viewer when it is torn down before them.
    if (ViewerFrameWindow* frame = ViewerFrameWindow::Of(hwndFrame))
        frame->SetOwner(nullptr);
    DiscardWorkItemsFor(this);
    delete linkHandler;
}

WCHAR* WindowInfo::AskPassword(const WCHAR* fileName, const unsigned char* fileDigest, unsigned char* decryptionKey,
                               bool* saveKey) {
    return passwordPrompt.AskPassword(fileName, fileDigest, decryptionKey, saveKey);
}

void WindowInfo::RepaintCanvas() { RepaintAsync(0); }

void WindowInfo::CurrentPageChanged(int pageNo) {
    if (!TV_INVARIANT(SOURCE_UNIT, dm && dm->PageCount() > 0))
        return;
    // With -1 the page box and toolbar are left alone, but the value is still recorded below as
    // the page last handled.
    if (pageNo != -1) {
        ShowPageInPageBox(this, pageNo);
        UpdateToolbarState(this);
    }
    // The page box is refreshed above even when the page is the same; the outline selection and
    // the page notification follow real changes only.
    if (pageNo == currPageNo)
        return;
    UpdateTocSelection(this, pageNo);
    currPageNo = pageNo;
    UpdatePageInfoNotification(this, pageNo);
}

void WindowInfo::DocumentSizeChanged(SizeL documentSize) { UpdateCanvasScrollbars(this, documentSize); }

void WindowInfo::PageNeedsRendering(int pageNo) {
    if (!TV_INVARIANT(SOURCE_UNIT, dm))
        return;
    if (RenderCache* cache = TheRenderCache())
        cache->RequestPage(dm, pageNo, this);
}

int WindowInfo::ScreenDpi() { return dpi; }

void WindowInfo::ReleaseModel(DisplayModel* model) {
    FinishSelectionCopies(model);
    RenderCache* cache = TheRenderCache();
    if (!cache)
        return;
    // Requests are cancelled before the eviction; in the other order a late render could put a
    // page of this model back into the cache.
    cache->CancelFor(model);
    cache->Evict(model, -1, nullptr);
}

// Only raises the stop flags, all of them before any wait begins, so the workers wind down side by
// side. Callers must still end the search and delete the model themselves.
void WindowInfo::StopPageWork() {
    if (!dm)
        return;
    dm->MarkClosing();
    if (RenderCache* cache = TheRenderCache())
        cache->AbortFor(dm);
    if (findThread)
        findCanceled = true;
    AbortSelectionCopies(dm);
}

void WindowInfo::LoadDocument(const void* data, size_t size, int engineType) {
    // Bytes have no name to show in the prompt.
    passwordPrompt.Reset(hwndFrame, std::wstring());
    BaseEngine* engine = CreateEngine(engineType, data, size, this);
    starttrace::Mark(starttrace::Milestone::EngineOpened);
    LoadDocument(engine, engineType);
}

void WindowInfo::LoadDocument(BaseEngine* engine, int engineType) {
    StopPageWork();
    AbortFind(this, false);
    ResetCanvasInput(this);
    if (dm) {
        // One document per viewer; a second load replaces the first (its
        // outline goes before its engine).
        ClearTocBox(this);
        DisplayModel* old = dm;
        dm = nullptr;
        delete old;
    }

    DisplayModel* model = new (std::nothrow) DisplayModel(this);
    // Without a model nobody takes the engine over, so it is freed here. After a failed Load only
    // the model is deleted, as the engine was already handed to it.
    if (!model)
        delete engine;
    if (model && !model->Load(engine, engineType)) {
        delete model;
        model = nullptr;
    }
    // While there is no model yet: the canvas's new size lays out nothing.
    hasOutline = false;
    if (model)
        MakeRoomForToc(this, model->Engine());
    dm = model;
    // Set even when loading failed: a document that cannot be read does not count as an empty
    // viewer.
    docOpened = true;
    // Asked before the first page is requested: once read, the labels come
    // without the engine's document lock, which drawing a page holds for its
    // whole run (and the page box asks for them below).
    if (dm)
        dm->Engine()->HasPageLabels();
    ClearTocBox(this);
    firstPaintReported = false;

    int mode = gViewerSettings.defaultDisplayMode;
    if (dm && !dm->SetInitialView(IsKnownDisplayMode(mode) ? static_cast<DisplayMode>(mode) : DisplayMode::Automatic,
                                  CanvasSizeWithoutScrollbars())) {
        // No page table (out of memory): as a document that cannot be read.
        delete dm;
        dm = nullptr;
    }
    if (dm) {
        tocVisible = true;
        dm->Layout(gViewerSettings.defaultZoom, 0);
        starttrace::Mark(starttrace::Milestone::DocumentLaidOut);
        InvalidateCanvas(false);
        UpdateFindboxState(this);
        if (dm->PageCount() >= 1)
            UpdateToolbarPageText(this, dm->PageCount());
        // The page box takes digits only, unless the document has labels: a label such as "iv"
        // needs letters.
        if (hwndPageBox)
            SetWindowStyleBits(hwndPageBox, ES_NUMBER, !dm->Engine()->HasPageLabels());
        dm->RestoreViewPosition(ViewPosition(1, -1, -1));
        WatchPageSizes(this);
        UpdateZoomButtons(this);
    }
    ShowToc(this, tocVisible);
    InvalidateCanvas(true);
    UpdateToolbarAndTitle();
    if (!dm)
        InvalidateCanvas(false);
}

void WindowInfo::CloseDocument() {
    StopPageWork();
    // Asked while the model still exists. Plain full screen stays on after the document closes.
    if (presentation)
        RequestFullScreen(this, viewer::FullScreenRequest::Leave);
    ResetCanvasInput(this);
    ShowToc(this, false);
    ClearTocBox(this);
    AbortFind(this, true);
    DisplayModel* model = dm;
    dm = nullptr;
    delete model;
    // Must precede UpdateToolbarAndTitle below, which puts back the empty viewer's title only when
    // this is false.
    docOpened = false;
    // No page has number 0, so page 1 of the next document counts as a change.
    currPageNo = 0;
    RemoveNotifications(this, 1);
    RemoveNotifications(this, 4);
    UpdateToolbarPageText(this, 0);
    ClearSelection(this, true);
    InvalidateCanvas(false);
    UpdateFindboxState(this);
    SetFocus(hwndFrame);
    UpdateToolbarAndTitle();
}

void WindowInfo::RepaintAsync(UINT delay) {
    // If memory runs out the request is dropped without a report.
    UIThreadWorkItem* item = new (std::nothrow) RepaintCanvasWorkItem(this, delay);
    if (item)
        QueueWorkItem(item);
}

void WindowInfo::InvalidateCanvas(bool updateNow) {
    if (!hwndCanvas)
        return;
    // The background is not erased first, which would flicker before the page is drawn.
    InvalidateRect(hwndCanvas, nullptr, FALSE);
    if (updateNow)
        UpdateWindow(hwndCanvas);
}

void WindowInfo::OnRepaintTimer() {
    delayedRepaintTimer = 0;
    // Windows timers repeat until killed, and this one should fire once.
    KillTimer(hwndCanvas, REPAINT_TIMER_ID);
    InvalidateCanvas(false);
}

// A canvas 800 pixels wide beside a 17 pixel vertical bar gives 817. The style bits tell which
// bars are showing now.
SizeI WindowInfo::CanvasSizeWithoutScrollbars() const {
    SizeI size(canvasRc.dx, canvasRc.dy);
    LONG_PTR style = hwndCanvas ? GetWindowLongPtrW(hwndCanvas, GWL_STYLE) : 0;
    if (style & WS_VSCROLL)
        size.dx += GetSystemMetrics(SM_CXVSCROLL);
    if (style & WS_HSCROLL)
        size.dy += GetSystemMetrics(SM_CYHSCROLL);
    return size;
}

void WindowInfo::UpdateToolbarAndTitle() {
    UpdateToolbarState(this);
    if (!dm && hwndCanvas)
        ShowScrollBar(hwndCanvas, SB_BOTH, FALSE);
    if (!docOpened)
        SetWindowTextW(hwndFrame, EMPTY_VIEWER_TITLE);
}

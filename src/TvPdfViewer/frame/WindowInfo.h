// The state of the one viewer: its windows, the open document's display
// model, and what the model reports back to the window.
#pragma once
#include <windows.h>
#include <objidl.h>

#include <atomic>
#include <string>

#include "TvPdfViewer/model/DisplayModel.h"
#include "TvPdfViewer/select/PageSelection.h"
#include "TvPdfViewer/dialogs/PasswordPrompt.h"
#include "base/BaseUtil.h"
#include "winkit/OffscreenBuffer.h"

// What a mouse button is doing on the canvas.
enum MouseAction {
    MA_IDLE = 0,
    MA_DRAGGING = 1,
    MA_RIGHT_DRAGGING = 2,
    MA_SELECTING = 3,
    MA_AUTO_SCROLLING = 4,
    MA_SELECTING_TEXT = 5,
};

// The canvas's timers: the delayed repaint; the selection and auto-scroll
// tick; hiding the cursor in presentation.
constexpr UINT_PTR REPAINT_TIMER_ID = 1;
constexpr UINT_PTR SMOOTH_SCROLL_TIMER_ID = 2;
constexpr UINT_PTR HIDE_CURSOR_TIMER_ID = 3;

class FindThreadData;
class LinkHandler;
class Notifications;

class WindowInfo : public DisplayModelCallback {
public:
    // Measures the frame's resolution; the canvas and the other windows are
    // made afterwards (CreateViewer).
    explicit WindowInfo(HWND hwndFrame);
    // Closes the document (waiting for the render thread to let go of it)
    // and drops the work queued for this viewer.
    ~WindowInfo() override;
    WindowInfo(const WindowInfo&) = delete;
    WindowInfo& operator=(const WindowInfo&) = delete;

    // ---- PasswordUI, DisplayModelCallback ----

    WCHAR* AskPassword(const WCHAR* fileName, const unsigned char* fileDigest, unsigned char* decryptionKey,
                       bool* saveKey) override;
    // Any thread.
    void RepaintCanvas() override;
    void CurrentPageChanged(int pageNo) override;
    void DocumentSizeChanged(SizeL documentSize) override;
    void PageNeedsRendering(int pageNo) override;
    int ScreenDpi() override;
    void ReleaseModel(DisplayModel* model) override;

    // ---- The document ----

    bool IsAboutWindow() const { return !docOpened; }
    bool IsDocLoaded() const { return dm != nullptr; }
    // Opens a copy of the document's bytes with an engine of the given type
    // (EngineManager.h); dm stays none when that fails.
    void LoadDocument(const void* data, size_t size, int engineType);
    // Shows a document whose engine is already open (takes the engine over).
    void LoadDocument(BaseEngine* engine, int engineType);
    void CloseDocument();
    // Before the document goes: everything working on its pages (render,
    // search, copies, text fetches) gives up at once, so that the waits for
    // them that follow are short.
    void StopPageWork();

    // ---- The canvas ----

    // Any thread: repaint now (delay 0) or after `delay` ms; delayed
    // requests while one is pending fold into it.
    void RepaintAsync(UINT delay);
    void InvalidateCanvas(bool updateNow);
    // Canvas timer 1: the delayed repaint is due.
    void OnRepaintTimer();
    // The canvas client size the model lays out for: canvasRc plus the
    // scroll bars that are currently shown.
    SizeI CanvasSizeWithoutScrollbars() const;
    void PaintCanvas();
    void DrawDocument(HDC hdc, RectI area);
    void UpdateToolbarAndTitle();

    bool docOpened = false;
    DisplayModel* dm = nullptr;
    // The first complete paint of the document's visible pages was reported
    // to the debugger (start-up is timed by that message).
    bool firstPaintReported = false;

    HWND hwndFrame = nullptr;
    HWND hwndCanvas = nullptr;
    // Toolbar with page box and find box; none while the viewer has none.
    HWND hwndToolbar = nullptr;
    HWND hwndReBar = nullptr;
    HWND hwndFindBox = nullptr;
    HWND hwndPageBox = nullptr;
    // The boxes' labels, the white frames behind them and the page total.
    HWND hwndFindLabel = nullptr;
    HWND hwndFindBg = nullptr;
    HWND hwndPageLabel = nullptr;
    HWND hwndPageBg = nullptr;
    HWND hwndPageTotal = nullptr;
    // Table of contents and its splitter; none while there is none.
    HWND hwndTocBox = nullptr;
    HWND hwndTocTree = nullptr;
    // Asks for the password of the document being loaded.
    PasswordPrompt passwordPrompt;
    bool tocLoaded = false;
    bool tocVisible = false;
    // The document has an outline or attachments (read once, at load).
    bool hasOutline = false;
    // The outline of the document (owned); each tree row points to its entry.
    DocToCItem* tocRoot = nullptr;
    HWND hwndSplitter = nullptr;
    bool splitterDragging = false;
    HWND hwndInfotip = nullptr;

    int dpi = 96;
    // dpi / 96 rounded up to a quarter.
    float uiScale = 1.0f;
    OffscreenBuffer* buffer = nullptr;

    int mouseAction = MA_IDLE;
    // From a button press until the pointer leaves the drag rectangle: the
    // press may still be a click.
    bool dragStartPending = false;
    // Last mouse position handled, and where the button went down (or the
    // middle-button auto-scroll started).
    PointI dragPrevPos;
    PointI dragStart;
    // Auto-scroll: pixels per 20 ms tick.
    PointI autoScrollSpeed;
    // The link under the last left press (owned); dropped once the press
    // turns into a drag.
    PageElement* linkOnLastButtonDown = nullptr;
    bool infotipVisible = false;

    bool showSelection = false;
    // The selection being dragged, in canvas pixels: the start point and the
    // offset to the mouse (negative while dragging up or left).
    RectI selectionRect;
    // The selection, one rectangle per page or text line in page order;
    // none when nothing is selected.
    Vec<PageSelection>* selectionOnPage = nullptr;

    bool fullScreen = false;
    bool presentation = false;
    // What full screen or presentation changed, restored when it ends.
    bool tocBeforeFullScreen = false;
    LONG_PTR nonFullScreenStyle = 0;
    // The frame's window rectangle in screen coordinates.
    RectI frameRc;

    // Zoom and display mode before a fit toggle switched them (ZoomInvalid:
    // none).
    float prevZoomVirtual = ZoomInvalid;
    int prevDisplayMode = 0;

    // The search thread while one runs (Search.h), and the flag that stops
    // it; findData is the latest search's data, until its end has been
    // shown (owned by the search's work items, compared only).
    HANDLE findThread = nullptr;
    std::atomic<bool> findCanceled{false};
    FindThreadData* findData = nullptr;

    RectI canvasRc;
    // The page CurrentPageChanged last handled; 0 = none.
    int currPageNo = 0;
    int wheelAccumDelta = 0;
    UINT_PTR delayedRepaintTimer = 0;
    // Follows links and table-of-contents entries (owned).
    LinkHandler* linkHandler = nullptr;
    // The notification windows over the canvas (owned; made on first use).
    Notifications* notifications = nullptr;
    // The running print job's thread (owned by the job), and the request
    // that it stop; the print thread reads the flag. printCookie stops the
    // page being drawn (the job's; set and cleared with printThread).
    HANDLE printThread = nullptr;
    std::atomic<bool> printCanceled{false};
    RenderCookie* printCookie = nullptr;
};

// The viewer while it exists; none otherwise.
extern WindowInfo* gWindow;

/*
 * Creates the single viewer inside a host window, puts documents into it and takes it down again.
 * The functions share gWindow: CreateViewer sets it once the windows stand, and TearDownViewer
 * clears it. A document comes in either as bytes through LoadViewerDocument or as an engine from
 * OpenViewerEngine, which must end in LoadViewerEngine or ReleaseViewerEngine. Teardown starts
 * from DestroyViewer or from the frame's own WM_DESTROY.
 */
#include "TvPdfViewer/PdfXpsFrame.h"

#include <commctrl.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "TvPdfViewer/document/EngineManager.h"
#include "TvPdfViewer/frame/Notifications.h"
#include "TvPdfViewer/dialogs/PasswordPrompt.h"
#include "TvPdfViewer/frame/PdfViewer.h"
#include "TvPdfViewer/render/RenderCache.h"
#include "TvPdfViewer/toc/TocBox.h"
#include "TvPdfViewer/frame/ViewerFrameWindow.h"
#include "TvPdfViewer/model/ViewerInvariant.h"
#include "TvPdfViewer/frame/ViewerSettings.h"
#include "base/StartTrace.h"
#include "TvPdfViewer/frame/ViewerFullScreen.h"
#include "TvPdfViewer/select/Selection.h"
#include "TvPdfViewer/select/SelectionCopy.h"
#include "TvPdfViewer/find/Search.h"
#include "TvPdfViewer/print/Print.h"
#include "TvPdfViewer/toolbar/ViewerToolbar.h"
#include "winkit/WinUtil.h"

namespace {

constexpr char SOURCE_UNIT[] = "TvPdfViewer/PdfXpsFrame";

bool FocusInToolbarBox(WindowInfo* win, HWND* focus) {
    *focus = GetFocus();
    // The null test matters because a box that doesn't exist has a null handle too, and would
    // match when nothing has the focus.
    return *focus && (*focus == win->hwndFindBox || *focus == win->hwndPageBox);
}

}  // namespace

ViewerWindows* CreateViewer(HWND hwndParent, HINSTANCE instance) {
    if (!hwndParent || !IsWindow(hwndParent))
        return nullptr;
    if (!TV_INVARIANT(SOURCE_UNIT, !gWindow))
        return nullptr;
    StartRenderCache();
    if (!LoadViewerResources(instance)) {
        ReleaseViewerResources();
        return nullptr;
    }

    WindowInfo* win = CreateViewerWindows(hwndParent);
    if (!win) {
        ReleaseViewerResources();
        return nullptr;
    }
    HWND frame = win->hwndFrame;
    ShowScrollBar(win->hwndCanvas, SB_BOTH, FALSE);
    // The host may have sized the frame while it was being created.
    LayoutViewerFrame(win, true);
    ShowWindow(win->hwndCanvas, SW_SHOW);
    UpdateWindow(win->hwndCanvas);

    win->hwndInfotip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                       CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, win->hwndCanvas,
                                       nullptr, instance, nullptr);
    // gWindow is still null here, so ReleaseViewerResources would not find this viewer; the frame
    // has to be destroyed by hand, and win is gone afterwards.
    if (!CreateToolbar(win, instance)) {
        // The frame's WM_DESTROY takes the WindowInfo with it.
        DestroyWindow(frame);
        ReleaseViewerResources();
        return nullptr;
    }
    // Without a table of contents the viewer still shows documents.
    CreateTocBox(win, instance);
    // Laid out again, since the toolbar and the contents box did not exist the first time.
    LayoutViewerFrame(win, true);
    UpdateFindboxState(win);

    // From here on ReleaseViewerResources also destroys the viewer, which is why the failure path
    // below needs no DestroyWindow.
    gWindow = win;
    ShowWindow(frame, SW_SHOW);
    UpdateWindow(frame);
    win->UpdateToolbarAndTitle();

    // The host releases this record with free(), so it can't come from new.
    auto* windows = static_cast<ViewerWindows*>(calloc(1, sizeof(ViewerWindows)));
    if (!windows) {
        ReleaseViewerResources();
        return nullptr;
    }
    *windows = ViewerWindows{hwndParent, frame, win->hwndCanvas, win->hwndReBar};
    return windows;
}

namespace {

// Before a document replaces the viewer's current one.
void ClearForNewDocument(WindowInfo* win) {
    ClearSelection(win, true);
    RemoveNotifications(win, 1);
    RemoveNotifications(win, 4);
}

}  // namespace

bool LoadViewerDocument(const void* data, size_t size) {
    WindowInfo* win = gWindow;
    if (!win)
        return false;
    ClearForNewDocument(win);
    win->LoadDocument(data, size, EngineTypeForBytes(data, size));
    // Success is read from dm, the document model that is set after loading.
    return win->dm != nullptr;
}

ViewerEngine* OpenViewerEngine(const void* data, size_t size, ViewerFormat format, HWND owner,
                               const wchar_t* displayName, bool* cancelled) {
    if (cancelled)
        *cancelled = false;
    int engineType = format == ViewerFormat::Xps ? ENGINE_TYPE_XPS : ENGINE_TYPE_PDF;
    PasswordPrompt prompt(owner, displayName ? displayName : L"");
    BaseEngine* engine = CreateEngine(engineType, data, size, &prompt);
    starttrace::Mark(starttrace::Milestone::EngineOpened);
    if (!engine) {
        // A null engine alone doesn't tell a refused password from an unreadable document; the
        // prompt does.
        if (cancelled)
            *cancelled = prompt.Cancelled();
        return nullptr;
    }
    return new (std::nothrow) ViewerEngine{engine, engineType};
}

// Takes ownership whatever the result: the record is deleted at once, and the engine too when
// there is no viewer to receive it.
bool LoadViewerEngine(ViewerEngine* opened) {
    WindowInfo* win = gWindow;
    if (!opened)
        return false;
    BaseEngine* engine = opened->engine;
    int engineType = opened->engineType;
    delete opened;
    if (!win) {
        delete engine;
        return false;
    }
    ClearForNewDocument(win);
    win->LoadDocument(engine, engineType);
    return win->dm != nullptr;
}

std::wstring ViewerEngineAuthor(const ViewerEngine* opened) {
    WCHAR* author = opened ? opened->engine->DocumentProperty("Author") : nullptr;
    // Copied before the C string is freed; a missing property gives an empty string.
    std::wstring text = author ? author : L"";
    free(author);
    return text;
}

void ReleaseViewerEngine(ViewerEngine* opened) {
    if (!opened)
        return;
    delete opened->engine;
    delete opened;
}

void CopyViewerSelection() {
    WindowInfo* win = gWindow;
    if (!win || !win->dm)
        return;
    HWND focus;
    if (FocusInToolbarBox(win, &focus))
        SendMessageW(focus, WM_COPY, 0, 0);
    else if (win->showSelection)
        CopySelection(win);
}

// Order matters: page work, searching and printing are ended before win is deleted. gWindow is
// cleared only if it names this window, as a viewer that failed during creation was never stored
// there.
void TearDownViewer(WindowInfo* win) {
    if (!win)
        return;
    win->StopPageWork();
    if (win->presentation)
        ExitFullScreen(win);
    if (gWindow == win)
        gWindow = nullptr;
    DestroyToolbarImages(win);
    AbortFind(win, true);
    WaitForPrintThread(win);
    delete win;
}

void DestroyViewer(WindowInfo* win) {
    if (!win)
        return;
    // Saved first, because TearDownViewer deletes win.
    HWND frame = win->hwndFrame;
    TearDownViewer(win);
    if (frame)
        DestroyWindow(frame);
}

void ReleaseViewerResources() {
    // The viewer goes before the brushes and font its windows may still use.
    if (gWindow)
        DestroyViewer(gWindow);
    DeleteViewerResources();
}

bool ViewerInFullScreen() { return gWindow && (gWindow->fullScreen || gWindow->presentation); }

void UpdateToolbarState() { UpdateToolbarState(gWindow); }

void ShowOrHideToolbar() {
    WindowInfo* win = gWindow;
    if (!win)
        return;
    HWND focus;
    // A hidden box would keep the keyboard focus, so the frame takes it first.
    if (!gViewerSettings.toolbarVisible && FocusInToolbarBox(win, &focus))
        SetFocus(win->hwndFrame);
    if (win->hwndReBar)
        ShowWindow(win->hwndReBar, gViewerSettings.toolbarVisible ? SW_SHOW : SW_HIDE);
    RectI client = ClientRect(win->hwndFrame);
    // The frame's size hasn't changed, so Windows sends no WM_SIZE; this one makes the frame lay
    // out its children again. With a 600 pixel high client area, a 28 pixel rebar and no contents
    // box, the canvas goes from 572 to 600 pixels when the toolbar is hidden.
    SendMessageW(win->hwndFrame, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.dx, client.dy));
}

/*
 * Stands between a host and the viewer, whose one window is the process-wide gWindow. Opening is
 * split in two: OpenDocument only turns bytes or a file into an engine, and the caller then passes
 * that engine to ShowDocument or DiscardDocument. The other calls are handed on to the frame,
 * cache and settings code, with a check for the window where one is needed.
 */
#include "TvPdfViewer/Viewer.h"

#include <cstdlib>

#include "TvPdfViewer/document/EngineManager.h"
#include "TvPdfViewer/frame/PdfViewer.h"
#include "TvPdfViewer/PdfXpsFrame.h"
#include "TvPdfViewer/render/RenderCache.h"
#include "TvPdfViewer/document/UIWorkQueue.h"
#include "TvPdfViewer/frame/ViewerFullScreen.h"
#include "TvPdfViewer/frame/ViewerSettings.h"
#include "TvPdfViewer/frame/WindowInfo.h"
#include "base/FileUtil.h"

namespace viewer {

namespace {

// A kind named by the host is passed on without a look at the bytes. Only FromBytes examines them,
// and whatever is not recognised as XPS counts as PDF, damaged data included.
ViewerFormat FormatOf(DocumentKind kind, const void* data, size_t size) {
    switch (kind) {
        case DocumentKind::Pdf:
            return ViewerFormat::Pdf;
        case DocumentKind::Xps:
            return ViewerFormat::Xps;
        case DocumentKind::FromBytes:
            break;
    }
    return EngineTypeForBytes(data, size) == ENGINE_TYPE_XPS ? ViewerFormat::Xps : ViewerFormat::Pdf;
}

}  // namespace

void StartProcess() { StartRenderCache(); }

void StopProcess() {
    ReleaseViewerResources();
    DiscardQueuedWorkItems();
    StopRenderCache();
}

ViewerWindows* Create(HWND parent, HINSTANCE instance) { return CreateViewer(parent, instance); }

void Destroy() {
    if (gWindow)
        DestroyViewer(gWindow);
    ReleaseViewerResources();
}

ViewerEngine* OpenDocument(const DocumentSource& source, HWND owner, bool* cancelled) {
    if (cancelled)
        *cancelled = false;
    const void* data = source.data;
    size_t size = source.size;
    char* fileBytes = nullptr;
    // Bytes win over a path: with both given, the file is not read and size stays the caller's.
    if (!data && source.path) {
        fileBytes = ReadWholeFile(source.path, &size);
        data = fileBytes;
    }
    // Stays null, with *cancelled false, when there are no bytes to open; a caller can so tell
    // this from a cancelled password.
    ViewerEngine* opened = nullptr;
    if (data)
        opened = OpenViewerEngine(data, size, FormatOf(source.kind, data, size), owner, source.displayName,
                                  cancelled);
    // The engine works on its own copy.
    free(fileBytes);
    return opened;
}

std::wstring DocumentAuthor(const ViewerEngine* opened) { return ViewerEngineAuthor(opened); }

bool ShowDocument(ViewerEngine* opened) { return LoadViewerEngine(opened); }

void DiscardDocument(ViewerEngine* opened) { ReleaseViewerEngine(opened); }

void CloseDocument() {
    if (gWindow && gWindow->dm)
        OnViewerCommand(gWindow, CmdCloseDocument);
}

void Command(int id) {
    if (CanDo(id))
        OnViewerCommand(gWindow, id);
}

void ShowToolbar(bool show) {
    gViewerSettings.toolbarVisible = show;
    ShowOrHideToolbar();
    UpdateToolbarState();
}

// The leading :: picks the global function of the same name, which also takes the window.
void EnterFullScreen(bool presentation) {
    if (gWindow)
        ::EnterFullScreen(gWindow, presentation);
}

void LeaveFullScreen() {
    if (gWindow)
        ExitFullScreen(gWindow);
}

}  // namespace viewer

// The PDF/XPS viewer as a host sees it: the one viewer header the reader's
// shell includes. Everything here runs on the UI thread. The viewer is one
// per process; what it is made of (its window record, display model and
// engines) stays behind this face.
//
// Life of a viewer: StartProcess once at start-up, Create in the host's
// window, OpenDocument (before the document replaces what is shown) and
// ShowDocument, commands and queries, Destroy, and StopProcess at exit.
#pragma once
#include <windows.h>

#include <cstddef>
#include <string>

#include "TvPdfViewer/model/DisplayMode.h"
#include "TvPdfViewer/frame/ViewerCommands.h"

// The viewer's windows, handed to the host, which frees the record with free().
struct ViewerWindows {
    HWND hwndParent;
    HWND hwndFrame;
    HWND hwndCanvas;
    // None while the viewer has no toolbar of its own.
    HWND hwndReBar;
};

// A document's engine opened before the viewer shows it.
struct ViewerEngine;

// Sent by the viewer to its host window (the frame's parent) when the user
// asks it for full screen or presentation, or to leave them (its keys F5 and
// Escape, its own commands, closing its document): wParam is a
// FullScreenRequest. A host that owns full screen answers nonzero and then
// tells the viewer through viewer::EnterFullScreen / LeaveFullScreen; when
// the host answers zero the viewer covers the screen on its own.
constexpr UINT WM_VIEWER_FULLSCREEN_REQUEST = WM_APP + 0x40;

namespace viewer {

enum class FullScreenRequest : WPARAM {
    ToggleFullScreen = 1,
    TogglePresentation = 2,
    Leave = 3,
};

// The process-wide render cache with its render thread, and at exit the
// work that background threads left for the UI thread.
void StartProcess();
void StopProcess();

// The viewer's windows inside `parent`; none while a viewer exists or when
// they cannot be created.
ViewerWindows* Create(HWND parent, HINSTANCE instance);
// The viewer, its windows and its process-wide brushes and bitmaps; the
// host frees the ViewerWindows record afterwards.
void Destroy();

// What the host has told the bytes to be; FromBytes, for a host that has not
// looked: XPS when the bytes start like a ZIP archive, PDF otherwise. A named
// kind that the bytes contradict opens nothing.
enum class DocumentKind { FromBytes, Pdf, Xps };

// What is to be opened: the bytes (copied) or, without them, the file at
// `path`; the display name is what the password prompt names.
struct DocumentSource {
    const void* data = nullptr;
    size_t size = 0;
    const wchar_t* path = nullptr;
    DocumentKind kind = DocumentKind::FromBytes;
    const wchar_t* displayName = nullptr;
};

// Opens the document's engine with a password prompt owned by `owner`;
// none when the viewer cannot show it, or when the user cancelled the
// password (`*cancelled` is then true).
ViewerEngine* OpenDocument(const DocumentSource& source, HWND owner, bool* cancelled);
// The author the opened document names in its properties; empty when none.
std::wstring DocumentAuthor(const ViewerEngine* opened);
// Shows an opened engine in the viewer (Create first); takes it over.
bool ShowDocument(ViewerEngine* opened);
// Frees an opened engine that is not shown after all.
void DiscardDocument(ViewerEngine* opened);
// Closes the shown document; the viewer stays.
void CloseDocument();

// Whether a document is shown.
bool HasDocument();
// Runs one of the viewer's commands (ViewerCommands.h) as its toolbar and
// keys do; nothing while no document is shown.
void Command(int id);
// Whether Command(id) would act now (for the host's enabled states).
bool CanDo(int id);

// What the host's menus and status bar show of the viewer.
struct State {
    bool hasDocument = false;  // a document laid out in the viewer
    int page = 0;              // the current page, 1-based
    int pageCount = 0;
    std::wstring pageLabel;    // the page's label where it is not its number
    int zoomPercent = 0;       // the zoom in use, also in the fit modes
    DisplayMode displayMode = DisplayMode::Automatic;
    bool hasToc = false;       // an outline (or attachments) to show
    bool tocShown = false;
    bool fullScreen = false;   // the viewer shows its full-screen look
    bool presentation = false;
};
State QueryState();
// One of the six layouts (not Automatic).
void SetDisplayMode(DisplayMode mode);
// The viewer's own toolbar, which a host with its own bars hides.
void ShowToolbar(bool show);

// Full screen is the host's: these only change the viewer's look. The host
// first makes its window cover the screen, then calls EnterFullScreen; the
// frame is placed over its monitor without toolbar, table of contents or
// edge. Presentation (a document must be shown) also lays out one page at a
// time fitted to the screen on black and hides the idle cursor. Entering
// one look leaves the other.
void EnterFullScreen(bool presentation);
void LeaveFullScreen();

}  // namespace viewer

// What the reader's main frame calls to embed the PDF/XPS viewer, all on
// the UI thread.
//
// Per document: CreateViewer (the host makes the returned frame window its
// client window), LoadViewerDocument, and on close DestroyViewer(gWindow),
// ReleaseViewerResources and free() of the ViewerWindows record. The
// process's render cache (RenderCache.h) is started at start-up and stopped
// at exit; CreateViewer starts it if the host has not.
//
// The host's own commands reach the viewer through gWindow (WindowInfo.h),
// always after checking that gWindow and its dm exist: the zoom commands
// through ZoomAroundSelection (ViewerZoom.h), go to page through
// GoToPageCommand (ViewerGoToPage.h), the page commands through
// gWindow->dm's PageForward, PageBack, FirstPage and LastPage.
#pragma once
#include <windows.h>

#include <cstddef>
#include <string>

#include "TvPdfViewer/WindowInfo.h"
#include "TvPdfViewer/ViewerZoom.h"
#include "TvPdfViewer/ViewerGoToPage.h"

// Sent to the host window (the viewer frame's parent) when the viewer enters
// full screen or presentation (wParam 1; the frame is then placed over its
// monitor) and after it has left it (wParam 0). A host that shows the viewer
// in a smaller window makes its own window cover the screen meanwhile.
// Switching from one mode to the other sends both, leaving first.
constexpr UINT WM_VIEWER_FULLSCREEN = WM_APP + 0x40;

// The viewer's windows, handed to the host, which frees the record with free().
struct ViewerWindows {
    HWND hwndParent;
    HWND hwndFrame;
    HWND hwndCanvas;
    // None while the viewer has no toolbar of its own.
    HWND hwndReBar;
};

// Creates the viewer's windows inside the host window and makes it gWindow;
// none (with everything released) on failure or while a viewer exists.
ViewerWindows* CreateViewer(HWND hwndParent, HINSTANCE instance);
// Opens a copy of the document's bytes (PDF, or XPS when they start like a
// ZIP archive). False when there is no viewer or the document cannot be
// opened; the viewer then shows that it could not load the document.
bool LoadViewerDocument(const void* data, size_t size);

// A document's engine opened before a viewer shows it, so that a document
// that cannot be shown never replaces the one on screen.
class BaseEngine;
struct ViewerEngine {
    BaseEngine* engine;
    int engineType;
};
// What the host has told the bytes to be.
enum class ViewerFormat { Pdf, Xps };
// Opens a copy of the bytes as a document of that format, asking for a
// password in a dialog owned by `owner` that names `displayName`. None when
// they are no document the viewer can show, or when the user cancelled the
// password (`*cancelled` is then true).
ViewerEngine* OpenViewerEngine(const void* data, size_t size, ViewerFormat format, HWND owner,
                               const wchar_t* displayName, bool* cancelled);
// The author the opened document names in its properties; empty when none.
std::wstring ViewerEngineAuthor(const ViewerEngine* opened);
// Shows an opened engine in the viewer (CreateViewer first); takes it over.
bool LoadViewerEngine(ViewerEngine* opened);
// Frees an opened engine that is not shown after all.
void ReleaseViewerEngine(ViewerEngine* opened);
// Copies the text of the focused page or find box, or the selection.
void CopyViewerSelection();
// Stops everything working for the viewer, deletes it and its windows.
void DestroyViewer(WindowInfo* win);
// Destroys a remaining viewer, then the process-wide brushes, font and bitmap.
void ReleaseViewerResources();
// The viewer's toolbar: button states, and shown or hidden by
// gViewerSettings.toolbarVisible (ViewerSettings.h).
void UpdateToolbarState();
void ShowOrHideToolbar();

// Whether the viewer is in its full screen or presentation mode.
bool ViewerInFullScreen();
// Puts the viewer into its full screen (the host's own full screen with a
// PDF or XPS document shown).
void EnterViewerFullScreen();
// Leaves either mode (as Escape does).
void LeaveViewerFullScreen();

// What the host's menus and status bar show of the viewer.
struct ViewerState {
    bool hasDocument = false;  // a document laid out in the viewer
    int page = 0;              // the current page, 1-based
    int pageCount = 0;
    std::wstring pageLabel;    // the page's label where it is not its number
    int zoomPercent = 0;       // the zoom in use, also in the fit modes
    DisplayMode displayMode = DisplayMode::Automatic;
    bool hasToc = false;       // an outline (or attachments) to show
    bool tocShown = false;
    bool presentation = false;
};
ViewerState QueryViewerState();
// Runs one of the viewer's own commands (ViewerCommands.h), as its toolbar,
// keys and links do.
void RunViewerCommand(int command);
// One of the six layouts (not Automatic).
void SetViewerDisplayMode(DisplayMode mode);

// DestroyViewer without destroying the frame window (which is being
// destroyed already when its WM_DESTROY calls this).
void TearDownViewer(WindowInfo* win);

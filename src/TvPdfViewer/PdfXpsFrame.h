// The embedding functions of the PDF/XPS viewer, all on the UI thread. The
// reader's shell reaches the viewer through Viewer.h, which is built on
// these.
//
// Per document: CreateViewer (the host makes the returned frame window its
// client window), LoadViewerDocument, and on close DestroyViewer(gWindow),
// ReleaseViewerResources and free() of the ViewerWindows record. The
// process's render cache is started at start-up and stopped at exit
// (viewer::StartProcess and StopProcess); CreateViewer starts it if the host
// has not.
#pragma once
#include <windows.h>

#include <cstddef>
#include <string>

#include "TvPdfViewer/Viewer.h"
#include "TvPdfViewer/frame/WindowInfo.h"
#include "TvPdfViewer/canvas/ViewerZoom.h"
#include "TvPdfViewer/dialogs/ViewerGoToPage.h"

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

// Whether the viewer shows its full screen or presentation look.
bool ViewerInFullScreen();

// DestroyViewer without destroying the frame window (which is being
// destroyed already when its WM_DESTROY calls this).
void TearDownViewer(WindowInfo* win);

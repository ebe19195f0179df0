// The viewer's windows: the frame that holds the others and handles commands,
// and the canvas that shows the pages and carries the scroll bars.
#pragma once
#include <windows.h>

class WindowInfo;

constexpr WCHAR VIEWER_FRAME_CLASS[] = L"Tavrel_PDF_XPS_FRAME";
constexpr WCHAR VIEWER_CANVAS_CLASS[] = L"TAVREL_PDF_CANVAS";
constexpr WCHAR VIEWER_SPLITTER_CLASS[] = L"Spliter";

// GDI objects and cursors shared by every viewer of the process.
struct ViewerGdiResources {
    HCURSOR cursorArrow;
    HCURSOR cursorIBeam;
    HCURSOR cursorHand;
    HCURSOR cursorDrag;
    HCURSOR cursorSizeAll;
    HCURSOR cursorSizeWE;
    HCURSOR cursorNo;
    HBRUSH canvasBrush;
    HBRUSH pageBrush;
    HBRUSH presentationBrush;
    HFONT uiFont;
};

extern ViewerGdiResources gViewerRes;

// Loads what is missing of gViewerRes; false when something cannot be made.
bool LoadViewerResources(HINSTANCE instance);
// Deletes the brushes and the font (cursors stay).
void DeleteViewerResources();

// Frame WM_SIZE (sized) and WM_MOVE: the canvas's edge, and with sized the
// places of the toolbar, the table of contents and the canvas.
void LayoutViewerFrame(WindowInfo* win, bool sized);
void OnViewerCommand(WindowInfo* win, int id);

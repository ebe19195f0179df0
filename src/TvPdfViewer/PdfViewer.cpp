// The viewer's window classes and its process-wide GDI objects.
#include "TvPdfViewer/PdfViewer.h"

#include "TvPdfViewer/LinkHandler.h"
#include "TvPdfViewer/Notifications.h"
#include "TvPdfViewer/TocBox.h"
#include "TvPdfViewer/ViewerResources.h"

// Registers the viewer's four window classes and keeps one process-wide set of cursors, brushes
// and a UI font. LoadViewerResources can run again without leaking, because it creates a brush or
// the font only while its slot is null. DeleteViewerResources empties those slots, so a later load
// builds them afresh.
ViewerGdiResources gViewerRes = {};

namespace {

bool RegisterClassOnce(HINSTANCE instance, const WCHAR* name, UINT style, WNDPROC proc, HCURSOR cursor,
                       HBRUSH background) {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    // Registering a name twice for one instance fails, so a class that is already there counts as
    // success.
    if (GetClassInfoExW(instance, name, &wc))
        return true;
    wc = {};
    wc.cbSize = sizeof(wc);
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    return RegisterClassExW(&wc) != 0;
}

template <typename T>
void DeleteGdiObject(T& object) {
    if (object)
        DeleteObject(object);
    // The null lets the next LoadViewerResources create the object again and makes a second delete
    // harmless.
    object = nullptr;
}

}  // namespace

bool RegisterViewerClasses(HINSTANCE instance) {
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    // The chain stops at the first failure. Classes registered by then stay, and a repeated call
    // passes over them.
    return RegisterClassOnce(instance, kViewerFrameClass, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, ViewerFrameProc,
                             arrow, nullptr) &&
           RegisterClassOnce(instance, kViewerCanvasClass, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, ViewerCanvasProc,
                             arrow, nullptr) &&
           // The splitter between table of contents and canvas.
           RegisterClassOnce(instance, kViewerSplitterClass, CS_HREDRAW | CS_VREDRAW, TocSplitterProc,
                             LoadCursorW(nullptr, IDC_SIZEWE), GetSysColorBrush(COLOR_BTNFACE)) &&
           RegisterClassOnce(instance, NOTIFICATION_WND_CLASS_NAME, CS_HREDRAW | CS_VREDRAW, NotificationWnd::WndProc,
                             LoadCursorW(nullptr, IDC_APPSTARTING), GetSysColorBrush(COLOR_BTNFACE));
}

bool LoadViewerResources(HINSTANCE instance) {
    ViewerGdiResources& res = gViewerRes;
    res.cursorArrow = LoadCursorW(nullptr, IDC_ARROW);
    res.cursorIBeam = LoadCursorW(nullptr, IDC_IBEAM);
    res.cursorSizeAll = LoadCursorW(nullptr, IDC_SIZEALL);
    res.cursorSizeWE = LoadCursorW(nullptr, IDC_SIZEWE);
    res.cursorNo = LoadCursorW(nullptr, IDC_NO);
    res.cursorDrag = LoadCursorW(instance, MAKEINTRESOURCEW(IDC_VIEWER_DRAG));
    res.cursorHand = LoadCursorW(nullptr, IDC_HAND);
    // The fallback needs cursorDrag, so that one has to be loaded first.
    if (!res.cursorHand)
        res.cursorHand = res.cursorDrag;
    if (!res.canvasBrush)
        res.canvasBrush = CreateSolidBrush(RGB(0x33, 0x33, 0x33));
    if (!res.pageBrush)
        res.pageBrush = CreateSolidBrush(RGB(0xFF, 0xFF, 0xFF));
    if (!res.presentationBrush)
        res.presentationBrush = CreateSolidBrush(RGB(0, 0, 0));
    if (!res.uiFont) {
        NONCLIENTMETRICSW ncm = {};
        ncm.cbSize = sizeof(ncm);
        // If the metrics can't be read, uiFont stays null and the load reports failure.
        if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0))
            res.uiFont = CreateFontIndirectW(&ncm.lfMessageFont);
    }
    BuildAllowedSchemes();
    return res.cursorArrow && res.cursorDrag && res.canvasBrush && res.pageBrush && res.presentationBrush &&
           res.uiFont;
}

// The cursors are left alone: LoadCursorW returns shared ones, which must not be destroyed.
void DeleteViewerResources() {
    ViewerGdiResources& res = gViewerRes;
    DeleteGdiObject(res.canvasBrush);
    DeleteGdiObject(res.pageBrush);
    DeleteGdiObject(res.presentationBrush);
    DeleteGdiObject(res.uiFont);
}

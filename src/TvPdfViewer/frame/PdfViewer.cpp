// The viewer's process-wide GDI objects and cursors.
#include "TvPdfViewer/frame/PdfViewer.h"

#include "TvPdfViewer/links/LinkHandler.h"
#include "TvPdfViewer/frame/ViewerResources.h"

ViewerGdiResources gViewerRes = {};

namespace {

template <typename T>
void DeleteGdiObject(T& object) {
    if (object)
        DeleteObject(object);
    object = nullptr;
}

}  // namespace

bool LoadViewerResources(HINSTANCE instance) {
    ViewerGdiResources& res = gViewerRes;
    res.cursorArrow = LoadCursorW(nullptr, IDC_ARROW);
    res.cursorIBeam = LoadCursorW(nullptr, IDC_IBEAM);
    res.cursorSizeAll = LoadCursorW(nullptr, IDC_SIZEALL);
    res.cursorSizeWE = LoadCursorW(nullptr, IDC_SIZEWE);
    res.cursorNo = LoadCursorW(nullptr, IDC_NO);
    res.cursorDrag = LoadCursorW(instance, MAKEINTRESOURCEW(IDC_VIEWER_DRAG));
    res.cursorHand = LoadCursorW(nullptr, IDC_HAND);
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
        if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0))
            res.uiFont = CreateFontIndirectW(&ncm.lfMessageFont);
    }
    BuildAllowedSchemes();
    return res.cursorArrow && res.cursorDrag && res.canvasBrush && res.pageBrush && res.presentationBrush &&
           res.uiFont;
}

void DeleteViewerResources() {
    ViewerGdiResources& res = gViewerRes;
    DeleteGdiObject(res.canvasBrush);
    DeleteGdiObject(res.pageBrush);
    DeleteGdiObject(res.presentationBrush);
    DeleteGdiObject(res.uiFont);
}

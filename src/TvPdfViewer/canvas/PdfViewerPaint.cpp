// Painting the canvas: the background, each visible page from the render
// cache, and what is shown while a page is missing.
#include "TvPdfViewer/frame/PdfViewer.h"
#include "TvPdfViewer/render/RenderCache.h"
#include "TvPdfViewer/model/ViewerInvariant.h"
#include "TvPdfViewer/select/Selection.h"
#include "TvPdfViewer/frame/WindowInfo.h"
#include "base/StartTrace.h"
#include "winkit/WinUtil.h"

namespace {

constexpr char SOURCE_UNIT[] = "TvPdfViewer/PdfViewer";

constexpr WCHAR LOAD_ERROR_TEXT[] = L"文档加载错误";
constexpr WCHAR CANNOT_RENDER_TEXT[] = L"不能渲染当前页面";
constexpr WCHAR RENDERING_TEXT[] = L"正在渲染，请稍等...";
constexpr COLORREF LOAD_ERROR_COLOR = RGB(255, 216, 0);
// A page missing for this long says so; before that it is repainted.
constexpr UINT SHOW_RENDERING_AFTER_MS = 1000;
constexpr UINT REPAINT_MISSING_MS = 250;

void DrawMessage(HDC hdc, RectI rect, const WCHAR* text, COLORREF color) {
    HFONT font = CreateDialogFont(hdc);
    HGDIOBJ oldFont = SelectObject(hdc, font);
    SetBkMode(hdc, TRANSPARENT);
    COLORREF oldColor = SetTextColor(hdc, color);
    DrawCenteredText(hdc, rect, text);
    SetTextColor(hdc, oldColor);
    // The old font goes back first, because a font must not be deleted while it is selected into a
    // device context.
    SelectObject(hdc, oldFont);
    DeleteObject(font);
}

void FillRectI(HDC hdc, RectI rect, HBRUSH brush) {
    RECT rc = rect.ToRECT();
    FillRect(hdc, &rc, brush);
}

}  // namespace

// Picks one of three pictures: the error text when a document was opened but has no model, the
// pages when it has one, and the bare background when nothing is open.
void WindowInfo::PaintCanvas() {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwndCanvas, &ps);
    // Without a device context there is nothing to draw on, and EndPaint is skipped too.
    if (!hdc)
        return;
    RectI client = ClientRect(hwndCanvas);
    if (docOpened && !dm) {
        // The document could not be opened.
        FillRect(hdc, &ps.rcPaint, gViewerRes.canvasBrush);
        DrawMessage(hdc, client, LOAD_ERROR_TEXT, LOAD_ERROR_COLOR);
    } else {
        // With a buffer the whole picture is composed off screen and reaches the window in one
        // step through Flush, which avoids flicker. The error branch above does without it and
        // uses the window's own context.
        HDC target = buffer ? buffer->GetDC() : hdc;
        if (docOpened)
            DrawDocument(target, client);
        else
            FillRectI(target, client, gViewerRes.canvasBrush);
        if (buffer)
            buffer->Flush(hdc);
    }
    EndPaint(hwndCanvas, &ps);
}

void WindowInfo::DrawDocument(HDC hdc, RectI area) {
    FillRectI(hdc, area, presentation ? gViewerRes.presentationBrush : gViewerRes.canvasBrush);
    RenderCache* cache = TheRenderCache();
    // Stays true only while each page painted below reports a delay of 0; one missing or failed
    // page clears it for this pass.
    bool complete = dm != nullptr;
    for (int pageNo = 1; dm && pageNo <= dm->PageCount(); pageNo++) {
        const PageInfo* pageInfo = dm->PageInfoFor(pageNo);
        // Pages out of view are passed over and do not count against complete.
        if (!pageInfo || 0.0f == pageInfo->visibleRatio)
            continue;
        if (!TV_INVARIANT(SOURCE_UNIT, pageInfo->shown))
            continue;
        SizeI viewport = dm->ViewportSize();
        // The part of the page inside the viewport. A page reaching from y = -200 to 800 in a
        // viewport 600 high gives 0 to 600, so the messages below are centred in what the user
        // sees, not in the whole page.
        RectI bounds = pageInfo->pageOnScreen.Intersect(RectI(0, 0, viewport.dx, viewport.dy));

        const RectI& page = pageInfo->pageOnScreen;
        // The blank page is drawn first, so that a page still missing from the cache shows as
        // paper under its message.
        HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(NULL_PEN));
        HGDIOBJ oldBrush = SelectObject(hdc, gViewerRes.pageBrush);
        // Without a pen the right and bottom edges are left out: +1.
        Rectangle(hdc, page.x, page.y, page.x + page.dx + 1, page.y + page.dy + 1);
        SelectObject(hdc, oldBrush);
        SelectObject(hdc, oldPen);

        // A delay of 0 means painted. DelayFailed is tested before the comparison in milliseconds
        // so that it is not taken for a waiting time; without a cache each visible page ends
        // there. A delay of 400 asks for another paint in 250 ms, and one of 1000 shows the
        // waiting text.
        UINT delay = cache ? cache->PaintPage(hdc, bounds, dm, pageNo, pageInfo, this) : DelayFailed;
        complete = complete && delay == 0;
        if (delay == DelayFailed)
            DrawMessage(hdc, bounds, CANNOT_RENDER_TEXT, RGB(0, 0, 0));
        else if (delay >= SHOW_RENDERING_AFTER_MS)
            DrawMessage(hdc, bounds, RENDERING_TEXT, RGB(0, 0, 0));
        else if (delay != 0)
            RepaintAsync(REPAINT_MISSING_MS);
    }
    // Drawn after the pages so that it lies on top of them.
    if (showSelection)
        PaintSelection(this, hdc);
    // Once the visible pages of a document are first painted in full.
    if (complete && !firstPaintReported) {
        firstPaintReported = true;
        starttrace::ReportFirstPagePainted();
    }
}

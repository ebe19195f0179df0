/*
 * Shows one page of a print job as a scaled sheet of paper. SetPage has the job draw the page into
 * an enhanced metafile measured against the real printer, and Paint plays that recording into the
 * rectangle PaperRect computes. Resizing therefore only replays the recording and does not call
 * the job again. SetPrintPreviewInfo must come first, since SetPage refuses to work without its
 * three pointers.
 */
#include "winkit/PrintPreviewWindow.h"

#include "winkit/PrintJob.h"
#include "winkit/Printer.h"

namespace winkit {

namespace {
constexpr int kPaperGap = 10;      // space around the paper, in pixels
constexpr int kShadowDepth = 4;
}  // namespace

PrintPreviewWindow::~PrintPreviewWindow() {
    // The window goes before the metafile, because painting still uses the recording.
    DestroyWindow();
    DropMetafile();
}

void PrintPreviewWindow::AdjustClass(WNDCLASSEXW& wc) const {
    // The sheet is scaled and centred to the client area, so a change of either dimension has to
    // repaint the whole window.
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = nullptr;  // the paint covers everything
}

void PrintPreviewWindow::SetPrintPreviewInfo(const Printer* printer, const DevModeBlock* devMode,
                                             PrintJobInfo* info, int firstPage, int lastPage) {
    // Only the pointers are kept, so the printer, device mode and job must outlive their use here.
    // No page is recorded until SetPage is called.
    printer_ = printer;
    devMode_ = devMode;
    info_ = info;
    firstPage_ = firstPage;
    lastPage_ = lastPage;
    currentPage_ = firstPage;
}

void PrintPreviewWindow::DropMetafile() {
    if (metafile_)
        DeleteEnhMetaFile(metafile_);
    metafile_ = nullptr;
}

bool PrintPreviewWindow::SetPage(int page) {
    if (!info_ || !printer_ || !devMode_ || page < firstPage_ || page > lastPage_ ||
        !info_->IsValidPage(static_cast<UINT>(page)))
        return false;
    currentPage_ = page;
    HDC printerDC = printer_->CreatePrinterDC(devMode_->Get());
    if (!printerDC) {
        // Without a printer DC the page number still changes, but the old recording is dropped so
        // that it cannot appear under the new number.
        DropMetafile();
        return true;
    }
    paper_ = {GetDeviceCaps(printerDC, PHYSICALWIDTH), GetDeviceCaps(printerDC, PHYSICALHEIGHT)};
    offset_ = {GetDeviceCaps(printerDC, PHYSICALOFFSETX), GetDeviceCaps(printerDC, PHYSICALOFFSETY)};
    // The metafile's frame is the paper, in hundredths of a millimetre.
    RECT frame = {0, 0, MulDiv(paper_.cx, 2540, GetDeviceCaps(printerDC, LOGPIXELSX)),
                  MulDiv(paper_.cy, 2540, GetDeviceCaps(printerDC, LOGPIXELSY))};
    HDC recorder = CreateEnhMetaFileW(printerDC, nullptr, &frame, nullptr);
    HENHMETAFILE recorded = nullptr;
    if (recorder) {
        UINT index = static_cast<UINT>(page);
        info_->PrePrintPage(index, recorder);
        // The result is ignored: whatever was drawn up to a cancellation is still shown.
        info_->PrintPage(index, recorder);
        info_->PostPrintPage(index, recorder);
        recorded = CloseEnhMetaFile(recorder);
    }
    DropMetafile();
    // The metafile is null if recording failed, and Paint then leaves the sheet blank. Nothing
    // here invalidates the window, so the new page appears with the next paint.
    metafile_ = recorded;
    DeleteDC(printerDC);
    return true;
}

bool PrintPreviewWindow::NextPage() {
    return currentPage_ < lastPage_ && SetPage(currentPage_ + 1);
}

bool PrintPreviewWindow::PrevPage() {
    return currentPage_ > firstPage_ && SetPage(currentPage_ - 1);
}

RECT PrintPreviewWindow::PaperRect() const {
    RECT client = {};
    if (Hwnd())
        GetClientRect(Hwnd(), &client);
    int roomX = client.right - 2 * kPaperGap, roomY = client.bottom - 2 * kPaperGap;
    // An empty rectangle means there is nothing to show: no paper size is known or the window is
    // too small for the gaps. Paint relies on this before dividing by the paper size.
    if (paper_.cx <= 0 || paper_.cy <= 0 || roomX <= 0 || roomY <= 0)
        return RECT{};
    // The paper's proportions, as large as the window allows.
    int width = roomX, height = MulDiv(roomX, paper_.cy, paper_.cx);
    if (height > roomY) {
        height = roomY;
        width = MulDiv(roomY, paper_.cx, paper_.cy);
    }
    int left = (client.right - width) / 2, top = (client.bottom - height) / 2;
    return RECT{left, top, left + width, top + height};
}

void PrintPreviewWindow::Paint(HDC dc, const RECT& client) const {
    FillRect(dc, &client, GetSysColorBrush(COLOR_APPWORKSPACE));
    RECT paper = PaperRect();
    if (IsRectEmpty(&paper))
        return;
    RECT shadow = paper;
    OffsetRect(&shadow, kShadowDepth, kShadowDepth);
    FillRect(dc, &shadow, GetSysColorBrush(COLOR_3DDKSHADOW));
    FillRect(dc, &paper, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (!metafile_)
        return;
    // The recording counts from the printable area's corner: shift it by the
    // physical offsets, scaled, so that the paper's corner meets the sheet's.
    int width = paper.right - paper.left, height = paper.bottom - paper.top;
    // Offsets are in printer dots: 100 dots on a sheet 4960 wide, shown 566 wide, shift the
    // picture by 11 pixels.
    int shiftX = MulDiv(offset_.x, width, paper_.cx), shiftY = MulDiv(offset_.y, height, paper_.cy);
    RECT target = {paper.left + shiftX, paper.top + shiftY, paper.right + shiftX,
                   paper.bottom + shiftY};
    // The shifted target reaches past the sheet's right and bottom edges, so playback is clipped
    // to the paper. RestoreDC removes the clip again.
    int saved = SaveDC(dc);
    IntersectClipRect(dc, paper.left, paper.top, paper.right, paper.bottom);
    PlayEnhMetaFile(dc, metafile_, &target);
    RestoreDC(dc, saved);
}

bool PrintPreviewWindow::ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM,
                                              LRESULT& result) {
    switch (msg) {
    case WM_ERASEBKGND:
        // Claims the background is erased, which avoids a flash before the buffered paint.
        result = 1;
        return true;
    case WM_PRINTCLIENT:
    case WM_PAINT: {
        PAINTSTRUCT ps = {};
        // WM_PRINTCLIENT brings its own DC in wParam and must not be paired with BeginPaint or
        // EndPaint.
        HDC target = msg == WM_PAINT ? BeginPaint(hwnd, &ps) : reinterpret_cast<HDC>(wParam);
        RECT client = {};
        GetClientRect(hwnd, &client);
        // Drawn off screen and copied once: no flicker while paging.
        HDC buffer = CreateCompatibleDC(target);
        // Made from the target DC, since a new memory DC holds a monochrome bitmap and would give
        // a monochrome buffer.
        HBITMAP bitmap = CreateCompatibleBitmap(target, client.right, client.bottom);
        if (buffer && bitmap) {
            HGDIOBJ old = SelectObject(buffer, bitmap);
            Paint(buffer, client);
            BitBlt(target, 0, 0, client.right, client.bottom, buffer, 0, 0, SRCCOPY);
            SelectObject(buffer, old);
        } else {
            // When no buffer can be made, the page is drawn directly, which may flicker but is
            // complete.
            Paint(target, client);
        }
        if (bitmap)
            DeleteObject(bitmap);
        if (buffer)
            DeleteDC(buffer);
        if (msg == WM_PAINT)
            EndPaint(hwnd, &ps);
        result = 0;
        return true;
    }
    default:
        return false;
    }
}

}  // namespace winkit

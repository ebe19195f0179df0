/*
 * Replays one recorded page as a sheet of paper that can be zoomed and scrolled.
 * SetPrintPreviewInfo has to supply the printer, device mode and page callbacks first; SetPage
 * then measures the paper on a printer DC and records the page, and painting plays that recording
 * without calling the callbacks again. PaperPixels and PaperRect derive the sheet's size and place
 * from the paper's device units, the zoom and scroll_. A new recording, zoom or window size ends
 * in UpdateScrollBars, which pulls scroll_ back into range.
 */
#include "winkit/PrintPreviewWindow.h"

#include "winkit/PrintJob.h"
#include "winkit/Printer.h"

namespace winkit {

namespace {
constexpr int PAPER_GAP = 10;      // space around the paper, in pixels
constexpr int SHADOW_DEPTH = 4;
constexpr int SCROLL_LINE = 20;    // pixels per arrow click or wheel line
// Zoom in and out step through these, in percent of the actual size.
constexpr int ZOOM_STEPS[] = {10, 25, 50, 75, 100, 125, 150, 200, 300, 400};
// ZOOM_STEPS must stay in ascending order: its ends serve as the limits here, ZoomIn takes the
// first larger step and ZoomOut the last smaller one.
constexpr int MIN_ZOOM = ZOOM_STEPS[0];
constexpr int MAX_ZOOM = ZOOM_STEPS[sizeof(ZOOM_STEPS) / sizeof(ZOOM_STEPS[0]) - 1];

// The result is positive in every case: 96 stands in when there is no screen DC and when the
// reported value is zero or less.
int ScreenDpi(int axis) {
    HDC screen = GetDC(nullptr);
    int dpi = screen ? GetDeviceCaps(screen, axis) : 96;
    if (screen)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

// Where a length of `size` starts in `room`: centred when it fits, else
// scrolled by `scroll` after the gap.
int Place(int size, int room, int scroll) {
    // A size of 400 in a room of 600 starts at 100. A size of 800 starts at 10 unscrolled and at
    // -210 with the largest scroll, 220, so that it ends at 590 and the gap shows there too.
    return size + 2 * PAPER_GAP <= room ? (room - size) / 2 : PAPER_GAP - scroll;
}
}  // namespace

PrintPreviewWindow::~PrintPreviewWindow() {
    // The window goes while this object is still whole: once the base destructor runs, virtual
    // calls no longer reach this class's message handler.
    DestroyWindow();
    DropMetafile();
}

void PrintPreviewWindow::AdjustClass(WNDCLASSEXW& wc) const {
    // The paper is centred or fitted, so a resize can move all of it. These styles invalidate the
    // whole client area; WM_SIZE itself only updates the scroll bars.
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = nullptr;  // the paint covers everything
}

void PrintPreviewWindow::SetPrintPreviewInfo(const Printer* printer, const DevModeBlock* devMode,
                                             PrintJobInfo* info, int firstPage, int lastPage) {
    // Only pointers and numbers are stored, and an earlier recording stays until SetPage replaces
    // it. currentPage_ names the first page already, so that page needs its own SetPage call;
    // NextPage would go on to the one after it.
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
        // The page number has already changed, so the old recording must not stay under it. The
        // result is still true, and paper_ keeps its last measurements: a blank sheet is shown, or
        // no sheet if none was ever measured.
        DropMetafile();
        return true;
    }
    paper_ = {GetDeviceCaps(printerDC, PHYSICALWIDTH), GetDeviceCaps(printerDC, PHYSICALHEIGHT)};
    offset_ = {GetDeviceCaps(printerDC, PHYSICALOFFSETX), GetDeviceCaps(printerDC, PHYSICALOFFSETY)};
    printerDpi_ = {GetDeviceCaps(printerDC, LOGPIXELSX), GetDeviceCaps(printerDC, LOGPIXELSY)};
    // The metafile's frame is the paper, in hundredths of a millimetre.
    RECT frame = {0, 0, MulDiv(paper_.cx, 2540, GetDeviceCaps(printerDC, LOGPIXELSX)),
                  MulDiv(paper_.cy, 2540, GetDeviceCaps(printerDC, LOGPIXELSY))};
    // A paper 4960 units wide at 600 units per inch gives a frame 20997 wide, about 210 mm. Since
    // the frame is the full paper, Paint can stretch the recording to a paper-sized target at the
    // right scale.
    HDC recorder = CreateEnhMetaFileW(printerDC, nullptr, &frame, nullptr);
    HENHMETAFILE recorded = nullptr;
    if (recorder) {
        UINT index = static_cast<UINT>(page);
        info_->PrePrintPage(index, recorder);
        info_->PrintPage(index, recorder);
        info_->PostPrintPage(index, recorder);
        // Closing ends the recorder's DC as well, so it needs no DeleteDC. Without a recorder,
        // recorded stays null and the sheet is shown blank.
        recorded = CloseEnhMetaFile(recorder);
    }
    DropMetafile();
    metafile_ = recorded;
    DeleteDC(printerDC);
    // A new page is shown from its top; the paper's size may have changed.
    scroll_.y = 0;
    UpdateScrollBars();
    return true;
}

bool PrintPreviewWindow::NextPage() {
    // SetPage can still refuse the next page when info_ calls it invalid. The step then fails and
    // does not search further for a valid page.
    return currentPage_ < lastPage_ && SetPage(currentPage_ + 1);
}

bool PrintPreviewWindow::PrevPage() {
    return currentPage_ > firstPage_ && SetPage(currentPage_ - 1);
}

SIZE PrintPreviewWindow::ActualSizePixels() const {
    // Nothing is measured before the first successful printer DC; the empty size also keeps zero
    // divisors away from MulDiv.
    if (paper_.cx <= 0 || paper_.cy <= 0 || printerDpi_.cx <= 0 || printerDpi_.cy <= 0)
        return SIZE{};
    // Each axis uses its own resolution, as printers may differ in the two. At 600 printer units
    // and 96 screen pixels per inch, a paper of 4960 by 7016 becomes 794 by 1123 pixels.
    return SIZE{MulDiv(paper_.cx, ScreenDpi(LOGPIXELSX), printerDpi_.cx),
                MulDiv(paper_.cy, ScreenDpi(LOGPIXELSY), printerDpi_.cy)};
}

SIZE PrintPreviewWindow::PaperPixels(const RECT& client) const {
    if (paper_.cx <= 0 || paper_.cy <= 0)
        return SIZE{};
    if (zoomMode_ == PreviewZoom::Percent) {
        SIZE actual = ActualSizePixels();
        return SIZE{MulDiv(actual.cx, zoomPercent_, 100), MulDiv(actual.cy, zoomPercent_, 100)};
    }
    // A window with no room left inside the gaps yields an empty size, which PaperRect turns into
    // no paper at all.
    int roomX = client.right - 2 * PAPER_GAP, roomY = client.bottom - 2 * PAPER_GAP;
    if (roomX <= 0 || roomY <= 0)
        return SIZE{};
    // The paper's proportions, as wide as the window, and for a whole page
    // no taller than it either.
    SIZE size = {roomX, MulDiv(roomX, paper_.cy, paper_.cx)};
    // In a client area of 820 by 620 the room is 800 by 600. A paper of 4960 by 7016 is first
    // sized 800 by 1132; FitWidth keeps that and scrolls, while FitPage cuts it to 424 by 600.
    if (zoomMode_ == PreviewZoom::FitPage && size.cy > roomY)
        size = SIZE{MulDiv(roomY, paper_.cx, paper_.cy), roomY};
    return size;
}

// Without a window the client area counts as empty: the fit modes then give no paper, while
// Percent mode still gives its full size, placed after the gap.
RECT PrintPreviewWindow::PaperRect() const {
    RECT client = {};
    if (Hwnd())
        GetClientRect(Hwnd(), &client);
    SIZE size = PaperPixels(client);
    if (size.cx <= 0 || size.cy <= 0)
        return RECT{};
    int left = Place(size.cx, client.right, scroll_.x), top = Place(size.cy, client.bottom, scroll_.y);
    return RECT{left, top, left + size.cx, top + size.cy};
}

int PrintPreviewWindow::ZoomPercent() const {
    if (zoomMode_ == PreviewZoom::Percent)
        return zoomPercent_;
    RECT client = {};
    if (Hwnd())
        GetClientRect(Hwnd(), &client);
    SIZE actual = ActualSizePixels();
    // A sheet fitted to 424 pixels whose actual width is 794 reads as 53 percent. 100 is the
    // answer while no paper has been measured.
    return actual.cx > 0 ? MulDiv(PaperPixels(client).cx, 100, actual.cx) : 100;
}

void PrintPreviewWindow::SetZoom(PreviewZoom mode, int percent) {
    // The point at the window's centre stays there, as far as the new size
    // allows; a page that was seen whole is then seen from its top.
    RECT client = {};
    if (Hwnd())
        GetClientRect(Hwnd(), &client);
    // Must be taken before the mode and percentage change, since PaperPixels reads both.
    SIZE before = PaperPixels(client);
    zoomMode_ = mode;
    zoomPercent_ = percent < MIN_ZOOM ? MIN_ZOOM : percent > MAX_ZOOM ? MAX_ZOOM : percent;
    SIZE after = PaperPixels(client);
    if (before.cx > 0 && before.cy > 0) {
        // With a client width of 600, a scroll of 100 and a sheet growing from 800 to 1600, the
        // centre moves from 400 to 800 and the scroll becomes 500. The result may be negative or
        // too large; UpdateScrollBars clamps it.
        scroll_.x = MulDiv(scroll_.x + client.right / 2, after.cx, before.cx) - client.right / 2;
        bool wholeHeight = before.cy + 2 * PAPER_GAP <= client.bottom;
        scroll_.y = wholeHeight ? 0 : MulDiv(scroll_.y + client.bottom / 2, after.cy, before.cy) - client.bottom / 2;
    }
    UpdateScrollBars();
    if (Hwnd())
        InvalidateRect(Hwnd(), nullptr, FALSE);
}

void PrintPreviewWindow::ZoomIn() {
    // Starting from the zoom shown lets a fit mode continue smoothly: from a fitted 53 percent the
    // next step in is 75, and ZoomOut goes to 50. Both leave the fit mode for Percent.
    int current = ZoomPercent();
    for (int step : ZOOM_STEPS) {
        if (step > current) {
            SetZoom(PreviewZoom::Percent, step);
            return;
        }
    }
    SetZoom(PreviewZoom::Percent, MAX_ZOOM);
}

void PrintPreviewWindow::ZoomOut() {
    int current = ZoomPercent(), chosen = MIN_ZOOM;
    for (int step : ZOOM_STEPS) {
        // No break here: the last step below the current zoom wins. At the lowest step none is
        // smaller, and chosen stays MIN_ZOOM.
        if (step < current)
            chosen = step;
    }
    SetZoom(PreviewZoom::Percent, chosen);
}

void PrintPreviewWindow::UpdateScrollBars() {
    HWND hwnd = Hwnd();
    // SetScrollInfo can show or hide a bar, which resizes the client area and sends WM_SIZE back
    // into this method before it returns. The flag stops that recursion.
    if (!hwnd || updatingScrollBars_)
        return;
    updatingScrollBars_ = true;
    // Showing or hiding one bar changes the room for the other: settle twice.
    for (int pass = 0; pass < 2; ++pass) {
        RECT client = {};
        GetClientRect(hwnd, &client);
        SIZE size = PaperPixels(client);
        SIZE extent = {size.cx + 2 * PAPER_GAP, size.cy + 2 * PAPER_GAP};
        LONG* positions[2] = {&scroll_.x, &scroll_.y};
        const int bars[2] = {SB_HORZ, SB_VERT};
        const LONG extents[2] = {extent.cx, extent.cy}, rooms[2] = {client.right, client.bottom};
        for (int i = 0; i < 2; ++i) {
            LONG limit = extents[i] > rooms[i] ? extents[i] - rooms[i] : 0;
            // A reference into scroll_, so the clamped value is stored back. Callers rely on this
            // and may set positions out of range.
            LONG& position = *positions[i];
            position = position < 0 ? 0 : position > limit ? limit : position;
            SCROLLINFO info = {};
            info.cbSize = sizeof(info);
            info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
            // The range is inclusive. An extent of 820 in a room of 600 gives nMax 819 and nPage
            // 600, whose largest position is 220, equal to limit. When everything fits, the range
            // 0 to 0 hides the bar.
            info.nMax = limit > 0 ? extents[i] - 1 : 0;
            info.nPage = limit > 0 ? static_cast<UINT>(rooms[i]) : 0;
            info.nPos = position;
            SetScrollInfo(hwnd, bars[i], &info, TRUE);
        }
    }
    updatingScrollBars_ = false;
}

void PrintPreviewWindow::ScrollTo(int x, int y) {
    POINT before = scroll_;
    scroll_ = {x, y};
    // The comparison below has to follow the clamping: scrolling past an end leaves the position
    // as it was and causes no repaint.
    UpdateScrollBars();
    if (Hwnd() && (scroll_.x != before.x || scroll_.y != before.y))
        InvalidateRect(Hwnd(), nullptr, FALSE);
}

void PrintPreviewWindow::OnScroll(int bar, WORD code) {
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    if (!GetScrollInfo(Hwnd(), bar, &info))
        return;
    int position = info.nPos, page = static_cast<int>(info.nPage);
    switch (code) {
    case SB_LINEUP: position -= SCROLL_LINE; break;
    case SB_LINEDOWN: position += SCROLL_LINE; break;
    case SB_PAGEUP: position -= page; break;
    case SB_PAGEDOWN: position += page; break;
    case SB_THUMBTRACK:
    // nTrackPos holds the full 32-bit position, where the message itself carries only 16 bits.
    case SB_THUMBPOSITION: position = info.nTrackPos; break;
    case SB_TOP: position = 0; break;
    // nMax lies beyond the last reachable position; ScrollTo brings it back to the limit.
    case SB_BOTTOM: position = info.nMax; break;
    default: return;
    }
    if (bar == SB_HORZ)
        ScrollTo(position, scroll_.y);
    else
        ScrollTo(scroll_.x, position);
}

void PrintPreviewWindow::Paint(HDC dc, const RECT& client) const {
    FillRect(dc, &client, GetSysColorBrush(COLOR_APPWORKSPACE));
    RECT paper = PaperRect();
    if (IsRectEmpty(&paper))
        return;
    RECT shadow = paper;
    OffsetRect(&shadow, SHADOW_DEPTH, SHADOW_DEPTH);
    FillRect(dc, &shadow, GetSysColorBrush(COLOR_3DDKSHADOW));
    FillRect(dc, &paper, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (!metafile_)
        return;
    // The recording counts from the printable area's corner: shift it by the
    // physical offsets, scaled, so that the paper's corner meets the sheet's.
    int width = paper.right - paper.left, height = paper.bottom - paper.top;
    // paper_ cannot be zero here, because PaperRect would have been empty. An offset of 100 units
    // on a sheet drawn 794 pixels wide for 4960 units shifts the recording by 16 pixels.
    int shiftX = MulDiv(offset_.x, width, paper_.cx), shiftY = MulDiv(offset_.y, height, paper_.cy);
    RECT target = {paper.left + shiftX, paper.top + shiftY, paper.right + shiftX,
                   paper.bottom + shiftY};
    int saved = SaveDC(dc);
    // The shifted target reaches past the sheet's right and bottom edges by the shift, so drawing
    // is clipped to the paper. RestoreDC removes the clip again.
    IntersectClipRect(dc, paper.left, paper.top, paper.right, paper.bottom);
    PlayEnhMetaFile(dc, metafile_, &target);
    RestoreDC(dc, saved);
}

bool PrintPreviewWindow::ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM,
                                              LRESULT& result) {
    switch (msg) {
    case WM_SIZE:
        UpdateScrollBars();
        result = 0;
        return true;
    case WM_HSCROLL:
    case WM_VSCROLL:
        OnScroll(msg == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam));
        result = 0;
        return true;
    case WM_MOUSEWHEEL: {
        // One notch forward is 120, which makes 3 lines or 60 pixels towards the top. Multiplying
        // first lets a finer movement of 40 still count as one line.
        int lines = GET_WHEEL_DELTA_WPARAM(wParam) * 3 / WHEEL_DELTA;
        ScrollTo(scroll_.x, scroll_.y - lines * SCROLL_LINE);
        result = 0;
        return true;
    }
    case WM_ERASEBKGND:
        // Reports the background as erased, since Paint fills the whole client area; a separate
        // erase would flicker.
        result = 1;
        return true;
    case WM_PRINTCLIENT:
    case WM_PAINT: {
        PAINTSTRUCT ps = {};
        // WM_PRINTCLIENT brings its own DC in wParam, so BeginPaint and EndPaint are kept to
        // WM_PAINT.
        HDC target = msg == WM_PAINT ? BeginPaint(hwnd, &ps) : reinterpret_cast<HDC>(wParam);
        RECT client = {};
        GetClientRect(hwnd, &client);
        // Drawn off screen and copied once: no flicker while paging.
        HDC buffer = CreateCompatibleDC(target);
        HBITMAP bitmap = CreateCompatibleBitmap(target, client.right, client.bottom);
        if (buffer && bitmap) {
            HGDIOBJ old = SelectObject(buffer, bitmap);
            Paint(buffer, client);
            BitBlt(target, 0, 0, client.right, client.bottom, buffer, 0, 0, SRCCOPY);
            // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back
            // first.
            SelectObject(buffer, old);
        } else {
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

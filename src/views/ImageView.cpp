/*
 * Shows one decoded picture in a child window, fitted or zoomed, panned by dragging and, for an
 * animation, advanced by a timer. LoadImageBytes fills m_image and m_frames; the mouse and zoom
 * handlers change offsets, zoom and the fit flag and ask for a repaint, and Paint runs
 * UpdateLayout before it draws. Drawing uses m_scaled, a stretched copy kept between paints, or
 * stretches just the visible part when that copy is too large or cannot be made. Whatever changes
 * the pixels of m_image must also destroy m_scaled.
 */
#include "views/ImageView.h"

#include "views/ImageDecoding.h"
#include "views/ViewResourceIds.h"
#include "base/StartTrace.h"
#include "winkit/AppModule.h"

namespace {
constexpr COLORREF BACKGROUND_COLOUR = RGB(46, 48, 48);
constexpr DWORD WINDOW_STYLE = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr UINT_PTR ANIMATION_TIMER = 1;
// Largest scaled picture (in pixels) that is kept between paints.
constexpr long long SCALED_PICTURE_LIMIT = 8LL * 1024 * 1024;

// Stretching with halftone on the view's background colour.
void PrepareCanvas(HDC dc, const RECT& area) {
    SetStretchBltMode(dc, HALFTONE);
    // Windows asks for the brush origin to be set after HALFTONE is chosen; otherwise the brush
    // may be misaligned.
    SetBrushOrgEx(dc, 0, 0, nullptr);
    HBRUSH background = CreateSolidBrush(BACKGROUND_COLOUR);
    FillRect(dc, &area, background);
    DeleteObject(background);
}

// Mouse coordinates of a message, as signed 16-bit values.
int MouseX(LPARAM lParam) {
    // While the mouse is captured it can be left of or above the window: a low word of 0xFFFB must
    // read as -5, not 65531.
    return static_cast<short>(LOWORD(lParam));
}
int MouseY(LPARAM lParam) {
    return static_cast<short>(HIWORD(lParam));
}
}  // namespace

CImageView::~CImageView() {
    // The window goes first, while this object can still handle its last messages.
    DestroyWindow();
}

void CImageView::AdjustClass(WNDCLASSEXW& wc) const {
    // The layout depends on the whole client size, so a resize has to repaint everything and not
    // just the strip it uncovers.
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = nullptr;  // the paint covers everything
}

HWND CImageView::Create(HWND parent, const RECT& rect) {
    HINSTANCE instance = winkit::Module().Instance();
    // The cursors are loaded before the window exists, because messages can reach the handlers
    // while it is being created.
    m_arrowCursor = LoadCursorW(nullptr, IDC_ARROW);
    m_openHandCursor = LoadCursorW(instance, MAKEINTRESOURCEW(IDC_HAND_OPEN));
    m_closedHandCursor = LoadCursorW(instance, MAKEINTRESOURCEW(IDC_HAND_CLOSED));
    return WindowImpl::Create(parent, rect, nullptr, WINDOW_STYLE, WS_EX_CLIENTEDGE);
}

bool CImageView::LoadImageBytes(const void* bytes, size_t size) {
    // StartAnimation does nothing while m_animating is set, so without this stop a new animation
    // would begin on the old picture's timer.
    StopAnimation();
    bool decoded = views::DecodeImage(bytes, size, m_image, &m_frames);
    // Reset before StartAnimation, which takes the first delay from this index.
    m_frameIndex = 0;
    m_scaled.Destroy();
    StartAnimation();
    m_fit = true;
    m_offsetX = m_offsetY = 0;
    if (Hwnd())
        InvalidateRect(Hwnd(), nullptr, FALSE);
    return decoded;
}

// Without a window the size is 0 x 0, so zooming still works before Create.
SIZE CImageView::ClientSize() const {
    RECT client = {};
    if (Hwnd())
        GetClientRect(Hwnd(), &client);
    return SIZE{client.right - client.left, client.bottom - client.top};
}

// Passes the view's state through LayoutImage and stores what comes back. ZoomIn and ZoomOut
// therefore step from the zoom last laid out, and m_pannable, which decides on dragging and the
// cursor, matches the current client size.
void CImageView::UpdateLayout(SIZE client) {
    views::ImageLayout layout;
    layout.fit = m_fit;
    layout.zoom = m_zoom;
    layout.offsetX = m_offsetX;
    layout.offsetY = m_offsetY;
    layout = views::LayoutImage(layout, m_image.Width(), m_image.Height(), client.cx, client.cy);
    m_fit = layout.fit;
    m_zoom = layout.zoom;
    m_offsetX = layout.offsetX;
    m_offsetY = layout.offsetY;
    m_pannable = layout.pannable;
}

void CImageView::SetImageZoom(int zoom) {
    // Kept before m_zoom is overwritten: the offsets are recomputed from the scaled lengths at
    // both the old and the new zoom. This is done separately for each axis, and only where the
    // picture is larger than the window; on the other axis the offset goes to the layout
    // unchanged.
    int oldZoom = m_zoom;
    m_fit = false;
    m_zoom = views::ClampZoom(zoom);
    SIZE client = ClientSize();
    int width = m_image.Width(), height = m_image.Height();
    int scaledWidth = views::ScaledLength(width, m_zoom);
    if (scaledWidth > client.cx)
        m_offsetX = views::ZoomAroundCentre(m_offsetX, scaledWidth,
                                            views::ScaledLength(width, oldZoom), client.cx);
    int scaledHeight = views::ScaledLength(height, m_zoom);
    if (scaledHeight > client.cy)
        m_offsetY = views::ZoomAroundCentre(m_offsetY, scaledHeight,
                                            views::ScaledLength(height, oldZoom), client.cy);
    UpdateLayout(client);
    // Needs the m_pannable that UpdateLayout has just set.
    ShowStateCursorIfPointerOver();
    if (Hwnd()) {
        InvalidateRect(Hwnd(), nullptr, FALSE);
        UpdateWindow(Hwnd());
    }
}

void CImageView::ZoomIn() {
    SetImageZoom(views::ZoomStepIn(m_zoom));
}

void CImageView::ZoomOut() {
    SetImageZoom(views::ZoomStepOut(m_zoom));
}

void CImageView::SetFitMode(bool fit) {
    // The zoom and offsets are not touched here; the next paint works them out in UpdateLayout.
    m_fit = fit;
    if (Hwnd())
        InvalidateRect(Hwnd(), nullptr, FALSE);
}

void CImageView::Paint(HDC target, SIZE client) {
    UpdateLayout(client);
    if (client.cx <= 0 || client.cy <= 0)
        return;
    // One off-screen picture per paint, copied in one step: the window never flickers.
    HDC buffer = CreateCompatibleDC(target);
    HBITMAP bitmap = buffer ? CreateCompatibleBitmap(target, client.cx, client.cy) : nullptr;
    // If the off-screen bitmap cannot be made, the drawing goes straight to the target, which may
    // flicker but still shows the picture.
    HDC dc = bitmap ? buffer : target;
    HGDIOBJ old = bitmap ? SelectObject(buffer, bitmap) : nullptr;
    PrepareCanvas(dc, RECT{0, 0, client.cx, client.cy});
    DrawPicture(dc, client);

    if (bitmap) {
        BitBlt(target, 0, 0, client.cx, client.cy, buffer, 0, 0, SRCCOPY);
        // GDI does not delete a bitmap that is selected into a device context, so the old one goes
        // back first.
        SelectObject(buffer, old);
        DeleteObject(bitmap);
    }
    if (buffer)
        DeleteDC(buffer);
}

void CImageView::DrawPicture(HDC dc, SIZE client) {
    int width = m_image.Width(), height = m_image.Height();
    int scaledWidth = views::ScaledLength(width, m_zoom);
    int scaledHeight = views::ScaledLength(height, m_zoom);
    // The whole scaled copy is drawn at the offsets, which may be negative; the device context
    // clips what lies outside.
    if (const winkit::Image* scaled = ScaledPicture(scaledWidth, scaledHeight)) {
        scaled->Draw(dc, RECT{m_offsetX, m_offsetY, m_offsetX + scaledWidth, m_offsetY + scaledHeight});
        return;
    }
    // Larger pictures: only the part that the window shows is stretched.
    views::ImageLayout layout;
    layout.zoom = m_zoom;
    layout.offsetX = m_offsetX;
    layout.offsetY = m_offsetY;
    layout.scaledWidth = scaledWidth;
    layout.scaledHeight = scaledHeight;
    views::VisiblePart part = views::VisiblePartOf(layout, width, height, client.cx, client.cy);
    if (part.destRight > part.destLeft && part.destBottom > part.destTop)
        m_image.Draw(dc, RECT{part.destLeft, part.destTop, part.destRight, part.destBottom},
                     RECT{part.sourceLeft, part.sourceTop, part.sourceRight, part.sourceBottom});
}

// Returns the stretched copy, making it when the size differs, or null when the caller must
// stretch directly. The copy is recognised by its size alone, so new pixels at the same size would
// go unnoticed unless m_scaled was destroyed. The limit is 8388608 pixels: 4096 x 2048 is still
// kept, 4096 x 2049 is not.
const winkit::Image* CImageView::ScaledPicture(int scaledWidth, int scaledHeight) {
    if (m_image.IsNull() || scaledWidth <= 0 || scaledHeight <= 0 ||
        static_cast<long long>(scaledWidth) * scaledHeight > SCALED_PICTURE_LIMIT)
        return nullptr;
    if (m_scaled.Width() == scaledWidth && m_scaled.Height() == scaledHeight)
        return &m_scaled;
    if (!m_scaled.Create(scaledWidth, scaledHeight, 24))
        return nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) {
        m_scaled.Destroy();
        return nullptr;
    }
    HGDIOBJ old = SelectObject(dc, m_scaled.Handle());
    RECT all = {0, 0, scaledWidth, scaledHeight};
    // The copy is 24-bit and has no alpha, so the background must be under the picture before it
    // is drawn.
    PrepareCanvas(dc, all);
    bool drawn = m_image.Draw(dc, all);
    // A bitmap can be selected into only one device context at a time, so it is released here for
    // later draws.
    SelectObject(dc, old);
    DeleteDC(dc);
    if (!drawn) {
        // A copy left behind here would match by size on the next paint and be shown undrawn.
        m_scaled.Destroy();
        return nullptr;
    }
    return &m_scaled;
}

// Called after loading and on each WM_PAINT. The m_animating test keeps repaints from restarting
// the timer, which would put off the next frame each time. A picture loaded before the window
// exists starts moving at its first paint.
void CImageView::StartAnimation() {
    if (m_animating || m_frames.Count() < 2 || !Hwnd() || !IsWindowVisible(Hwnd()))
        return;
    m_animating = SetTimer(Hwnd(), ANIMATION_TIMER, m_frames.DelayMs(m_frameIndex), nullptr) != 0;
}

void CImageView::StopAnimation() {
    if (m_animating && Hwnd())
        KillTimer(Hwnd(), ANIMATION_TIMER);
    m_animating = false;
}

void CImageView::OnAnimationTimer() {
    // A view hidden or minimised with its frame gets no message of its own:
    // the tick notices, and the next paint starts the timer again.
    if (!IsWindowVisible(Hwnd()) || IsIconic(GetAncestor(Hwnd(), GA_ROOT))) {
        // m_frameIndex is kept, so the animation resumes from the frame it stopped at.
        StopAnimation();
        return;
    }
    m_frameIndex = (m_frameIndex + 1) % m_frames.Count();
    m_frames.Show(m_frameIndex, m_image);
    // The copy still shows the previous frame, at the same size.
    m_scaled.Destroy();
    // Setting a timer with the same identifier replaces it, so each frame gets its own delay.
    SetTimer(Hwnd(), ANIMATION_TIMER, m_frames.DelayMs(m_frameIndex), nullptr);
    InvalidateRect(Hwnd(), nullptr, FALSE);
}

void CImageView::OnPaint() {
    StartAnimation();
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Hwnd(), &ps);
    if (dc)
        Paint(dc, ClientSize());
    EndPaint(Hwnd(), &ps);
    // Reported once, and only after a paint that had a picture; painting an empty view does not
    // count.
    if (dc && !m_image.IsNull() && !m_firstPaintReported) {
        m_firstPaintReported = true;
        starttrace::ReportFirstPagePainted();
    }
}

HCURSOR CImageView::StateCursor() const {
    if (m_dragging)
        return m_closedHandCursor;
    return m_pannable ? m_openHandCursor : m_arrowCursor;
}

void CImageView::ShowCursor(HCURSOR cursor) const {
    // A cursor that failed to load is null, and the current one then stays.
    if (cursor && GetCursor() != cursor)
        SetCursor(cursor);
}

// Zooming can change m_pannable while the mouse rests, when no WM_SETCURSOR arrives to update the
// cursor.
void CImageView::ShowStateCursorIfPointerOver() const {
    POINT pointer;
    if (Hwnd() && GetCursorPos(&pointer) && WindowFromPoint(pointer) == Hwnd())
        ShowCursor(StateCursor());
}

void CImageView::TakeFocus() const {
    if (GetFocus() != Hwnd())
        SetFocus(Hwnd());
}

void CImageView::OnLeftButtonDown(LPARAM lParam) {
    if (!m_pannable)
        return;
    ShowCursor(m_closedHandCursor);
    SetCapture(Hwnd());
    TakeFocus();
    // Holds the distance from pointer to offset for the whole drag. With an offset of -40 and a
    // press at 100 it is -140; moving to 130 then gives -10, so the picture follows by 30.
    // Measuring from the press keeps layout corrections from adding up between moves.
    m_dragDX = m_offsetX - MouseX(lParam);
    m_dragDY = m_offsetY - MouseY(lParam);
    m_dragging = true;
}

void CImageView::OnMouseMove(LPARAM lParam) {
    if (m_pannable && m_dragging) {
        m_offsetX = MouseX(lParam) + m_dragDX;
        m_offsetY = MouseY(lParam) + m_dragDY;
        ShowCursor(m_closedHandCursor);
        InvalidateRect(Hwnd(), nullptr, FALSE);
    } else {
        ShowCursor(m_pannable ? m_openHandCursor : m_arrowCursor);
    }
    // So that the wheel zooms without a click first.
    TakeFocus();
}

void CImageView::OnLeftButtonUp() {
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back to this window during the
    // call. Capture is checked because a press on a picture that cannot be panned never took it.
    m_dragging = false;
    if (GetCapture() == Hwnd())
        ReleaseCapture();
    ShowCursor(m_pannable ? m_openHandCursor : m_arrowCursor);
}

void CImageView::OnMouseWheel(WPARAM wParam) {
    // One step per message, whatever the size of the turn.
    short delta = GET_WHEEL_DELTA_WPARAM(wParam);
    if (delta > 0)
        ZoomIn();
    else if (delta < 0)
        ZoomOut();
}

// A return of true means the message is dealt with and result is set; false leaves result
// untouched, also for messages that were only observed, such as WM_DESTROY.
bool CImageView::ProcessWindowMessage(HWND, UINT msg, WPARAM wParam, LPARAM lParam,
                                      LRESULT& result) {
    switch (msg) {
    case WM_PAINT:
        OnPaint();
        result = 0;
        return true;
    case WM_PRINTCLIENT:
        // Draws into the caller's device context, without BeginPaint, the animation start or the
        // first-paint report.
        Paint(reinterpret_cast<HDC>(wParam), ClientSize());
        result = 0;
        return true;
    case WM_TIMER:
        if (wParam != ANIMATION_TIMER)
            return false;
        OnAnimationTimer();
        result = 0;
        return true;
    case WM_SHOWWINDOW:
        // Shown again, the paint that follows starts the timer.
        if (!wParam)
            StopAnimation();
        return false;
    case WM_DESTROY:
        // The window handle is still valid here, so the timer can be killed and m_animating
        // cleared.
        StopAnimation();
        return false;
    case WM_ERASEBKGND:
        result = 1;  // the paint covers everything
        return true;
    case WM_LBUTTONDOWN:
        OnLeftButtonDown(lParam);
        result = 0;
        return true;
    case WM_MOUSEMOVE:
        OnMouseMove(lParam);
        result = 0;
        return true;
    case WM_LBUTTONUP:
        OnLeftButtonUp();
        result = 0;
        return true;
    case WM_CAPTURECHANGED:
        // A pan ends when the mouse is taken away (another window, a menu).
        m_dragging = false;
        return false;
    case WM_SETCURSOR:
        // The view's own cursor, so that the class's arrow never flickers over it.
        if (LOWORD(lParam) == HTCLIENT) {
            ShowCursor(StateCursor());
            result = TRUE;
            return true;
        }
        return false;
    case WM_MOUSEWHEEL:
        OnMouseWheel(wParam);
        result = 0;
        return true;
    default:
        return false;
    }
}

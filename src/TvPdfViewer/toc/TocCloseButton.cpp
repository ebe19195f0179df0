/*
 * Keeps the hover state in the button's window text, which links the two halves of the code. Mouse
 * messages change the text and invalidate the button; the resulting WM_DRAWITEM goes to the parent
 * box, which calls Draw, and Draw reads the text back to choose the look.
 */
#include "TvPdfViewer/toc/TocCloseButton.h"

#include <commctrl.h>
#include <gdiplus.h>

#include "winkit/GdiplusSession.h"
#include "base/Geometry.h"

namespace {

constexpr WCHAR HOVERED[] = L"1";

bool Hovered(HWND button) {
    WCHAR text[4] = {};
    GetWindowTextW(button, text, 4);
    return wcscmp(text, HOVERED) == 0;
}

}  // namespace

bool TocCloseButton::HoldGdiplus() {
    // A failed start is tried again at the next paint; a successful one is taken once, matching
    // the single release.
    if (!holdsGdiplus)
        holdsGdiplus = gdipdev::AcquireGdiplus();
    return holdsGdiplus;
}

void TocCloseButton::OnFinalMessage(HWND hwnd) {
    // Must precede the base call, which may delete this object.
    if (holdsGdiplus)
        gdipdev::ReleaseGdiplus();
    SubclassedControl::OnFinalMessage(hwnd);
}

void TocCloseButton::OnMouseMove() {
    if (Hovered(Hwnd()))
        return;
    SetWindowTextW(Hwnd(), HOVERED);
    // Leave tracking ends with each WM_MOUSELEAVE, so every new entry asks for it again.
    TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, Hwnd(), 0};
    TrackMouseEvent(&track);
    InvalidateRect(Hwnd(), nullptr, FALSE);
}

void TocCloseButton::OnMouseLeave() {
    SetWindowTextW(Hwnd(), L"");
    InvalidateRect(Hwnd(), nullptr, FALSE);
}

bool TocCloseButton::ProcessWindowMessage(HWND, UINT msg, WPARAM, LPARAM, LRESULT&) {
    if (msg == WM_MOUSEMOVE)
        OnMouseMove();
    else if (msg == WM_MOUSELEAVE)
        OnMouseLeave();
    return false;
}

void TocCloseButton::Draw(const DRAWITEMSTRUCT* dis) {
    auto* button = dynamic_cast<TocCloseButton*>(winkit::WindowImpl::FromHandle(dis->hwndItem));
    if (!button || !button->HoldGdiplus())
        return;
    RectI r = RectI::FromRECT(dis->rcItem);
    r.x = r.y = 0;
    bool hovered = Hovered(dis->hwndItem);
    Gdiplus::Graphics g(dis->hDC);
    g.SetCompositingQuality(Gdiplus::CompositingQualityHighQuality);
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    g.SetPageUnit(Gdiplus::UnitPixel);
    Gdiplus::Color face;
    face.SetFromCOLORREF(GetSysColor(COLOR_BTNFACE));
    Gdiplus::SolidBrush faceBrush(face);
    // Invalidation does not erase, so this fill removes the previous cross or circle.
    g.FillRectangle(&faceBrush, r.x, r.y, r.dx, r.dy);
    if (hovered) {
        Gdiplus::SolidBrush red(Gdiplus::Color(0xC1, 0x35, 0x35));
        g.FillEllipse(&red, r.x, r.y, r.dx - 2, r.dy - 2);
        Gdiplus::Pen pen(Gdiplus::Color(249, 235, 235), 2);
        // At 16 by 16 the strokes join (4,4) to (10,10) and (10,4) to (4,10), centred in the
        // 14-pixel circle.
        g.DrawLine(&pen, 4, 4, r.dx - 6, r.dy - 6);
        g.DrawLine(&pen, r.dx - 6, 4, 4, r.dy - 6);
    } else {
        Gdiplus::Pen pen(Gdiplus::Color(160, 160, 160), 2);
        g.DrawLine(&pen, 4, 5, r.dx - 6, r.dy - 5);
        g.DrawLine(&pen, r.dx - 6, 5, 4, r.dy - 5);
    }
}


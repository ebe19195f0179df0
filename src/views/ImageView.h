// The view of an image document: the picture decoded once into a DIB, shown
// fitted into the window or at a zoom of 10 to 1000 %, centred when smaller
// than the window; a larger picture is panned with the left mouse button, and
// the wheel zooms around the window's centre. An animated picture plays its
// frames with their own delays on a timer of the view (UI thread), which runs
// only while the view is shown.
#pragma once
#include <windows.h>

#include "winkit/PrivateHeap.h"
#include "views/ImageFrames.h"
#include "views/ImageZoom.h"
#include "winkit/Image.h"
#include "winkit/Window.h"

class CImageView : public winkit::WindowImpl, public winkit::PrivateHeapObject {
public:
    CImageView() = default;
    ~CImageView() override;

    // Creates the view as a visible child of `parent`. Null on failure.
    HWND Create(HWND parent, const RECT& rect = RECT{0, 0, 0, 0});

    // Decodes the bytes (a copy of them) into the view's picture; true when the
    // picture could be decoded. The view starts in fit mode.
    bool LoadImageBytes(const void* bytes, size_t size);

    // Leaves fit mode and zooms to `zoom` percent (limited to 10 to 1000) around
    // the window's centre; shows the result at once.
    void SetImageZoom(int zoom);
    // One step: the current zoom times or divided by 1.2 (the wheel's step).
    void ZoomIn();
    void ZoomOut();
    // Sets fit mode; the next paint computes the zoom from the window's size.
    void SetFitMode(bool fit);

    bool IsFitMode() const { return m_fit; }
    // The zoom in percent (0 before the first paint).
    int Zoom() const { return m_zoom; }
    int OffsetX() const { return m_offsetX; }
    int OffsetY() const { return m_offsetY; }
    bool IsPannable() const { return m_pannable; }
    bool IsDragging() const { return m_dragging; }

    // The picture as shown: an animation's current frame.
    const winkit::Image& Picture() const { return m_image; }
    // The frames of an animation (0 for a still picture) and the one shown.
    size_t FrameCount() const { return m_frames.Count(); }
    size_t FrameIndex() const { return m_frameIndex; }
    bool IsAnimating() const { return m_animating; }
    // Page margins for printing in hundredths of a millimetre (left, top, right, bottom).
    RECT& Margins() { return m_margins; }
    // Draws the picture on a page of a printer's device context (or a
    // recording on one), fitted into the printable area inside the margins
    // (ImagePrinting.cpp).
    bool PrintPicture(HDC dc) const;

    bool ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                              LRESULT& result) override;

protected:
    const wchar_t* ClassName() const override { return L"TavrelImageView"; }
    void AdjustClass(WNDCLASSEXW& wc) const override;

private:
    SIZE ClientSize() const;
    // Steps of a paint that decide the zoom, the placement and fit mode.
    void UpdateLayout(SIZE client);
    void Paint(HDC target, SIZE client);
    // Draws the scaled picture at its place; a picture no larger than a few
    // screens is scaled once per zoom and kept, so that repaints and pans
    // of a large downscaled image only copy pixels.
    void DrawPicture(HDC dc, SIZE client);
    const winkit::Image* ScaledPicture(int scaledWidth, int scaledHeight);
    HCURSOR StateCursor() const;
    void ShowCursor(HCURSOR cursor) const;
    void ShowStateCursorIfPointerOver() const;
    void TakeFocus() const;

    // The animation's timer runs while the view is shown; each tick shows the
    // next frame and waits for that frame's delay.
    void StartAnimation();
    void StopAnimation();
    void OnAnimationTimer();

    void OnPaint();
    void OnLeftButtonDown(LPARAM lParam);
    void OnMouseMove(LPARAM lParam);
    void OnLeftButtonUp();
    void OnMouseWheel(WPARAM wParam);

    winkit::Image m_image;
    winkit::Image m_scaled;  // m_image scaled and laid over the background
    views::ImageFrames m_frames;
    size_t m_frameIndex = 0;
    bool m_animating = false;
    bool m_fit = true;
    int m_zoom = 0;
    int m_offsetX = 0;
    int m_offsetY = 0;
    bool m_pannable = false;
    bool m_dragging = false;
    int m_dragDX = 0;
    int m_dragDY = 0;
    HCURSOR m_arrowCursor = nullptr;
    HCURSOR m_openHandCursor = nullptr;
    HCURSOR m_closedHandCursor = nullptr;
    RECT m_margins = {0, 0, 0, 0};
    bool m_firstPaintReported = false;
};

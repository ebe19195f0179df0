// The arithmetic of the image view: the zoom that fits an image into the
// window, zoom steps and limits, the placement of the scaled image, and the
// offset that keeps the window's centre on the same image point when zooming.
#pragma once

namespace views {

constexpr int MIN_ZOOM = 10;    // percent
constexpr int MAX_ZOOM = 1000;  // percent

// The zoom (percent) at which an image of width x height fits into the client
// area: the tighter dimension decides; an image that fits already gets 100.
int FitZoom(int width, int height, int clientWidth, int clientHeight);

// A length of the image at a zoom (percent), truncated toward zero.
int ScaledLength(int length, int zoom);

int ClampZoom(int zoom);
// One zoom step in or out (times or divided by 1.2, truncated); not yet clamped.
int ZoomStepIn(int zoom);
int ZoomStepOut(int zoom);

// Offset of a scaled length in the client length: centred when it is shorter,
// otherwise clamped so that the image's edges stay outside the window.
int PlaceOffset(int offset, int scaledLength, int clientLength);

// The offset after a zoom change from `oldScaled` to `newScaled` that keeps the
// image point under the client centre in place. The offset stays when the old
// scaled length is zero (nothing to keep).
int ZoomAroundCentre(int offset, int newScaled, int oldScaled, int clientLength);

// The state of one paint: the zoom in effect, the placement of the scaled image,
// whether it is larger than the window, and whether fit mode is on afterwards.
struct ImageLayout {
    bool fit = true;
    int zoom = 0;
    int offsetX = 0;
    int offsetY = 0;
    int scaledWidth = 0;
    int scaledHeight = 0;
    bool pannable = false;
};

// One paint's layout from the previous state: fit mode computes the zoom; a
// picture that is not pannable at exactly 100 % returns to fit mode.
ImageLayout LayoutImage(ImageLayout state, int width, int height, int clientWidth,
                        int clientHeight);

// The part of the scaled picture that the client area shows: `source` in image
// pixels and `dest` in client pixels, so that only what is visible is stretched.
// Empty rectangles when nothing is visible.
struct VisiblePart {
    int sourceLeft = 0, sourceTop = 0, sourceRight = 0, sourceBottom = 0;
    int destLeft = 0, destTop = 0, destRight = 0, destBottom = 0;
};
VisiblePart VisiblePartOf(const ImageLayout& layout, int width, int height, int clientWidth,
                          int clientHeight);

}  // namespace views

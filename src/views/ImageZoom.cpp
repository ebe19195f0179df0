/*
 * Computes where and how large an image appears, as pure functions of the sizes and the previous
 * state. LayoutImage runs the chain for one paint: zoom, then scaled lengths, then offsets, each
 * step using the one before. VisiblePartOf takes that layout and cuts it down to the pixels worth
 * drawing. Horizontal and vertical axes go through the same helpers separately.
 */
#include "views/ImageZoom.h"

#include <algorithm>
#include <climits>

namespace views {

namespace {
constexpr double ZOOM_STEP = 1.2;

// Truncation toward zero, kept inside int for lengths no window can show anyway.
int Truncate(double value) {
    // Half of INT_MAX, so that two such lengths can still be added without overflow.
    constexpr double ZOOM_LIMIT = INT_MAX / 2;
    return static_cast<int>(std::max(-ZOOM_LIMIT, std::min(ZOOM_LIMIT, value)));
}
}  // namespace

int FitZoom(int width, int height, int clientWidth, int clientHeight) {
    if (width <= 0 || height <= 0 || (width <= clientWidth && height <= clientHeight))
        return 100;  // fit mode never enlarges
    // 2000 x 1000 in a client of 800 x 600 gives ratios 2.5 and 1.67, so the width decides: 800 *
    // 100 / 2000 = 40 %.
    double widthRatio = static_cast<double>(width) / clientWidth;
    double heightRatio = static_cast<double>(height) / clientHeight;
    if (heightRatio < widthRatio)
        return Truncate(clientWidth * 100.0 / width);
    return Truncate(clientHeight * 100.0 / height);
}

int ScaledLength(int length, int zoom) {
    // The product is formed in double because length * zoom can exceed int.
    return Truncate(static_cast<double>(length) * zoom / 100.0);
}

int ClampZoom(int zoom) {
    return std::max(MIN_ZOOM, std::min(MAX_ZOOM, zoom));
}

int ZoomStepIn(int zoom) {
    return Truncate(zoom * ZOOM_STEP);
}

int ZoomStepOut(int zoom) {
    // Truncation makes the steps inexact inverses: 100 goes out to 83, and 83 comes back in to 99.
    return Truncate(zoom / ZOOM_STEP);
}

int PlaceOffset(int offset, int scaledLength, int clientLength) {
    if (scaledLength < clientLength)
        return (clientLength - scaledLength) / 2;
    if (offset > 0)
        return 0;
    // With 1500 scaled in 800, the offset stays between -700 and 0.
    if (offset < clientLength - scaledLength)
        return clientLength - scaledLength;
    return offset;
}

int ZoomAroundCentre(int offset, int newScaled, int oldScaled, int clientLength) {
    if (oldScaled == 0)
        return offset;
    int middle = clientLength / 2;
    // Offset -100, client 800, scaled 1000 to 2000: 2000 * (-100 - 400) / 1000 + 400 = -600, so
    // the image's middle stays at 400.
    return Truncate(static_cast<double>(newScaled) * (offset - middle) / oldScaled + middle);
}

ImageLayout LayoutImage(ImageLayout state, int width, int height, int clientWidth,
                        int clientHeight) {
    ImageLayout layout = state;
    // The fitted zoom is not clamped and may fall below MIN_ZOOM.
    if (layout.fit)
        layout.zoom = FitZoom(width, height, clientWidth, clientHeight);
    layout.scaledWidth = ScaledLength(width, layout.zoom);
    layout.scaledHeight = ScaledLength(height, layout.zoom);
    layout.pannable = layout.scaledWidth > clientWidth || layout.scaledHeight > clientHeight;
    if (!layout.pannable && layout.zoom == 100)
        layout.fit = true;
    layout.offsetX = PlaceOffset(layout.offsetX, layout.scaledWidth, clientWidth);
    layout.offsetY = PlaceOffset(layout.offsetY, layout.scaledHeight, clientHeight);
    return layout;
}

namespace {
// The pixels [sourceStart, sourceEnd) of an image axis that cover the visible
// part of its scaled span, and where they land in the client area.
void VisibleSpan(int offset, int scaled, int length, int client, int& sourceStart,
                 int& sourceEnd, int& destStart, int& destEnd) {
    sourceStart = sourceEnd = destStart = destEnd = 0;
    int visibleStart = std::max(offset, 0);
    int visibleEnd = static_cast<int>(
        std::min(static_cast<long long>(offset) + scaled, static_cast<long long>(client)));
    if (scaled <= 0 || length <= 0 || visibleEnd <= visibleStart)
        return;
    long long from = visibleStart - static_cast<long long>(offset);
    long long to = visibleEnd - static_cast<long long>(offset);
    // Rounds down here and up for the end, so partly visible pixels are included. Offset -50,
    // scaled 300, length 100, client 200 gives source 16 to 84, landing on -2 to 202, slightly
    // past the client's edges.
    sourceStart = static_cast<int>(from * length / scaled);
    sourceEnd = static_cast<int>(std::min<long long>((to * length + scaled - 1) / scaled, length));
    // Rounded to the nearest client pixel; exact at the image's own edges.
    destStart = offset + static_cast<int>((2LL * sourceStart * scaled + length) / (2LL * length));
    destEnd = offset + static_cast<int>((2LL * sourceEnd * scaled + length) / (2LL * length));
}
}  // namespace

VisiblePart VisiblePartOf(const ImageLayout& layout, int width, int height, int clientWidth,
                          int clientHeight) {
    VisiblePart part;
    VisibleSpan(layout.offsetX, layout.scaledWidth, width, clientWidth, part.sourceLeft,
                part.sourceRight, part.destLeft, part.destRight);
    VisibleSpan(layout.offsetY, layout.scaledHeight, height, clientHeight, part.sourceTop,
                part.sourceBottom, part.destTop, part.destBottom);
    // One empty axis empties both, so callers never get half a rectangle.
    if (part.sourceRight <= part.sourceLeft || part.sourceBottom <= part.sourceTop)
        part = VisiblePart();
    return part;
}

}  // namespace views

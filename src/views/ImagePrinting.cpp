// Printing of the image view: the picture fills the printable area inside the
// margins in its proportions, from the area's top-left corner.
#include "views/ImagePrinting.h"

#include <algorithm>

#include "views/ImageView.h"

namespace views {

SIZE FitPictureInto(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight) {
    if (pictureWidth <= 0 || pictureHeight <= 0 || areaWidth <= 0 || areaHeight <= 0)
        return SIZE{0, 0};
    if (static_cast<double>(pictureHeight) / areaHeight < static_cast<double>(pictureWidth) / areaWidth)
        return SIZE{areaWidth, MulDiv(pictureHeight, areaWidth, pictureWidth)};
    return SIZE{MulDiv(pictureWidth, areaHeight, pictureHeight), areaHeight};
}

}  // namespace views

namespace {

// Printers blend poorly or not at all: a picture with transparency is laid
// over white paper first. Its pixels are premultiplied, so over white each
// channel becomes c + (255 - alpha).
bool DrawOpaque(const winkit::Image& picture, HDC dc, const RECT& dest) {
    if (!picture.HasAlpha())
        return picture.Draw(dc, dest);
    winkit::Image flat;
    if (!flat.Create(picture.Width(), picture.Height(), 24))
        return false;
    GdiFlush();
    for (int y = 0; y < picture.Height(); ++y) {
        const BYTE* source = picture.Row(y);
        BYTE* target = flat.Row(y);
        for (int x = 0; x < picture.Width(); ++x, source += 4, target += 3) {
            BYTE lift = static_cast<BYTE>(255 - source[3]);
            for (int channel = 0; channel < 3; ++channel)
                target[channel] = static_cast<BYTE>(std::min(255, source[channel] + lift));
        }
    }
    return flat.Draw(dc, dest);
}

}  // namespace

bool CImageView::PrintPicture(HDC dc) const {
    int offsetX = GetDeviceCaps(dc, PHYSICALOFFSETX), offsetY = GetDeviceCaps(dc, PHYSICALOFFSETY);
    int dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    // The printable area, less the margins (hundredths of a millimetre).
    RECT area = {0, 0, GetDeviceCaps(dc, PHYSICALWIDTH) - 2 * offsetX,
                 GetDeviceCaps(dc, PHYSICALHEIGHT) - 2 * offsetY};
    area.left += MulDiv(m_margins.left, dpiX, 2540);
    area.right -= MulDiv(m_margins.right, dpiX, 2540);
    area.top += MulDiv(m_margins.top, dpiY, 2540);
    area.bottom -= MulDiv(m_margins.bottom, dpiY, 2540);
    SIZE size = views::FitPictureInto(m_image.Width(), m_image.Height(), area.right - area.left,
                                      area.bottom - area.top);
    if (size.cx <= 0 || size.cy <= 0)
        return true;  // no picture or no room: an empty page
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    DrawOpaque(m_image, dc, RECT{area.left, area.top, area.left + size.cx, area.top + size.cy});
    return true;
}

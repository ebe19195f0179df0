// Pixels of a decoded GDI+ raster picture copied into memory of ours.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

namespace views {

// GDI+ converts the active frame's pixels straight into `bits` (top-down rows
// `pitch` bytes apart): 32-bit premultiplied BGRA with `alpha`, else 24-bit BGR.
inline bool CopyBitmapPixels(Gdiplus::GpBitmap* bitmap, int width, int height, int pitch, bool alpha,
                             BYTE* bits) {
    Gdiplus::BitmapData data = {};
    data.Width = static_cast<UINT>(width);
    data.Height = static_cast<UINT>(height);
    data.Stride = pitch;
    data.PixelFormat = alpha ? PixelFormat32bppPARGB : PixelFormat24bppRGB;
    data.Scan0 = bits;
    Gdiplus::Rect all(0, 0, width, height);
    if (Gdiplus::DllExports::GdipBitmapLockBits(
            bitmap, &all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf,
            data.PixelFormat, &data) != Gdiplus::Ok)
        return false;
    return Gdiplus::DllExports::GdipBitmapUnlockBits(bitmap, &data) == Gdiplus::Ok;
}

}  // namespace views

// Helpers of the engine tests: engines over bytes, pixels of rendered pages,
// MuPDF's own rendering for comparison, and the library's warnings.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "TvPdfViewer/engine/PageBitmap.h"
#include "TvPdfViewer/engine/PdfEngine.h"

// An IStream over a copy of the bytes (global memory, as the viewer uses).
IStream* NewStreamOnBytes(const std::string& bytes);
// CreatePdfEngine over the bytes, its page sizes measured; none when loading
// fails.
std::unique_ptr<PdfEngine> LoadPdf(const std::string& bytes, PasswordUI* pwdUI = nullptr);
std::string ReadFileBytes(const std::wstring& path);

// 32-bit pixels, 0x00RRGGBB, rows top-down.
struct Image {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    uint32_t At(int x, int y) const { return px[static_cast<size_t>(y) * w + x] & 0xFFFFFF; }
};

// The header of a top-down 32-bit DIB.
BITMAPINFO TopDown32(int w, int h);
// The bitmap's pixels; with `part`, only its top-left part of that size.
Image BitmapPixels(HBITMAP bitmap, SizeI part = SizeI());
// The part of a rendered bitmap that holds the rendering.
Image BitmapPixels(const PageBitmap& bitmap);
// The pixels of an RGB pixmap.
Image PixmapPixels(struct fz_pixmap* pix);
Image RenderWithEngine(BaseEngine* engine, int pageNo, float zoom, int rotation, RectD* pageRect = nullptr,
                       RenderPurpose purpose = RenderPurpose::View);
// The engine's DrawPage onto a fresh 32-bit DIB section of the page's size.
Image DrawWithEngine(BaseEngine* engine, int pageNo, float zoom, int rotation);
// MuPDF rendering the page itself (its draw device, its own page transform)
// at zoom and rotation, for the part pageRect (page space) or all of it.
Image ReferenceRender(const std::string& bytes, int pageNo, float zoom, int rotation, const RectD* pageRect = nullptr);

struct ImageDiff {
    int maxDiff = 0;          // largest channel difference
    double meanDiff = 0;      // mean channel difference
    double fractionOver = 0;  // pixels with a channel differing by more than the threshold
};
ImageDiff CompareImages(const Image& a, const Image& b, int threshold);
// Pixels that are not white.
size_t InkPixels(const Image& image);
// Writes the image as PNG into the folder given by --dump= (nothing without).
void DumpImage(const Image& image, const std::string& name);

// Collects the library's warnings while it lives.
class WarningCapture {
public:
    WarningCapture();
    ~WarningCapture();
    WarningCapture(const WarningCapture&) = delete;
    WarningCapture& operator=(const WarningCapture&) = delete;
    bool Contains(const std::string& part);
    size_t Count(const std::string& part);

private:
    static void OnWarning(void* user, const char* message);
    std::mutex lock;
    std::vector<std::string> messages;
};

// A fixture file prepared by the set-up script (--fixtures=folder); empty
// when the folder was not given or the file is missing.
std::wstring FixturePath(const wchar_t* name);

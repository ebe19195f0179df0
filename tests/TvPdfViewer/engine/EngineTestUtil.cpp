/*
 * Gives the engine tests their inputs and a way to judge the output. Bytes become a COM stream and
 * then a loaded engine; pages are rendered through the engine, as a bitmap or onto a device
 * context, or straight through MuPDF as an independent reference. These routes end in an Image,
 * rows from the top, one 32-bit value per pixel with red, green and blue from bit 16 down, so that
 * their pictures can be compared pixel by pixel. A picture that could not be made is an empty
 * Image, and the comparison counts that as entirely different.
 */
#include "EngineTestUtil.h"

#include <algorithm>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include "TvPdfViewer/engine/MuPdfContext.h"
#include "base/FileUtil.h"
#include "support/TestSupport.h"

// The caller gets the one reference. On success the stream owns the memory and frees it with its
// last release; on failure it is freed here.
IStream* NewStreamOnBytes(const std::string& bytes) {
    // CreateStreamOnHGlobal wants movable memory, and a movable block of zero bytes could not be
    // locked, so empty input still takes one byte.
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, bytes.size() ? bytes.size() : 1);
    if (!mem)
        return nullptr;
    void* p = GlobalLock(mem);
    memcpy(p, bytes.data(), bytes.size());
    GlobalUnlock(mem);
    IStream* stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(mem, TRUE, &stream))) {
        GlobalFree(mem);
        return nullptr;
    }
    ULARGE_INTEGER size;
    size.QuadPart = bytes.size();
    // The block may be larger than asked for, and is for empty input, so the stream's end is set
    // to the true length.
    stream->SetSize(size);
    return stream;
}

std::unique_ptr<PdfEngine> LoadPdf(const std::string& bytes, PasswordUI* pwdUI) {
    IStream* stream = NewStreamOnBytes(bytes);
    if (!stream)
        return nullptr;
    PdfEngine* engine = CreatePdfEngine(stream, pwdUI);
    stream->Release();
    // The tests read every page's size: the measuring thread finishes first.
    if (engine && !engine->WaitForPageSizes(30000)) {
        delete engine;
        return nullptr;
    }
    return std::unique_ptr<PdfEngine>(engine);
}

std::string ReadFileBytes(const std::wstring& path) {
    size_t len = 0;
    char* data = ReadWholeFile(path.c_str(), &len);
    std::string bytes = data ? std::string(data, len) : std::string();
    free(data);
    return bytes;
}

BITMAPINFO TopDown32(int w, int h) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    // A negative height means rows from the top, and 32 bits per pixel need no row padding, so
    // pixel (x, y) is at y * w + x.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

Image BitmapPixels(HBITMAP bitmap, SizeI part) {
    Image image;
    BITMAP bm = {};
    if (!bitmap || !GetObject(bitmap, sizeof(bm), &bm))
        return image;
    image.w = bm.bmWidth;
    image.h = bm.bmHeight;
    image.px.resize(static_cast<size_t>(image.w) * image.h);
    BITMAPINFO info = TopDown32(image.w, image.h);
    HDC dc = GetDC(nullptr);
    GetDIBits(dc, bitmap, 0, image.h, image.px.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    // An empty part asks for the whole bitmap. Otherwise the top left corner is cut out: with a
    // bitmap 128 wide and a part of 100 x 50, pixel (3, 2) comes from 2 * 128 + 3 = 259.
    if (part.IsEmpty() || (part.dx >= image.w && part.dy >= image.h))
        return image;
    Image cropped;
    cropped.w = std::min(part.dx, image.w);
    cropped.h = std::min(part.dy, image.h);
    for (int y = 0; y < cropped.h; y++) {
        for (int x = 0; x < cropped.w; x++)
            cropped.px.push_back(image.px[static_cast<size_t>(y) * image.w + x]);
    }
    return cropped;
}

Image BitmapPixels(const PageBitmap& bitmap) {
    Image image = BitmapPixels(bitmap.bitmap, bitmap.size);
    // The rendering fills the part it names.
    EXPECT_EQ(image.w, bitmap.size.dx);
    EXPECT_EQ(image.h, bitmap.size.dy);
    return image;
}

Image RenderWithEngine(BaseEngine* engine, int pageNo, float zoom, int rotation, RectD* pageRect,
                       RenderPurpose purpose) {
    PageBitmap* bmp = engine->RenderPageBitmap(pageNo, zoom, rotation, pageRect, purpose);
    Image image = bmp ? BitmapPixels(*bmp) : Image();
    if (bmp) {
        EXPECT_EQ(image.w, bmp->size.dx);
    }
    delete bmp;
    return image;
}

Image DrawWithEngine(BaseEngine* engine, int pageNo, float zoom, int rotation) {
    RectD screen = engine->TransformRect(engine->PageBounds(pageNo), pageNo, zoom, rotation);
    RectI size = screen.Enclosing();
    BITMAPINFO info = TopDown32(size.dx, size.dy);
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, dib);
    bool ok = engine->DrawPage(dc, RectI(0, 0, size.dx, size.dy), pageNo, zoom, rotation);
    // GetDIBits requires that the bitmap is not selected into a device context, so it is taken out
    // before its pixels are read.
    SelectObject(dc, old);
    DeleteDC(dc);
    Image image = ok ? BitmapPixels(dib) : Image();
    DeleteObject(dib);
    return image;
}

Image PixmapPixels(fz_pixmap* pix) {
    Image image;
    image.w = pix->w;
    image.h = pix->h;
    image.px.resize(static_cast<size_t>(image.w) * image.h);
    for (int y = 0; y < pix->h; y++) {
        const unsigned char* s = pix->samples + static_cast<size_t>(y) * pix->stride;
        for (int x = 0; x < pix->w; x++, s += pix->n)
            image.px[static_cast<size_t>(y) * image.w + x] = uint32_t(s[0]) << 16 | uint32_t(s[1]) << 8 | s[2];
    }
    return image;
}

// Down and Up round outwards with a tolerance of 0.001, so that float noise adds no row or column:
// Down(99.9995) is 100, and Up(100.0004) is 100, not 101.
static int Down(float v) { return static_cast<int>(std::floor(v + 0.001f)); }
static int Up(float v) { return static_cast<int>(std::ceil(v - 0.001f)); }

Image ReferenceRender(const std::string& bytes, int pageNo, float zoom, int rotation, const RectD* pageRect) {
    fz_context* ctx = NewEngineContext();
    fz_buffer* buf = nullptr;
    fz_stream* stm = nullptr;
    pdf_document* doc = nullptr;
    pdf_page* page = nullptr;
    fz_pixmap* pix = nullptr;
    fz_device* dev = nullptr;
    // fz_try is built on setjmp: a local set inside it and read in fz_always or fz_catch may hold
    // a stale value unless fz_var names it.
    fz_var(buf);
    fz_var(stm);
    fz_var(doc);
    fz_var(page);
    fz_var(pix);
    fz_var(dev);
    fz_try(ctx) {
        buf = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        stm = fz_open_buffer(ctx, buf);
        doc = pdf_open_document_with_stream(ctx, stm);
        page = pdf_load_page(ctx, doc, pageNo - 1);
        fz_rect bounds = pdf_bound_page(ctx, page);
        fz_matrix ctm = fz_concat(fz_scale(zoom, zoom), fz_rotate(float(rotation)));
        fz_rect placed = fz_transform_rect(bounds, ctm);
        // Rotation can turn the page out of the positive quadrant. A 300 x 400 page at zoom 1 and
        // 90 degrees spans x -400 to 0 and y 0 to 300; moving it by 400 in x puts its corner back
        // at the origin.
        ctm = fz_concat(ctm, fz_translate(-placed.x0, -placed.y0));
        fz_rect area = fz_transform_rect(bounds, ctm);
        if (pageRect) {
            fz_rect mediabox;
            fz_matrix userToRun;
            // pageRect is in PDF user space, while ctm starts from the space MuPDF runs the page
            // in, so the rectangle goes through both transforms.
            pdf_page_transform(ctx, page, &mediabox, &userToRun);
            fz_rect user = fz_make_rect(float(pageRect->x), float(pageRect->y), float(pageRect->x + pageRect->dx),
                                        float(pageRect->y + pageRect->dy));
            area = fz_transform_rect(fz_transform_rect(user, userToRun), ctm);
        }
        fz_irect box = fz_make_irect(Down(area.x0), Down(area.y0), Up(area.x1), Up(area.y1));
        pix = fz_new_pixmap_with_bbox(ctx, fz_device_rgb(ctx), box, nullptr, 0);
        fz_clear_pixmap_with_value(ctx, pix, 255);
        dev = fz_new_draw_device(ctx, fz_identity, pix);
        pdf_run_page(ctx, page, dev, ctm, nullptr);
        fz_close_device(ctx, dev);
    }
    fz_always(ctx) {
        fz_drop_device(ctx, dev);
        dev = nullptr;
        if (page)
            fz_drop_page(ctx, &page->super);
        pdf_drop_document(ctx, doc);
        fz_drop_stream(ctx, stm);
        fz_drop_buffer(ctx, buf);
    }
    fz_catch(ctx) {
        ADD_FAILURE() << "reference rendering failed: " << fz_caught_message(ctx);
        fz_drop_pixmap(ctx, pix);
        pix = nullptr;
    }
    Image image;
    if (pix)
        image = PixmapPixels(pix);
    fz_drop_pixmap(ctx, pix);
    DropEngineContext(ctx);
    return image;
}

ImageDiff CompareImages(const Image& a, const Image& b, int threshold) {
    ImageDiff diff;
    // Two empty images count as different as well, so a pair of failed renderings can't pass as
    // equal.
    if (a.w != b.w || a.h != b.h || a.px.empty()) {
        diff.maxDiff = 255;
        diff.meanDiff = 255;
        diff.fractionOver = 1;
        return diff;
    }
    double sum = 0;
    size_t over = 0;
    for (size_t i = 0; i < a.px.size(); i++) {
        int worst = 0;
        // Three channels at shifts 0, 8 and 16; the top byte is left out. For 0xFF0000 against
        // 0xF00005 the differences are 5, 0 and 15: sum grows by 20, worst is 15, and the pixel
        // counts as over for a threshold of 14 but not for 15.
        for (int shift = 0; shift < 24; shift += 8) {
            int d = std::abs(int((a.px[i] >> shift) & 255) - int((b.px[i] >> shift) & 255));
            sum += d;
            worst = d > worst ? d : worst;
        }
        diff.maxDiff = worst > diff.maxDiff ? worst : diff.maxDiff;
        if (worst > threshold)
            over++;
    }
    diff.meanDiff = sum / (a.px.size() * 3.0);
    diff.fractionOver = double(over) / a.px.size();
    return diff;
}

size_t InkPixels(const Image& image) {
    size_t ink = 0;
    for (uint32_t p : image.px)
        ink += (p & 0xFFFFFF) != 0xFFFFFF;
    return ink;
}

void DumpImage(const Image& image, const std::string& name) {
    std::wstring dir = testsupport::CommandLineOption(L"dump");
    if (dir.empty() || image.px.empty())
        return;
    std::string path(dir.begin(), dir.end());
    path += "\\" + name + ".png";
    fz_context* ctx = NewEngineContext();
    fz_pixmap* pix = nullptr;
    fz_var(pix);
    fz_try(ctx) {
        pix = fz_new_pixmap(ctx, fz_device_rgb(ctx), image.w, image.h, nullptr, 0);
        for (int y = 0; y < image.h; y++) {
            unsigned char* d = pix->samples + static_cast<size_t>(y) * pix->stride;
            for (int x = 0; x < image.w; x++, d += 3) {
                uint32_t p = image.At(x, y);
                d[0] = (p >> 16) & 255;
                d[1] = (p >> 8) & 255;
                d[2] = p & 255;
            }
        }
        fz_save_pixmap_as_png(ctx, pix, path.c_str());
    }
    fz_always(ctx) { fz_drop_pixmap(ctx, pix); }
    // A dump is only an aid to the eye, so a failed save does not fail the test.
    fz_catch(ctx) {}
    DropEngineContext(ctx);
}

WarningCapture::WarningCapture() { SetMuPdfWarningObserver(OnWarning, this); }
WarningCapture::~WarningCapture() { SetMuPdfWarningObserver(nullptr, nullptr); }

void WarningCapture::OnWarning(void* user, const char* message) {
    auto* self = static_cast<WarningCapture*>(user);
    std::lock_guard<std::mutex> guard(self->lock);
    self->messages.emplace_back(message);
}

bool WarningCapture::Contains(const std::string& part) { return Count(part) > 0; }

// Counts messages, not occurrences: one that holds the text twice counts once.
size_t WarningCapture::Count(const std::string& part) {
    std::lock_guard<std::mutex> guard(lock);
    size_t n = 0;
    for (const std::string& m : messages)
        n += m.find(part) != std::string::npos;
    return n;
}

// Empty both without --fixtures and when the file does not exist, so callers have one case to
// check.
std::wstring FixturePath(const wchar_t* name) {
    std::wstring dir = testsupport::CommandLineOption(L"fixtures");
    if (dir.empty())
        return std::wstring();
    std::wstring path = testsupport::HostPathToWindows(dir) + L"\\" + name;
    return GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES ? std::wstring() : path;
}

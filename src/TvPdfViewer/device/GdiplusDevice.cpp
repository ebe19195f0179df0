// The MuPDF device callbacks of the GDI+ drawing device, and its creation.
#include "TvPdfViewer/device/GdiplusDevice.h"

#include "TvPdfViewer/device/GdiplusDeviceImpl.h"
#include "winkit/GdiplusSession.h"
#include "TvPdfViewer/device/PixmapBudget.h"

namespace gdipdev {
namespace {

void FillPathCb(fz_context* ctx, fz_device* device, const fz_path* path, int evenOdd, fz_matrix ctm,
                fz_colorspace* cs, const float* color, float alpha, fz_color_params params) {
    Device* dev = AsDevice(device);
    Gdiplus::GraphicsPath* gpath = NewDevicePath(ctx, path, ctm, evenOdd != 0);
    // No path means an empty one, a matrix that cannot be inverted or a failure; there is nothing
    // to fill in these cases.
    if (!gpath)
        return;
    Gdiplus::SolidBrush brush(FillColor(ctx, dev, cs, color, alpha, params));
    dev->graphics->FillPath(&brush, gpath);
    delete gpath;
}

// Strokes a device path (none: nothing to do) and deletes it.
void StrokeDevicePath(fz_context* ctx, Device* dev, Gdiplus::GraphicsPath* gpath, const fz_stroke_state* stroke,
                      fz_matrix ctm, fz_colorspace* cs, const float* color, float alpha, fz_color_params params) {
    // The colour is worked out only when there is a path. Both deletes below accept null, so every
    // outcome ends in the same clean-up.
    Gdiplus::Pen* pen = gpath ? NewStrokePen(FillColor(ctx, dev, cs, color, alpha, params), stroke, ctm) : nullptr;
    if (pen)
        dev->graphics->DrawPath(pen, gpath);
    delete pen;
    delete gpath;
}

void StrokePathCb(fz_context* ctx, fz_device* device, const fz_path* path, const fz_stroke_state* stroke,
                  fz_matrix ctm, fz_colorspace* cs, const float* color, float alpha, fz_color_params params) {
    StrokeDevicePath(ctx, AsDevice(device), NewDevicePath(ctx, path, ctm, false), stroke, ctm, cs, color, alpha,
                     params);
}

// Clips to the path (nothing at all when there is none).
void PushPathClip(Device* dev, Gdiplus::GraphicsPath* path) {
    // A layer is pushed in both cases, because MuPDF sends a pop_clip for each clip call. The
    // empty rectangle is spelled out since a default Gdiplus::Region is infinite and would clip
    // nothing.
    if (path)
        PushClip(dev, Gdiplus::Region(path));
    else
        PushClip(dev, Gdiplus::Region(Gdiplus::Rect()));
}

// The outline a stroke covers, as a path.
Gdiplus::GraphicsPath* WidenForClip(Gdiplus::GraphicsPath* path, const fz_stroke_state* stroke, fz_matrix ctm) {
    // Widens the caller's path in place and returns the same pointer, so there is still one object
    // to delete. The pen's colour plays no part in the outline; its width, caps, joins and dashes
    // do.
    if (!path)
        return nullptr;
    Gdiplus::Pen* pen = NewStrokePen(Gdiplus::Color(255, 0, 0, 0), stroke, ctm);
    if (pen)
        path->Widen(pen, nullptr, 0.25f);
    delete pen;
    return path;
}

void ClipPathCb(fz_context* ctx, fz_device* device, const fz_path* path, int evenOdd, fz_matrix ctm, fz_rect) {
    Device* dev = AsDevice(device);
    Gdiplus::GraphicsPath* gpath = NewDevicePath(ctx, path, ctm, evenOdd != 0);
    PushPathClip(dev, gpath);
    delete gpath;
}

void ClipStrokePathCb(fz_context* ctx, fz_device* device, const fz_path* path, const fz_stroke_state* stroke,
                      fz_matrix ctm, fz_rect) {
    Device* dev = AsDevice(device);
    Gdiplus::GraphicsPath* gpath = WidenForClip(NewDevicePath(ctx, path, ctm, false), stroke, ctm);
    PushPathClip(dev, gpath);
    delete gpath;
}

// Type 3 glyphs are drawn by content procedures and have no outline to stroke. One span with such
// a font is enough to answer yes for the whole text.
bool HasType3(fz_context* ctx, const fz_text* text) {
    for (const fz_text_span* span = text->head; span; span = span->next) {
        if (fz_font_t3_procs(ctx, span->font))
            return true;
    }
    return false;
}

void FillTextCb(fz_context* ctx, fz_device* device, const fz_text* text, fz_matrix ctm, fz_colorspace* cs,
                const float* color, float alpha, fz_color_params params) {
    Device* dev = AsDevice(device);
    float rgb[3];
    // FillText gets the colour twice: as ARGB with the opacity and the layer's alpha worked in,
    // and as plain RGB without either.
    ToRgb(ctx, cs, color, params, rgb);
    FillText(ctx, dev, text, ctm, FillColor(ctx, dev, cs, color, alpha, params), rgb);
}

void StrokeTextCb(fz_context* ctx, fz_device* device, const fz_text* text, const fz_stroke_state* stroke,
                  fz_matrix ctm, fz_colorspace* cs, const float* color, float alpha, fz_color_params params) {
    Device* dev = AsDevice(device);
    if (HasType3(ctx, text)) {
        fz_warn(ctx, "stroking Type 3 glyphs is not supported");
        // The whole text is filled, including spans whose fonts do have outlines.
        FillTextCb(ctx, device, text, ctm, cs, color, alpha, params);
        return;
    }
    StrokeDevicePath(ctx, dev, NewTextPath(ctx, dev, text, ctm), stroke, ctm, cs, color, alpha, params);
}

void ClipTextCb(fz_context* ctx, fz_device* device, const fz_text* text, fz_matrix ctm, fz_rect) {
    Device* dev = AsDevice(device);
    // Text without outlines, such as text made only of Type 3 glyphs, gives no path, so what
    // follows is clipped away until the pop.
    Gdiplus::GraphicsPath* gpath = NewTextPath(ctx, dev, text, ctm);
    PushPathClip(dev, gpath);
    delete gpath;
}

void ClipStrokeTextCb(fz_context* ctx, fz_device* device, const fz_text* text, const fz_stroke_state* stroke,
                      fz_matrix ctm, fz_rect) {
    Device* dev = AsDevice(device);
    Gdiplus::GraphicsPath* gpath = WidenForClip(NewTextPath(ctx, dev, text, ctm), stroke, ctm);
    PushPathClip(dev, gpath);
    delete gpath;
}

void IgnoreTextCb(fz_context*, fz_device*, const fz_text*, fz_matrix) {}

void FillImageCb(fz_context* ctx, fz_device* device, fz_image* image, fz_matrix ctm, float alpha,
                 fz_color_params) {
    fz_pixmap* pix = ImagePixmap(ctx, image, ctm);
    if (!pix)
        return;
    DrawPixmap(ctx, AsDevice(device), pix, ctm, alpha, image->interpolate != 0);
    fz_drop_pixmap(ctx, pix);
}

void FillImageMaskCb(fz_context* ctx, fz_device* device, fz_image* image, fz_matrix ctm, fz_colorspace* cs,
                     const float* color, float alpha, fz_color_params params) {
    Device* dev = AsDevice(device);
    fz_pixmap* pix = ImagePixmap(ctx, image, ctm);
    if (!pix)
        return;
    // Only the RGB part is used; FillColor is called for it because it also applies the fill
    // override. Opacity goes in once, at DrawBitmap: a fill alpha of 0.5 on a layer with alpha 0.5
    // draws the mask at 0.25.
    Gdiplus::Color c = FillColor(ctx, dev, cs, color, 1.0f, params);
    float rgb[3] = {c.GetR() / 255.0f, c.GetG() / 255.0f, c.GetB() / 255.0f};
    Gdiplus::Bitmap* bitmap = NewPixmapBitmap(ctx, pix, rgb);
    if (bitmap)
        DrawBitmap(dev, dev->graphics, bitmap, pix->w, pix->h, ctm, alpha * dev->layer->alpha, image->interpolate != 0);
    delete bitmap;
    fz_drop_pixmap(ctx, pix);
}

// The mask drawn with full opacity into a bitmap over the layer's bounds.
Gdiplus::Bitmap* NewMaskBitmap(fz_context* ctx, Device* dev, Layer* layer, fz_pixmap* pix, fz_matrix ctm,
                               bool interpolate) {
    const Gdiplus::Rect& b = layer->bounds;
    // Four bytes per pixel, so 1000 x 500 pixels reserve 2,000,000 bytes. The sides are widened to
    // 64 bits before multiplying, so that large bounds do not overflow an int.
    if (!ReservePixmapMemory(ctx, uint64_t(b.Width) * uint64_t(b.Height) * 4))
        return nullptr;
    auto* mask = new Gdiplus::Bitmap(b.Width, b.Height, PixelFormat32bppPARGB);
    Gdiplus::Graphics* g = mask && mask->GetLastStatus() == Gdiplus::Ok
                               ? NewBitmapGraphics(mask, Gdiplus::Point(b.X, b.Y))
                               : nullptr;
    Gdiplus::Bitmap* image = g ? NewPixmapBitmap(ctx, pix, nullptr) : nullptr;
    if (image)
        DrawBitmap(dev, g, image, pix->w, pix->h, ctm, 1.0f, interpolate);
    delete image;
    delete g;
    // A null image stands for a failure at any of the steps above, since each one depends on the
    // one before. The reservation is then given back; on success it stays in force for as long as
    // the caller keeps the mask.
    if (!image) {
        delete mask;
        ReleasePixmapMemory(uint64_t(b.Width) * uint64_t(b.Height) * 4);
        return nullptr;
    }
    return mask;
}

// Sends the content that follows into a bitmap layer and hangs the image on that layer as its soft
// mask, which is applied when pop_clip pops it.
void ClipImageMaskCb(fz_context* ctx, fz_device* device, fz_image* image, fz_matrix ctm, fz_rect) {
    Device* dev = AsDevice(device);
    Gdiplus::GraphicsPath* square = NewUnitSquarePath(ctm);
    fz_rect area = fz_transform_rect(fz_unit_rect, ctm);
    // One more pixel on the right and at the bottom: an image mapped to 10..20 asks for a layer
    // over 10..21.
    area.x1 += 1;
    area.y1 += 1;
    Layer* layer = square ? PushBitmapLayer(ctx, dev, area, false) : nullptr;
    // Keeps pushes and pops balanced. When there is a square but no layer comes back,
    // PushBitmapLayer has already pushed one, so nothing may be pushed here.
    if (!square)
        PushClip(dev, Gdiplus::Region(Gdiplus::Rect()));
    if (layer) {
        // The layer's bounds are an upright rectangle, while a rotated or skewed image covers only
        // a parallelogram within it.
        dev->graphics->SetClip(square, Gdiplus::CombineModeIntersect);
        fz_pixmap* pix = ImagePixmap(ctx, image, ctm);
        if (pix)
            layer->mask = NewMaskBitmap(ctx, dev, layer, pix, ctm, image->interpolate != 0);
        fz_drop_pixmap(ctx, pix);
        // Without a mask the content would be composited in full, so an empty clip keeps it from
        // being drawn at all.
        if (!layer->mask)
            dev->graphics->SetClip(Gdiplus::Rect(), Gdiplus::CombineModeReplace);
    }
    delete square;
}

// Also ends groups and tiles: what sets them apart was stored in the layer when it was pushed.
void PopClipCb(fz_context* ctx, fz_device* device) { PopLayer(ctx, AsDevice(device)); }

// Starts the drawing of a soft mask in a layer of its own. The layer stays on the stack through
// EndMaskCb, which turns it into the layer for the masked content, and the later pop_clip removes
// it.
void BeginMaskCb(fz_context* ctx, fz_device* device, fz_rect area, int luminosity, fz_colorspace* cs,
                 const float* backdrop, fz_color_params params) {
    Device* dev = AsDevice(device);
    Layer* layer = PushBitmapLayer(ctx, dev, area, false);
    if (!layer)
        return;
    layer->luminosityMask = luminosity != 0;
    // In a luminosity mask, places the mask never paints count with the backdrop's brightness, so
    // the bitmap is filled first, with black when no backdrop is given. An alpha mask needs the
    // bitmap left transparent.
    if (luminosity) {
        float rgb[3] = {0, 0, 0};
        if (cs && backdrop)
            ToRgb(ctx, cs, backdrop, params, rgb);
        // Clamping comes before the cast because a value above 1 would not fit a BYTE. The
        // fraction is cut off: 0.5 gives 127.
        auto channel = [](float v) { return static_cast<BYTE>(fz_clamp(v, 0.0f, 1.0f) * 255); };
        Gdiplus::SolidBrush brush(Gdiplus::Color(255, channel(rgb[0]), channel(rgb[1]), channel(rgb[2])));
        dev->graphics->FillRectangle(&brush, layer->bounds);
    }
}

// The mask's drawing is done: it becomes the layer's mask, and the masked
// content goes into a fresh bitmap.
void EndMaskCb(fz_context* ctx, fz_device* device) {
    Device* dev = AsDevice(device);
    Layer* layer = dev->layer;
    // With a lost layer, dev->layer is the one below the mask's and must not be changed. A layer
    // without a bitmap has no mask drawing to take over, and one that already has a mask keeps it.
    if (dev->lostLayers > 0 || !layer->bitmap || layer->mask)
        return;
    const Gdiplus::Rect& b = layer->bounds;
    Gdiplus::Bitmap* fresh = nullptr;
    Gdiplus::Graphics* g = nullptr;
    if (ReservePixmapMemory(ctx, uint64_t(b.Width) * uint64_t(b.Height) * 4)) {
        fresh = new Gdiplus::Bitmap(b.Width, b.Height, PixelFormat32bppPARGB);
        g = fresh && fresh->GetLastStatus() == Gdiplus::Ok ? NewBitmapGraphics(fresh, Gdiplus::Point(b.X, b.Y))
                                                           : nullptr;
        if (!g) {
            delete fresh;
            ReleasePixmapMemory(uint64_t(b.Width) * uint64_t(b.Height) * 4);
            return;
        }
    } else {
        return;
    }
    // Pending drawing must reach the bitmap before it is read as a mask, and the old graphics must
    // go before the bitmap changes its role.
    dev->graphics->Flush(Gdiplus::FlushIntentionSync);
    delete dev->graphics;
    // A new graphics object starts unclipped, so the clip that held when the mask was begun is set
    // again for the masked content.
    if (layer->savedClip)
        g->SetClip(layer->savedClip, Gdiplus::CombineModeReplace);
    // Both bitmaps cover the same bounds, so mask and content match pixel for pixel.
    layer->mask = layer->bitmap;
    layer->bitmap = fresh;
    dev->graphics = g;
}

void BeginGroupCb(fz_context* ctx, fz_device* device, fz_rect area, fz_colorspace*, int isolated, int knockout,
                  int blendmode, float alpha) {
    Layer* layer = PushBitmapLayer(ctx, AsDevice(device), area, false);
    if (!layer)
        return;
    // The opacity applies to the finished bitmap and not to each shape: two overlapping opaque
    // shapes in a group of 0.5 do not show through each other.
    layer->groupAlpha *= alpha;
    // Mode and flags share one int; an isolated multiply group is stored as FZ_BLEND_MULTIPLY |
    // FZ_BLEND_ISOLATED.
    layer->blend = blendmode | (isolated ? FZ_BLEND_ISOLATED : 0) | (knockout ? FZ_BLEND_KNOCKOUT : 0);
}

int BeginTileCb(fz_context* ctx, fz_device* device, fz_rect area, fz_rect view, float xstep, float ystep,
                fz_matrix ctm, int) {
    // Only one cell is drawn, into a bitmap over the transformed view. The steps and both
    // rectangles are stored untransformed, in pattern space, together with the matrix needed to
    // place the copies.
    Layer* layer = PushBitmapLayer(ctx, AsDevice(device), fz_transform_rect(view, ctm), true);
    if (layer) {
        layer->isTile = true;
        layer->tile.xstep = xstep;
        layer->tile.ystep = ystep;
        layer->tile.area = area;
        layer->tile.view = view;
        layer->tile.ctm = ctm;
    }
    return 0;  // the cell's content must always be run
}

// Must also cope with a device that InitDevice left half set up, where the layer or the graphics
// can be null. MuPDF frees the Device structure itself afterwards.
void DropDeviceCb(fz_context* ctx, fz_device* device) {
    Device* dev = AsDevice(device);
    // Layers can be left over when a page's run broke off between a push and its pop. They go
    // first, while the graphics they composite into still exist. The base layer is never popped,
    // so it is deleted by hand below.
    while (dev->layer && dev->layer->parent)
        PopLayer(ctx, dev);
    FreeGlyphCache(ctx, dev);
    if (dev->layer) {
        delete dev->layer->savedClip;
        delete dev->layer;
        dev->layer = nullptr;
    }
    delete dev->graphics;
    dev->graphics = nullptr;
    // The drawing graphics are gone by now and no longer use the DC. A null region removes the
    // clip, which restores a DC that had none. SelectClipRgn works on a copy, so the region can be
    // deleted afterwards.
    SelectClipRgn(dev->hdc, dev->hadDcClip ? dev->dcClip : nullptr);
    if (dev->dcClip)
        DeleteObject(dev->dcClip);
    // Comes last, since GDI+ objects must be deleted before GDI+ shuts down; it matches the
    // AcquireGdiplus in NewGdiplusDevice.
    ReleaseGdiplus();
}

// Callbacks not set here stay null, and MuPDF skips those.
void SetCallbacks(fz_device* dev) {
    dev->drop_device = DropDeviceCb;
    dev->fill_path = FillPathCb;
    dev->stroke_path = StrokePathCb;
    dev->clip_path = ClipPathCb;
    dev->clip_stroke_path = ClipStrokePathCb;
    dev->fill_text = FillTextCb;
    dev->stroke_text = StrokeTextCb;
    dev->clip_text = ClipTextCb;
    dev->clip_stroke_text = ClipStrokeTextCb;
    dev->ignore_text = IgnoreTextCb;
    dev->fill_shade = FillShade;
    dev->fill_image = FillImageCb;
    dev->fill_image_mask = FillImageMaskCb;
    dev->clip_image_mask = ClipImageMaskCb;
    dev->pop_clip = PopClipCb;
    dev->begin_mask = BeginMaskCb;
    dev->end_mask = EndMaskCb;
    dev->begin_group = BeginGroupCb;
    dev->end_group = PopClipCb;
    dev->begin_tile = BeginTileCb;
    dev->end_tile = PopClipCb;
}

// Sets up the base layer and the DC's graphics; false when GDI+ cannot draw
// on the DC.
bool InitDevice(Device* dev, HDC hdc, fz_rect clip) {
    dev->hdc = hdc;
    // GetClipRgn copies into an existing region, so one is made first. It returns 1 only when the
    // DC has a clip; 0 means none and -1 an error.
    dev->dcClip = CreateRectRgn(0, 0, 0, 0);
    dev->hadDcClip = dev->dcClip && GetClipRgn(hdc, dev->dcClip) == 1;
    // Layer comes from the ordinary heap, so it needs nothrow to yield null as the GDI+ objects
    // do.
    dev->layer = new (std::nothrow) Layer();
    dev->graphics = new Gdiplus::Graphics(hdc);
    // What has been made so far stays in dev, and the caller releases it by dropping the device.
    if (!dev->layer || !dev->graphics || dev->graphics->GetLastStatus() != Gdiplus::Ok)
        return false;
    SetUpGraphics(dev->graphics);
    // Rounds outwards to whole pixels, so a clip from 0.4 to 99.2 gives bounds from 0 to 100. The
    // clip set below keeps the fractions.
    fz_irect box = fz_irect_from_rect(clip);
    dev->baseBounds = Gdiplus::Rect(box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
    // Taken before the device's own clip is set, so it holds the clip the graphics started with.
    dev->layer->savedClip = new Gdiplus::Region();
    if (dev->layer->savedClip)
        dev->graphics->GetClip(dev->layer->savedClip);
    dev->graphics->SetClip(Gdiplus::RectF(clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0));
    return true;
}

}  // namespace
}  // namespace gdipdev

fz_device* NewGdiplusDevice(fz_context* ctx, HDC hdc, fz_rect clip) {
    using namespace gdipdev;
    if (!AcquireGdiplus())
        fz_throw(ctx, FZ_ERROR_GENERIC, "cannot start GDI+");
    Device* dev = nullptr;
    // dev is assigned inside fz_try, and fz_var keeps its value reliable after a longjmp.
    fz_var(dev);
    fz_try(ctx) { dev = fz_new_derived_device(ctx, Device); }
    fz_catch(ctx) {
        // There is no device yet whose drop callback could do this.
        ReleaseGdiplus();
        fz_rethrow(ctx);
    }
    // From here on dropping the device releases everything, GDI+ included.
    SetCallbacks(&dev->super);
    // The callbacks are already in place, so the drop below runs DropDeviceCb and cleans up what
    // InitDevice made.
    if (!InitDevice(dev, hdc, clip)) {
        fz_drop_device(ctx, &dev->super);
        fz_throw(ctx, FZ_ERROR_GENERIC, "cannot draw on this device context with GDI+");
    }
    // super is the first member of Device, which is what lets AsDevice cast this pointer back.
    return &dev->super;
}

// The layer stack of the GDI+ device: clips, bitmap layers and their
// compositing when popped.
#include <cmath>

#include "TvPdfViewer/device/GdiplusDeviceImpl.h"
#include "TvPdfViewer/device/PixmapBudget.h"

namespace gdipdev {
namespace {

// Pattern cells drawn for one tile at most; more would take minutes and
// could not be told apart on the page anyway.
constexpr double MAX_TILE_COPIES = 1 << 18;

// The widening comes before the multiplication: 40000 x 40000 pixels need 6.4 billion bytes, more
// than 32 bits hold. Reserving and releasing must use the same rectangle for the budget to
// balance.
uint64_t BitmapBytes(const Gdiplus::Rect& r) { return uint64_t(r.Width) * uint64_t(r.Height) * 4; }

// The device rectangle of the surface drawing goes to: the bitmap of the
// nearest layer that has one, or the device clip.
Gdiplus::Rect SurfaceBounds(Device* dev) {
    for (Layer* l = dev->layer; l; l = l->parent) {
        if (l->bitmap)
            return l->bounds;
    }
    return dev->baseBounds;
}

// The caller owns the copy. It is null when the allocation fails, so users test it before setting
// it as a clip.
Gdiplus::Region* CurrentClip(Device* dev) {
    auto* region = new Gdiplus::Region();
    if (region)
        dev->graphics->GetClip(region);
    return region;
}

// Fills in a layer but does not make it current. It must be called before the clip or
// dev->graphics changes, because it saves the clip in force at this moment.
Layer* NewLayer(Device* dev) {
    Layer* layer = new (std::nothrow) Layer();
    if (!layer) {
        dev->lostLayers++;
        return nullptr;
    }
    layer->parent = dev->layer;
    layer->alpha = dev->layer->alpha;
    layer->savedClip = CurrentClip(dev);
    return layer;
}

// Draws a layer bitmap at its place, pixel for pixel.
void DrawLayerBitmap(Gdiplus::Graphics* g, Gdiplus::Bitmap* bitmap, Gdiplus::Rect at, float alpha) {
    Gdiplus::ImageAttributes attrs;
    if (alpha < 1.0f) {
        Gdiplus::ColorMatrix cm = {{{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, alpha, 0}, {0, 0, 0, 0, 1}}};
        attrs.SetColorMatrix(&cm);
    }
    Gdiplus::GraphicsState state = g->Save();
    // Source and destination have the same size, so nearest pixels with the half offset copy the
    // bitmap without blurring it.
    g->SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
    g->SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    g->DrawImage(bitmap, at, 0, 0, at.Width, at.Height, Gdiplus::UnitPixel, &attrs);
    g->Restore(state);
}

// Copy k covers viewLo + k * step to viewHi + k * step, and the two quotients are the k at which
// it just touches the range. For range 0 to 100, view 0 to 10 and step 10 they are -1 and 10, so
// copies that merely touch are included. A negative step swaps the ends; a step of 0 or NaN gives
// no copies.
bool RangeOfCopies(float lo, float hi, float viewLo, float viewHi, float step, int* first, int* last) {
    if (!(step > 0) && !(step < 0))
        return false;
    double a = (lo - viewHi) / step, b = (hi - viewLo) / step;
    if (a > b)
        std::swap(a, b);
    *first = static_cast<int>(std::floor(std::fmax(a, -1e9)));
    *last = static_cast<int>(std::ceil(std::fmin(b, 1e9)));
    return *first <= *last;
}

// Draws one copy of the tile bitmap per pattern cell that can be seen.
void DrawTileCopies(fz_context* ctx, Device* dev, Layer* tile) {
    fz_matrix inverse;
    if (fz_try_invert_matrix(&inverse, tile->tile.ctm))  // 1: singular
        return;
    Gdiplus::Rect clip = CurrentClipBounds(dev);
    fz_rect visible = {float(clip.X), float(clip.Y), float(clip.GetRight()), float(clip.GetBottom())};
    // Pattern space is where the cells form an upright grid, so the ranges are worked out there.
    // Under rotation the transformed rectangle is a bounding box and takes in extra cells, which
    // the intersection test in the loop drops.
    fz_rect area = fz_intersect_rect(tile->tile.area, fz_transform_rect(visible, inverse));
    if (fz_is_empty_rect(area))
        return;
    const TileInfo& t = tile->tile;
    int x0, x1, y0, y1;
    if (!RangeOfCopies(area.x0, area.x1, t.view.x0, t.view.x1, t.xstep, &x0, &x1) ||
        !RangeOfCopies(area.y0, area.y1, t.view.y0, t.view.y1, t.ystep, &y0, &y1))
        return;
    // The product is taken in double because the two counts could overflow an int. 512 x 512 cells
    // just pass; beyond that the pattern is left out with a warning.
    if (double(x1 - x0 + 1) * double(y1 - y0 + 1) > MAX_TILE_COPIES) {
        fz_warn(ctx, "pattern has too many cells to draw (%d x %d)", x1 - x0 + 1, y1 - y0 + 1);
        return;
    }
    for (int y = y0; y <= y1; y++) {
        for (int x = x0; x <= x1; x++) {
            fz_point shift = fz_transform_vector(fz_make_point(x * t.xstep, y * t.ystep), t.ctm);
            Gdiplus::Rect at = tile->bounds;
            // Each shift is rounded from the exact offset, not added up from the previous cell, so
            // rounding errors do not accumulate: steps of 10.4 pixels land at 10, 21, 31.
            at.X += static_cast<INT>(std::lround(shift.x));
            at.Y += static_cast<INT>(std::lround(shift.y));
            if (at.IntersectsWith(clip))
                DrawLayerBitmap(dev->graphics, tile->bitmap, at, 1.0f);
        }
    }
}

}  // namespace

// With origin (100, 50), drawing at device pixel (100, 50) lands on bitmap pixel (0, 0). The
// caller must delete the graphics object before the bitmap it draws into.
Gdiplus::Graphics* NewBitmapGraphics(Gdiplus::Bitmap* bitmap, Gdiplus::Point origin) {
    auto* g = new Gdiplus::Graphics(bitmap);
    if (!g)
        return nullptr;
    if (g->GetLastStatus() != Gdiplus::Ok) {
        delete g;
        return nullptr;
    }
    SetUpGraphics(g);
    // World coordinates stay device pixels on every surface.
    g->TranslateTransform(static_cast<Gdiplus::REAL>(-origin.X), static_cast<Gdiplus::REAL>(-origin.Y));
    return g;
}

Gdiplus::Rect CurrentClipBounds(Device* dev) {
    Gdiplus::RectF clip;
    dev->graphics->GetClipBounds(&clip);
    Gdiplus::Rect surface = SurfaceBounds(dev);
    if (clip.IsEmptyArea())
        return Gdiplus::Rect();
    // The edges are rounded outwards so that partly covered pixels count: 10.3 to 20.2 becomes 10
    // to 21, a width of 11. The limits of 1e9 keep a practically unbounded clip within the range
    // of INT.
    Gdiplus::Rect bounds(static_cast<INT>(std::floor(std::fmax(clip.X, -1e9f))),
                         static_cast<INT>(std::floor(std::fmax(clip.Y, -1e9f))), 0, 0);
    bounds.Width = static_cast<INT>(std::ceil(std::fmin(clip.GetRight(), 1e9f))) - bounds.X;
    bounds.Height = static_cast<INT>(std::ceil(std::fmin(clip.GetBottom(), 1e9f))) - bounds.Y;
    if (!bounds.Intersect(surface))
        return Gdiplus::Rect();
    return bounds;
}

void PushClip(Device* dev, const Gdiplus::Region& region) {
    Layer* layer = NewLayer(dev);
    // Without a layer to remember the old clip, the clip is left unchanged, since no pop could
    // restore it.
    if (!layer)
        return;
    dev->graphics->SetClip(&region, Gdiplus::CombineModeIntersect);
    dev->layer = layer;
}

Layer* PushBitmapLayer(fz_context* ctx, Device* dev, fz_rect area, bool forTile) {
    // The box is rounded outwards to whole pixels, so 10.2 to 20.1 becomes 10 to 21.
    fz_irect box = fz_irect_from_rect(area);
    Gdiplus::Rect bounds(box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
    if (!forTile && !bounds.Intersect(CurrentClipBounds(dev)))
        bounds = Gdiplus::Rect();
    if (bounds.IsEmptyArea()) {
        // The empty clip hides whatever is drawn until the matching pop, without spending memory
        // on a bitmap.
        PushClip(dev, Gdiplus::Region(Gdiplus::Rect()));
        return nullptr;
    }
    Gdiplus::Bitmap* bitmap = nullptr;
    Gdiplus::Graphics* g = nullptr;
    if (ReservePixmapMemory(ctx, BitmapBytes(bounds))) {
        bitmap = new Gdiplus::Bitmap(bounds.Width, bounds.Height, PixelFormat32bppPARGB);
        if (bitmap && bitmap->GetLastStatus() == Gdiplus::Ok)
            g = NewBitmapGraphics(bitmap, Gdiplus::Point(bounds.X, bounds.Y));
        if (!g) {
            delete bitmap;
            bitmap = nullptr;
            ReleasePixmapMemory(BitmapBytes(bounds));
        }
    }
    // This has to come before dev->graphics is switched, so that the saved clip is the parent's
    // and not that of the new bitmap.
    Layer* layer = NewLayer(dev);
    if (!layer || !bitmap) {
        delete g;
        delete bitmap;
        if (bitmap)
            ReleasePixmapMemory(BitmapBytes(bounds));
        if (layer)
            dev->layer = layer;  // lets the content through
        return nullptr;
    }
    // The region can be used unchanged because both surfaces take device pixels as world
    // coordinates.
    if (!forTile && layer->savedClip)
        g->SetClip(layer->savedClip, Gdiplus::CombineModeReplace);
    // The parent's alpha is applied once, when PopLayer composites the bitmap. Keeping the
    // inherited value would apply it twice, turning 0.5 into 0.25.
    layer->alpha = 1.0f;
    layer->bitmap = bitmap;
    layer->bounds = bounds;
    layer->savedGraphics = dev->graphics;
    dev->graphics = g;
    dev->layer = layer;
    return layer;
}

void PopLayer(fz_context* ctx, Device* dev) {
    if (dev->lostLayers > 0) {
        dev->lostLayers--;
        return;
    }
    Layer* layer = dev->layer;
    if (!layer->parent)
        return;
    if (layer->bitmap) {
        // The layer's graphics object goes first, so that its drawing is finished before the mask
        // or the compositing reads the bitmap, and the parent's graphics becomes the target.
        delete dev->graphics;
        dev->graphics = layer->savedGraphics;
        if (layer->mask)
            ApplyMask(layer->bitmap, layer->mask, layer->luminosityMask);
        float alpha = layer->groupAlpha * layer->parent->alpha;
        if (layer->isTile)
            DrawTileCopies(ctx, dev, layer);
        else if ((layer->blend & FZ_BLEND_MODEMASK) == FZ_BLEND_NORMAL || !BlendIntoBackdrop(ctx, dev, layer, alpha))
            DrawLayerBitmap(dev->graphics, layer->bitmap, layer->bounds, alpha);
        delete layer->bitmap;
        ReleasePixmapMemory(BitmapBytes(layer->bounds));
        if (layer->mask) {
            delete layer->mask;
            // The mask is released with the size of the layer's bounds, so whoever attaches one
            // must have reserved that same amount.
            ReleasePixmapMemory(BitmapBytes(layer->bounds));
        }
    }
    // For a clip-only layer this undoes the intersection made in PushClip. It follows the
    // compositing, which still has to respect the clip.
    if (layer->savedClip)
        dev->graphics->SetClip(layer->savedClip, Gdiplus::CombineModeReplace);
    delete layer->savedClip;
    dev->layer = layer->parent;
    delete layer;
}

}  // namespace gdipdev

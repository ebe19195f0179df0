// Internals of the GDI+ drawing device, shared by its source files.
//
// MuPDF reports errors with longjmp. Nothing here lets one pass through a
// frame that holds C++ objects: every MuPDF call that can throw is made from a
// small helper that catches it and reports a warning instead. GDI+ objects
// come from GDI+'s own allocator, whose `new` yields null instead of throwing.
#pragma once
#include <windows.h>
#include <gdiplus.h>

#include <new>

#include <mupdf/fitz.h>

namespace gdipdev {

struct GlyphCache;

// Tile parameters of a layer made by begin_tile.
struct TileInfo {
    float xstep = 0, ystep = 0;
    fz_rect area = {};  // pattern space: what the copies must cover
    fz_rect view = {};  // pattern space: one cell's content
    fz_matrix ctm = {};
};

// One entry of the layer stack. A layer either only clips (no bitmap: it
// draws onto its parent's surface) or draws into a bitmap of its own that is
// composited into the parent when the layer is popped.
struct Layer {
    Gdiplus::Region* savedClip = nullptr;      // the clip in force when pushed
    float alpha = 1.0f;                        // multiplied into everything drawn
    float groupAlpha = 1.0f;                   // opacity of the bitmap when composited
    Gdiplus::Graphics* savedGraphics = nullptr;  // the parent's graphics (bitmap layers)
    Gdiplus::Bitmap* bitmap = nullptr;
    Gdiplus::Bitmap* mask = nullptr;           // soft mask applied at pop
    Gdiplus::Rect bounds;                      // device pixels covered by bitmap
    bool luminosityMask = false;
    int blend = 0;                             // FZ_BLEND_* with the isolated/knockout bits
    bool isTile = false;
    TileInfo tile;
    Layer* parent = nullptr;
};

struct Device {
    fz_device super;
    HDC hdc;
    HRGN dcClip;  // the DC's clip at creation, restored at the end (none: no clip)
    bool hadDcClip;
    Layer* layer;  // the current layer; the base layer has no parent
    Gdiplus::Graphics* graphics;  // where drawing goes right now
    Gdiplus::Rect baseBounds;     // the device clip given at creation
    int lostLayers;  // pushes that could not allocate a layer; their pops do nothing
    GlyphCache* glyphs;
    bool overrideFill;  // Type 3 glyphs draw in the text's colour
    float fillOverride[3];
};

inline Device* AsDevice(fz_device* dev) { return reinterpret_cast<Device*>(dev); }

// --- graphics set-up and colours (GdiplusDraw.cpp) ---
// Every graphics object: one unit is one device pixel, high quality.
void SetUpGraphics(Gdiplus::Graphics* g);
// The ARGB colour for a fill, with the current layer's alpha and the fill
// override applied.
Gdiplus::Color FillColor(fz_context* ctx, Device* dev, fz_colorspace* cs, const float* color, float alpha,
                         fz_color_params params);
// The RGB (0..1) of a colour; black when it cannot be converted.
void ToRgb(fz_context* ctx, fz_colorspace* cs, const float* color, fz_color_params params, float rgb[3]);

// --- paths and pens (GdiplusPath.cpp) ---
// The path transformed to device pixels; none when it has no figure or on
// failure. Coordinates are clamped so that none leaves +-2^20 pixels.
Gdiplus::GraphicsPath* NewDevicePath(fz_context* ctx, const fz_path* path, fz_matrix ctm, bool evenOdd);
// A pen for stroking in device space with the stroke state under `ctm`.
Gdiplus::Pen* NewStrokePen(const Gdiplus::Color& color, const fz_stroke_state* stroke, fz_matrix ctm);

// --- layers (GdiplusLayers.cpp) ---
// Intersects the clip with `region` (device pixels) through a new clip-only
// layer.
void PushClip(Device* dev, const Gdiplus::Region& region);
// Pushes a layer drawing into a fresh transparent bitmap over `area` (device
// pixels). A tile layer keeps its whole area and starts unclipped; other
// layers are limited to the current clip. Returns the new layer, or none when
// no bitmap could be made: a layer is pushed all the same so that pushes and
// pops stay balanced (an empty area clips everything away, a bitmap that
// cannot be allocated lets the content through unblended).
Layer* PushBitmapLayer(fz_context* ctx, Device* dev, fz_rect area, bool forTile);
// Pops the current layer (never the base layer), compositing its bitmap.
void PopLayer(fz_context* ctx, Device* dev);
// A new graphics object drawing into `bitmap`, whose pixel (0, 0) is device
// pixel `origin`.
Gdiplus::Graphics* NewBitmapGraphics(Gdiplus::Bitmap* bitmap, Gdiplus::Point origin);
// The device rectangle of the current clip (empty when everything is clipped).
Gdiplus::Rect CurrentClipBounds(Device* dev);

// --- blending (GdiplusBlend.cpp) ---
// Combines `layer`'s bitmap with its backdrop and writes the result into the
// backdrop; false when there is no backdrop (the caller composites normally).
bool BlendIntoBackdrop(fz_context* ctx, Device* dev, Layer* layer, float alpha);
// Multiplies every pixel of `bitmap` (premultiplied) by the mask's alpha or
// luminosity.
void ApplyMask(Gdiplus::Bitmap* bitmap, Gdiplus::Bitmap* mask, bool luminosity);

// --- images (GdiplusImage.cpp) ---
// A premultiplied 32-bit bitmap with the pixmap's pixels; an alpha-only
// pixmap gives its tint with the samples as alpha. Blank when the conversion
// cannot be done; none when no bitmap can be made at all.
// `tint` (RGB 0..1, black when none) is the colour of an alpha-only pixmap.
Gdiplus::Bitmap* NewPixmapBitmap(fz_context* ctx, fz_pixmap* pix, const float* tint);
// Draws the pixmap into the unit square mapped by ctm on the current graphics.
void DrawPixmap(fz_context* ctx, Device* dev, fz_pixmap* pix, fz_matrix ctm, float alpha, bool interpolate);
// Draws a w x h bitmap into the unit square mapped by ctm on `target`.
void DrawBitmap(Device* dev, Gdiplus::Graphics* target, Gdiplus::Bitmap* bitmap, int w, int h, fz_matrix ctm,
                float alpha, bool interpolate);
// The parallelogram the unit square becomes under ctm.
Gdiplus::GraphicsPath* NewUnitSquarePath(fz_matrix ctm);
// The image decoded for drawing under ctm; none on failure (warned).
fz_pixmap* ImagePixmap(fz_context* ctx, fz_image* image, fz_matrix ctm);

// --- text (GdiplusText.cpp) ---
void FreeGlyphCache(fz_context* ctx, Device* dev);
// The outlines of all glyphs of the text under ctm, in device pixels (none
// when there are none). Type 3 glyphs are not included.
Gdiplus::GraphicsPath* NewTextPath(fz_context* ctx, Device* dev, const fz_text* text, fz_matrix ctm);
void FillText(fz_context* ctx, Device* dev, const fz_text* text, fz_matrix ctm, const Gdiplus::Color& color,
              const float rgb[3]);

// --- the callbacks (GdiplusShade.cpp, GdiplusDevice.cpp) ---
void FillShade(fz_context* ctx, fz_device* dev, fz_shade* shade, fz_matrix ctm, float alpha,
               fz_color_params params);

}  // namespace gdipdev

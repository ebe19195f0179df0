// Text of the GDI+ device. Glyphs are drawn as their outlines (kept in a
// cache per font and glyph); Type 3 glyphs run their own drawing through this
// device.
#include <cstdint>
#include <cstdlib>

#include "TvPdfViewer/device/GdiplusDeviceImpl.h"

namespace gdipdev {

// Glyph outlines by (font, glyph id), at one em = one unit. The cache keeps
// its fonts alive so that an address cannot be reused by another font.
struct GlyphCache {
    // The table never grows; more glyphs only make the chains longer.
    static constexpr size_t BUCKETS = 509;
    struct Entry {
        fz_font* font;
        int gid;
        fz_path* outline;  // none: the glyph has no outline
        Entry* next;
    };
    Entry* buckets[BUCKETS];
};

namespace {

// The low address bits hardly differ between allocations, so they are shifted out. A font at
// 0x1000 with glyph 5 gives (256 * 31 + 5) % 509 = 306.
size_t BucketOf(fz_font* font, int gid) {
    uintptr_t h = reinterpret_cast<uintptr_t>(font) >> 4;
    return static_cast<size_t>((h * 31 + static_cast<unsigned>(gid)) % GlyphCache::BUCKETS);
}

fz_path* LoadOutline(fz_context* ctx, fz_font* font, int gid) {
    fz_path* outline = nullptr;
    // The variable is set inside fz_try and read after a possible longjmp; fz_var keeps its value
    // from being lost in a register.
    fz_var(outline);
    fz_try(ctx) { outline = fz_outline_glyph(ctx, font, gid, fz_identity); }
    fz_catch(ctx) {
        fz_warn(ctx, "cannot load glyph outline: %s", fz_caught_message(ctx));
        outline = nullptr;
    }
    return outline;
}

// Looks the glyph up and loads it on a miss, putting the new entry at the head of its chain. The
// cache owns the returned path, so callers must not drop it. A failed load is stored as well, so
// the same glyph is not tried, and warned about, again.
const fz_path* GlyphOutline(fz_context* ctx, Device* dev, fz_font* font, int gid) {
    if (!dev->glyphs)
        dev->glyphs = static_cast<GlyphCache*>(calloc(1, sizeof(GlyphCache)));
    if (!dev->glyphs)
        return nullptr;
    size_t b = BucketOf(font, gid);
    for (GlyphCache::Entry* e = dev->glyphs->buckets[b]; e; e = e->next) {
        if (e->font == font && e->gid == gid)
            return e->outline;
    }
    auto* entry = static_cast<GlyphCache::Entry*>(calloc(1, sizeof(GlyphCache::Entry)));
    fz_path* outline = LoadOutline(ctx, font, gid);
    // Without an entry nothing would own the outline, so it is dropped here instead of being
    // returned.
    if (!entry) {
        fz_drop_path(ctx, outline);
        return nullptr;
    }
    entry->font = fz_keep_font(ctx, font);
    entry->gid = gid;
    entry->outline = outline;
    entry->next = dev->glyphs->buckets[b];
    dev->glyphs->buckets[b] = entry;
    return outline;
}

bool IsType3(fz_context* ctx, fz_font* font) { return fz_font_t3_procs(ctx, font) != nullptr; }

// The span's matrix gives size and slant, the item gives the position. With a scale of 12, an item
// at (100, 700) and a ctm that doubles, the glyph point (0.5, 0) goes to (106, 700) and then to
// (212, 1400).
fz_matrix GlyphMatrix(const fz_text_span* span, const fz_text_item& item, fz_matrix ctm) {
    fz_matrix trm = span->trm;
    trm.e = item.x;
    trm.f = item.y;
    return fz_concat(trm, ctm);
}

// Errors stop here, so DrawType3Glyph gets to restore the device's colour override even after a
// failed glyph.
bool RunType3Glyph(fz_context* ctx, fz_device* dev, fz_font* font, int gid, fz_matrix trm) {
    bool ok = true;
    fz_try(ctx) { fz_run_t3_glyph(ctx, font, gid, trm, dev); }
    fz_catch(ctx) {
        fz_warn(ctx, "cannot draw Type 3 glyph: %s", fz_caught_message(ctx));
        ok = false;
    }
    return ok;
}

// Runs a Type 3 glyph's own drawing through the device. Glyphs declared
// without colour (d1) take the text colour; coloured ones (d0) keep theirs.
void DrawType3Glyph(fz_context* ctx, Device* dev, fz_font* font, int gid, fz_matrix trm, const float rgb[3]) {
    // A Type 3 font has 256 glyph slots; the range test must come before the table is indexed. An
    // empty slot draws nothing.
    if (gid < 0 || gid > 255 || !fz_font_t3_procs(ctx, font)[gid])
        return;
    bool colored = font->t3flags && (font->t3flags[gid] & FZ_DEVFLAG_COLOR);
    // The glyph's drawing may show text through this same device and arrive here again, so the
    // previous override is kept in locals and put back afterwards.
    bool savedOverride = dev->overrideFill;
    float saved[3] = {dev->fillOverride[0], dev->fillOverride[1], dev->fillOverride[2]};
    if (!colored) {
        dev->overrideFill = true;
        dev->fillOverride[0] = rgb[0];
        dev->fillOverride[1] = rgb[1];
        dev->fillOverride[2] = rgb[2];
    }
    RunType3Glyph(ctx, &dev->super, font, gid, trm);
    dev->overrideFill = savedOverride;
    dev->fillOverride[0] = saved[0];
    dev->fillOverride[1] = saved[1];
    dev->fillOverride[2] = saved[2];
}

}  // namespace

// Gives back the outline and font reference held by each entry. The pointer is reset, so a second
// call does nothing and a later GlyphOutline starts a new cache.
void FreeGlyphCache(fz_context* ctx, Device* dev) {
    if (!dev->glyphs)
        return;
    for (GlyphCache::Entry*& head : dev->glyphs->buckets) {
        while (head) {
            GlyphCache::Entry* e = head;
            // The head moves on before the entry is freed, since the link is stored in the entry
            // itself.
            head = e->next;
            fz_drop_path(ctx, e->outline);
            fz_drop_font(ctx, e->font);
            free(e);
        }
    }
    free(dev->glyphs);
    dev->glyphs = nullptr;
}

// Joins the outlines of all non-Type 3 glyphs into one device-space path, which the caller must
// delete; none when no glyph gave a path. Winding fill keeps overlapping glyphs of the same
// direction solid where alternate fill would cut holes.
Gdiplus::GraphicsPath* NewTextPath(fz_context* ctx, Device* dev, const fz_text* text, fz_matrix ctm) {
    auto* all = new Gdiplus::GraphicsPath(Gdiplus::FillModeWinding);
    if (!all)
        return nullptr;
    bool any = false;
    for (const fz_text_span* span = text->head; span; span = span->next) {
        if (IsType3(ctx, span->font))
            continue;
        for (int i = 0; i < span->len; i++) {
            const fz_text_item& item = span->items[i];
            // A negative id marks an item that carries text but has no glyph to draw.
            if (item.gid < 0)
                continue;
            const fz_path* outline = GlyphOutline(ctx, dev, span->font, item.gid);
            Gdiplus::GraphicsPath* glyph = NewDevicePath(ctx, outline, GlyphMatrix(span, item, ctm), false);
            if (glyph) {
                // FALSE starts a new figure; TRUE would connect this glyph to the previous one
                // with a line.
                all->AddPath(glyph, FALSE);
                any = true;
            }
            // AddPath has copied the points, so the temporary path can go.
            delete glyph;
        }
    }
    if (!any) {
        delete all;
        return nullptr;
    }
    return all;
}

// Draws item by item in text order. Outline glyphs are filled with the brush made from color,
// while Type 3 glyphs get rgb, which DrawType3Glyph installs as the device's fill override.
void FillText(fz_context* ctx, Device* dev, const fz_text* text, fz_matrix ctm, const Gdiplus::Color& color,
              const float rgb[3]) {
    Gdiplus::SolidBrush brush(color);
    for (const fz_text_span* span = text->head; span; span = span->next) {
        bool type3 = IsType3(ctx, span->font);
        for (int i = 0; i < span->len; i++) {
            const fz_text_item& item = span->items[i];
            if (item.gid < 0)
                continue;
            fz_matrix trm = GlyphMatrix(span, item, ctm);
            if (type3) {
                DrawType3Glyph(ctx, dev, span->font, item.gid, trm, rgb);
                continue;
            }
            const fz_path* outline = GlyphOutline(ctx, dev, span->font, item.gid);
            Gdiplus::GraphicsPath* glyph = NewDevicePath(ctx, outline, trm, false);
            if (glyph)
                dev->graphics->FillPath(&brush, glyph);
            delete glyph;
        }
    }
}

}  // namespace gdipdev

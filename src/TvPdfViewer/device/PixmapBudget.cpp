/*
 * Keeps one process-wide count of the bytes in live pixmaps and refuses a new one that would push
 * it past a limit worked out once. Creating or converting reserves the bytes, and a failure gives
 * them back. Dropping works out the same amount from the pixmap's own dimensions. The count
 * changes only through interlocked operations, so threads need no lock, but each successful
 * reservation needs one release of equal size.
 */
#include "TvPdfViewer/device/PixmapBudget.h"

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace {

constexpr uint64_t MiB = 1024 * 1024;
constexpr uint64_t MIN_LIMIT = 512 * MiB;

volatile LONG64 gInUse = 0;

// Widened before multiplying: 30000 x 30000 pixels of 4 bytes are 3,600,000,000 bytes, more than
// an int holds.
uint64_t PixmapBytes(int w, int h, int n) { return uint64_t(w) * uint64_t(h) * uint64_t(n); }

}  // namespace

// Adds `bytes` to the total unless that takes it over the limit.
bool ReservePixmapMemory(fz_context* ctx, uint64_t bytes) {
    uint64_t limit = PixmapMemoryLimit();
    for (;;) {
        LONG64 current = gInUse;
        uint64_t total = uint64_t(current) + bytes;
        // The request is also tested alone, because adding a huge one could wrap the total to a
        // small number. With a limit of 512 MiB and 500 in use, 20 more are refused.
        if (bytes > limit || total > limit) {
            fz_warn(ctx, "pixmap memory exceeds soft limit %dM + %dM > %dM", int(uint64_t(current) / MiB),
                    int(bytes / MiB > INT32_MAX ? INT32_MAX : bytes / MiB), int(limit / MiB));
            return false;
        }
        // The total is stored only if the count is still the one it was computed from; otherwise
        // another thread got in between and the test is repeated with the new count.
        if (InterlockedCompareExchange64(&gInUse, LONG64(total), current) == current)
            return true;
    }
}

void ReleasePixmapMemory(uint64_t bytes) { InterlockedExchangeAdd64(&gInUse, -LONG64(bytes)); }

uint64_t ComputePixmapMemoryLimit(const char* envValue, uint64_t totalPhysical) {
    uint64_t limit = 0;
    if (envValue && *envValue) {
        // A number of MiB too large for 64 bits of bytes means no limit, not
        // whatever the product wraps to.
        uint64_t mib = strtoull(envValue, nullptr, 10);
        limit = mib > UINT64_MAX / MiB ? UINT64_MAX : mib * MiB;
    }
    // Reached for a missing variable, for 0 and for text that is not a number. 10 GiB of memory
    // give 6 GiB; an unknown memory size of 0 ends at the minimum below.
    if (limit == 0)
        limit = totalPhysical / 5 * 3;
    return limit < MIN_LIMIT ? MIN_LIMIT : limit;
}

uint64_t PixmapMemoryLimit() {
    static uint64_t limit;
    static std::once_flag once;
    // Concurrent first callers wait for one computation; later changes of the variable have no
    // effect.
    std::call_once(once, [] {
        char value[32] = {};
        DWORD len = GetEnvironmentVariableA("MUPDF_MEMORY_LIMIT", value, sizeof(value));
        MEMORYSTATUSEX status = {};
        status.dwLength = sizeof(status);
        uint64_t total = GlobalMemoryStatusEx(&status) ? status.ullTotalPhys : 0;
        // For a value that does not fit, the call returns the needed size, so a length at or above
        // the buffer size means there is no usable text.
        limit = ComputePixmapMemoryLimit(len > 0 && len < sizeof(value) ? value : nullptr, total);
    });
    return limit;
}

// Exchanging 0 for 0 changes nothing but reads all 64 bits at once, on 32-bit builds too.
uint64_t PixmapMemoryInUse() { return uint64_t(InterlockedCompareExchange64(&gInUse, 0, 0)); }

fz_pixmap* NewCountedPixmap(fz_context* ctx, fz_colorspace* cs, fz_irect bbox, bool alpha) {
    if (fz_is_empty_irect(bbox))
        return nullptr;
    // RGB with alpha makes 4 bytes per pixel; an alpha-only pixmap, without a colour space, makes
    // 1.
    int n = (cs ? fz_colorspace_n(ctx, cs) : 0) + (alpha ? 1 : 0);
    uint64_t bytes = PixmapBytes(bbox.x1 - bbox.x0, bbox.y1 - bbox.y0, n);
    if (!ReservePixmapMemory(ctx, bytes))
        return nullptr;
    fz_pixmap* pix = nullptr;
    fz_var(pix);
    fz_try(ctx) { pix = fz_new_pixmap_with_bbox(ctx, cs, bbox, nullptr, alpha ? 1 : 0); }
    fz_catch(ctx) {
        ReleasePixmapMemory(bytes);
        pix = nullptr;
    }
    return pix;
}

fz_pixmap* ConvertCountedPixmap(fz_context* ctx, fz_pixmap* src, fz_colorspace* cs, bool keepAlpha) {
    if (!src)
        return nullptr;
    int n = fz_colorspace_n(ctx, cs) + (keepAlpha && src->alpha ? 1 : 0);
    uint64_t bytes = PixmapBytes(src->w, src->h, n);
    if (!ReservePixmapMemory(ctx, bytes))
        return nullptr;
    fz_pixmap* pix = nullptr;
    fz_var(pix);
    fz_try(ctx) { pix = fz_convert_pixmap(ctx, src, cs, nullptr, nullptr, fz_default_color_params, keepAlpha); }
    fz_catch(ctx) { pix = nullptr; }
    // The conversion decides the final layout; count what it made.
    if (pix && uint64_t(pix->n) != uint64_t(n)) {
        // The estimate is released before the real size is reserved, so the pixmap is not counted
        // twice. If that fails, nothing is left counted and the pixmap goes.
        ReleasePixmapMemory(bytes);
        if (!ReservePixmapMemory(ctx, PixmapBytes(pix->w, pix->h, pix->n))) {
            fz_drop_pixmap(ctx, pix);
            return nullptr;
        }
    } else if (!pix) {
        ReleasePixmapMemory(bytes);
    }
    return pix;
}

void DropCountedPixmap(fz_context* ctx, fz_pixmap* pix) {
    if (!pix)
        return;
    // The size is read first, because the drop may free the pixmap.
    uint64_t bytes = PixmapBytes(pix->w, pix->h, pix->n);
    fz_drop_pixmap(ctx, pix);
    ReleasePixmapMemory(bytes);
}

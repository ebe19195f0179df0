// Questions about pages and the document that need a look at the content:
// what a page draws, whether it is one image, the file's bytes.
#include "TvPdfViewer/PdfEngine/EngineLock.h"
#include "TvPdfViewer/PdfEngine/PdfEngineImpl.h"
#include "TvPdfViewer/PdfEngine/PdfSource.h"

namespace {

// Pages whose content stream is longer cannot be a single image.
constexpr int64_t MAX_SINGLE_IMAGE_CONTENT = 100;

// Counts the drawing commands of a page and notes whether one was an image.
struct CommandCounter {
    // Has to stay the first member: MuPDF hands the callbacks an fz_device pointer, and Counter
    // casts that same address back to the whole struct.
    fz_device super;
    int commands;
    bool image;
};

CommandCounter* Counter(fz_device* dev) { return reinterpret_cast<CommandCounter*>(dev); }

void CountFillPath(fz_context*, fz_device* d, const fz_path*, int, fz_matrix, fz_colorspace*, const float*, float,
                   fz_color_params) {
    Counter(d)->commands++;
}
void CountStrokePath(fz_context*, fz_device* d, const fz_path*, const fz_stroke_state*, fz_matrix, fz_colorspace*,
                     const float*, float, fz_color_params) {
    Counter(d)->commands++;
}
void CountClipPath(fz_context*, fz_device* d, const fz_path*, int, fz_matrix, fz_rect) { Counter(d)->commands++; }
void CountClipStrokePath(fz_context*, fz_device* d, const fz_path*, const fz_stroke_state*, fz_matrix, fz_rect) {
    Counter(d)->commands++;
}
void CountFillText(fz_context*, fz_device* d, const fz_text*, fz_matrix, fz_colorspace*, const float*, float,
                   fz_color_params) {
    Counter(d)->commands++;
}
void CountStrokeText(fz_context*, fz_device* d, const fz_text*, const fz_stroke_state*, fz_matrix, fz_colorspace*,
                     const float*, float, fz_color_params) {
    Counter(d)->commands++;
}
void CountClipText(fz_context*, fz_device* d, const fz_text*, fz_matrix, fz_rect) { Counter(d)->commands++; }
void CountClipStrokeText(fz_context*, fz_device* d, const fz_text*, const fz_stroke_state*, fz_matrix, fz_rect) {
    Counter(d)->commands++;
}
// Invisible text counts as well, so a scanned page with a hidden text layer has at least two
// commands and is no single image.
void CountIgnoreText(fz_context*, fz_device* d, const fz_text*, fz_matrix) { Counter(d)->commands++; }
void CountFillShade(fz_context*, fz_device* d, fz_shade*, fz_matrix, float, fz_color_params) { Counter(d)->commands++; }
void CountFillImage(fz_context*, fz_device* d, fz_image*, fz_matrix, float, fz_color_params) {
    Counter(d)->commands++;
    // Set for this command alone. A page that draws one image mask also ends with one command, but
    // image stays false and PageIsSingleImage answers false.
    Counter(d)->image = true;
}
void CountFillImageMask(fz_context*, fz_device* d, fz_image*, fz_matrix, fz_colorspace*, const float*, float,
                        fz_color_params) {
    Counter(d)->commands++;
}
void CountClipImageMask(fz_context*, fz_device* d, fz_image*, fz_matrix, fz_rect) { Counter(d)->commands++; }
// Ending a clip, mask, group or tile counts like beginning it. An image drawn inside one clip
// therefore makes three commands: clip, image, pop.
void CountPopClip(fz_context*, fz_device* d) { Counter(d)->commands++; }
void CountBeginMask(fz_context*, fz_device* d, fz_rect, int, fz_colorspace*, const float*, fz_color_params) {
    Counter(d)->commands++;
}
void CountEndMask(fz_context*, fz_device* d) { Counter(d)->commands++; }
void CountBeginGroup(fz_context*, fz_device* d, fz_rect, fz_colorspace*, int, int, int, float) {
    Counter(d)->commands++;
}
void CountEndGroup(fz_context*, fz_device* d) { Counter(d)->commands++; }
int CountBeginTile(fz_context*, fz_device* d, fz_rect, fz_rect, float, float, fz_matrix, int) {
    Counter(d)->commands++;
    // Zero tells MuPDF that the tile is not cached, so its contents are played and counted too.
    return 0;
}
void CountEndTile(fz_context*, fz_device* d) { Counter(d)->commands++; }

// The derived device starts zeroed, which gives commands = 0 and image = false. MuPDF skips a
// callback that is null, so a kind of command not assigned here is not counted. Can throw; the
// caller needs an fz_try around it.
fz_device* NewCommandCounter(fz_context* ctx) {
    CommandCounter* dev = fz_new_derived_device(ctx, CommandCounter);
    dev->super.fill_path = CountFillPath;
    dev->super.stroke_path = CountStrokePath;
    dev->super.clip_path = CountClipPath;
    dev->super.clip_stroke_path = CountClipStrokePath;
    dev->super.fill_text = CountFillText;
    dev->super.stroke_text = CountStrokeText;
    dev->super.clip_text = CountClipText;
    dev->super.clip_stroke_text = CountClipStrokeText;
    dev->super.ignore_text = CountIgnoreText;
    dev->super.fill_shade = CountFillShade;
    dev->super.fill_image = CountFillImage;
    dev->super.fill_image_mask = CountFillImageMask;
    dev->super.clip_image_mask = CountClipImageMask;
    dev->super.pop_clip = CountPopClip;
    dev->super.begin_mask = CountBeginMask;
    dev->super.end_mask = CountEndMask;
    dev->super.begin_group = CountBeginGroup;
    dev->super.end_group = CountEndGroup;
    dev->super.begin_tile = CountBeginTile;
    dev->super.end_tile = CountEndTile;
    return &dev->super;
}

// Takes the Length entry of the stream's dictionary, that is the size as stored (usually
// compressed), without decoding anything. -1 means no stream, which differs from an empty stream
// of length 0.
int64_t StreamLength(fz_context* ctx, pdf_obj* obj) {
    return pdf_is_stream(ctx, obj) ? pdf_dict_get_int(ctx, obj, PDF_NAME(Length)) : -1;
}

}  // namespace

// Plays the page into a measuring device and returns the area drawn on, cut to the page box. A
// page that cannot be loaded or draws nothing gives the whole box; a page number out of range
// gives the empty box of PageBounds.
RectD CPdfEngine::PageContentBounds(int pageNo, RenderPurpose purpose) {
    RectD box = PageBounds(pageNo);
    pdf_page* page = LoadPage(pageNo);
    if (!page)
        return box;
    fz_rect clip = fz_rect_from_irect(fz_round_rect(
        fz_make_rect(float(box.x), float(box.y), float(box.x + box.dx), float(box.y + box.dy))));
    // Played with the identity matrix, so the measured area is in the units of box and can be
    // intersected with it.
    fz_rect measured = MeasureDrawing(ctx, &docLock, [&](fz_device* dev) {
        return PlayPage(&pages[pageNo - 1], page, dev, fz_identity, purpose, clip, false);
    });
    if (fz_is_empty_rect(measured))
        return box;
    return RectD::FromCorners(measured.x0, measured.y0, measured.x1, measured.y1).Intersect(box);
}

// docLock held (LoadPage calls this while loading). Adds up the parts when the contents are an
// array: streams of 40 and 30 bytes and an entry that is no stream give 70. Stays -1 when there is
// no stream at all. Errors are caught here, so an unreadable length does not make the page fail to
// load.
int64_t PdfContentLength(fz_context* ctx, pdf_page* page) {
    int64_t length = -1;
    fz_var(length);
    fz_try(ctx) {
        pdf_obj* contents = pdf_page_contents(ctx, page);
        if (pdf_is_array(ctx, contents)) {
            for (int i = 0; i < pdf_array_len(ctx, contents); i++) {
                int64_t part = StreamLength(ctx, pdf_array_get(ctx, contents, i));
                // The first stream replaces the -1 by 0 before adding; otherwise every sum would
                // be one too small.
                if (part >= 0)
                    length = (length < 0 ? 0 : length) + part;
            }
        } else {
            length = StreamLength(ctx, contents);
        }
    }
    fz_catch(ctx) { length = -1; }
    return length;
}

// The content length was measured when the page loaded: most pages are
// answered without a lock (painting asks this).
bool CPdfEngine::PageIsSingleImage(int pageNo) {
    // Does not load the page: one that is not loaded yet is answered with false.
    pdf_page* page = LoadPage(pageNo, true);
    if (!page)
        return false;
    PdfPageSlot* slot = &pages[pageNo - 1];
    // A length of 100 still passes, 101 does not, and -1 (no content or an error) is refused. What
    // passes is a candidate only; the commands are counted below.
    if (slot->contentLength < 0 || slot->contentLength > MAX_SINGLE_IMAGE_CONTENT)
        return false;
    PdfPageRun* run = GetPageRun(slot, page, false);
    if (!run)
        return false;
    bool single = false;
    {
        // The context is shared by the engine's threads, so the replay needs docLock.
        ScopedLock lock(&docLock);
        fz_device* dev = nullptr;
        // MuPDF reports errors by longjmp. Without fz_var, the value of dev assigned inside the
        // try could be lost and the device not dropped.
        fz_var(dev);
        fz_var(single);
        fz_try(ctx) {
            dev = NewCommandCounter(ctx);
            fz_run_display_list(ctx, run->list, dev, fz_identity, fz_infinite_rect, nullptr);
            fz_close_device(ctx, dev);
            // Both parts are needed: one command may be a path or text, and an image may be one
            // command among several.
            single = Counter(dev)->commands == 1 && Counter(dev)->image;
        }
        fz_always(ctx) { fz_drop_device(ctx, dev); }
        fz_catch(ctx) { single = false; }
    }
    // Reached after an error too, since the catch does not rethrow. A return inside the fz_try
    // would skip this and also upset MuPDF's exception stack.
    ReleasePageRun(run);
    return single;
}

unsigned char* CPdfEngine::CopyFileData(size_t* cbCount) {
    return CopyDocumentBytes(source, ctx, &docLock, fileName, cbCount);
}

// MuPDF keeps every object it has parsed. Each call is one generation (the
// render cache calls after every stored tile); the objects nobody holds are
// dropped once every TRIM_GENERATIONS calls, so that the objects of the pages
// being looked at are not parsed again for every tile, while a long scroll
// through a document still lets go of what it passed.
void CPdfEngine::TrimMemory() {
    ScopedLock lock(&docLock);
    // Calls without a document do not advance the generation, as the increment is not evaluated
    // then.
    if (!doc || ++trimGeneration % TRIM_GENERATIONS != 0)
        return;
    fz_try(ctx) { pdf_clear_xref(ctx, doc); }
    // A failed trim is only logged; the next attempt comes TRIM_GENERATIONS calls later.
    fz_catch(ctx) { fz_warn(ctx, "cannot trim memory: %s", fz_caught_message(ctx)); }
}

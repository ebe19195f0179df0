// Questions about pages and the document that need a look at the content:
// whether a page is one image, and trimming the parser's memory.
#include "TvPdfViewer/engine/EngineLock.h"
#include "TvPdfViewer/engine/PdfEngineImpl.h"

namespace {

// Counts the drawing commands of a page and notes whether one was an image;
// stops the run (through its cookie) at the second command.
struct CommandCounter {
    fz_device super;
    int commands;
    bool image;
    fz_cookie* stop;
};

CommandCounter* Counter(fz_device* dev) { return reinterpret_cast<CommandCounter*>(dev); }

void Count(fz_device* dev) {
    if (++Counter(dev)->commands > 1)
        Counter(dev)->stop->abort = 1;
}

void CountFillPath(fz_context*, fz_device* d, const fz_path*, int, fz_matrix, fz_colorspace*, const float*, float,
                   fz_color_params) {
    Count(d);
}
void CountStrokePath(fz_context*, fz_device* d, const fz_path*, const fz_stroke_state*, fz_matrix, fz_colorspace*,
                     const float*, float, fz_color_params) {
    Count(d);
}
void CountClipPath(fz_context*, fz_device* d, const fz_path*, int, fz_matrix, fz_rect) { Count(d); }
void CountClipStrokePath(fz_context*, fz_device* d, const fz_path*, const fz_stroke_state*, fz_matrix, fz_rect) {
    Count(d);
}
void CountFillText(fz_context*, fz_device* d, const fz_text*, fz_matrix, fz_colorspace*, const float*, float,
                   fz_color_params) {
    Count(d);
}
void CountStrokeText(fz_context*, fz_device* d, const fz_text*, const fz_stroke_state*, fz_matrix, fz_colorspace*,
                     const float*, float, fz_color_params) {
    Count(d);
}
void CountClipText(fz_context*, fz_device* d, const fz_text*, fz_matrix, fz_rect) { Count(d); }
void CountClipStrokeText(fz_context*, fz_device* d, const fz_text*, const fz_stroke_state*, fz_matrix, fz_rect) {
    Count(d);
}
void CountIgnoreText(fz_context*, fz_device* d, const fz_text*, fz_matrix) { Count(d); }
void CountFillShade(fz_context*, fz_device* d, fz_shade*, fz_matrix, float, fz_color_params) { Count(d); }
void CountFillImage(fz_context*, fz_device* d, fz_image*, fz_matrix, float, fz_color_params) {
    Count(d);
    Counter(d)->image = true;
}
void CountFillImageMask(fz_context*, fz_device* d, fz_image*, fz_matrix, fz_colorspace*, const float*, float,
                        fz_color_params) {
    Count(d);
}
void CountClipImageMask(fz_context*, fz_device* d, fz_image*, fz_matrix, fz_rect) { Count(d); }
void CountPopClip(fz_context*, fz_device* d) { Count(d); }
void CountBeginMask(fz_context*, fz_device* d, fz_rect, int, fz_colorspace*, const float*, fz_color_params) {
    Count(d);
}
void CountEndMask(fz_context*, fz_device* d) { Count(d); }
void CountBeginGroup(fz_context*, fz_device* d, fz_rect, fz_colorspace*, int, int, int, float) {
    Count(d);
}
void CountEndGroup(fz_context*, fz_device* d) { Count(d); }
int CountBeginTile(fz_context*, fz_device* d, fz_rect, fz_rect, float, float, fz_matrix, int) {
    Count(d);
    return 0;
}
void CountEndTile(fz_context*, fz_device* d) { Count(d); }

fz_device* NewCommandCounter(fz_context* ctx, fz_cookie* stop) {
    CommandCounter* dev = fz_new_derived_device(ctx, CommandCounter);
    dev->stop = stop;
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

int64_t StreamLength(fz_context* ctx, pdf_obj* obj) {
    return pdf_is_stream(ctx, obj) ? pdf_dict_get_int(ctx, obj, PDF_NAME(Length)) : -1;
}

}  // namespace

int64_t PdfContentLength(fz_context* ctx, pdf_page* page) {
    int64_t length = -1;
    fz_var(length);
    fz_try(ctx) {
        pdf_obj* contents = pdf_page_contents(ctx, page);
        if (pdf_is_array(ctx, contents)) {
            for (int i = 0; i < pdf_array_len(ctx, contents); i++) {
                int64_t part = StreamLength(ctx, pdf_array_get(ctx, contents, i));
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

bool RecordingIsSingleImage(fz_context* ctx, fz_display_list* list) {
    fz_cookie stop = {};
    fz_device* dev = nullptr;
    bool single = false;
    fz_var(dev);
    fz_var(single);
    fz_try(ctx) {
        dev = NewCommandCounter(ctx, &stop);
        fz_run_display_list(ctx, list, dev, fz_identity, fz_infinite_rect, &stop);
        fz_close_device(ctx, dev);
        single = Counter(dev)->commands == 1 && Counter(dev)->image;
    }
    fz_always(ctx) { fz_drop_device(ctx, dev); }
    fz_catch(ctx) { single = false; }
    return single;
}

// Painting asks this on the UI thread: the answer is the one noted when the
// page's drawing was recorded (on whichever thread recorded it), so that
// asking never interprets a page nor waits for a lock. Until then: no.
bool CPdfEngine::PageIsSingleImage(int pageNo) {
    if (!LoadPage(pageNo, true))
        return false;
    return pages[pageNo - 1].singleImage;
}

// MuPDF keeps every object it has parsed. Each call is one generation (the
// render cache calls after every stored tile); the objects nobody holds are
// dropped once every TRIM_GENERATIONS calls, so that the objects of the pages
// being looked at are not parsed again for every tile, while a long scroll
// through a document still lets go of what it passed.
void CPdfEngine::TrimMemory() {
    ScopedLock lock(&docLock);
    if (!doc || ++trimGeneration % TRIM_GENERATIONS != 0)
        return;
    fz_try(ctx) { pdf_clear_xref(ctx, doc); }
    fz_catch(ctx) { fz_warn(ctx, "cannot trim memory: %s", fz_caught_message(ctx)); }
}

// Page text with one box per character.
#include <new>

#include "TvPdfViewer/PdfEngine/EngineLock.h"
#include "TvPdfViewer/PdfEngine/PdfEngineImpl.h"

namespace {

size_t CountChars(fz_stext_page* text, size_t sepLen) {
    size_t count = 0;
    for (fz_stext_block* block = text->first_block; block; block = block->next) {
        if (block->type != FZ_STEXT_BLOCK_TEXT)
            continue;
        for (fz_stext_line* line = block->u.t.first_line; line; line = line->next) {
            for (fz_stext_char* ch = line->first_char; ch; ch = ch->next)
                count++;
            count += sepLen;
        }
    }
    return count;
}

// The characters in the parser's order, the separator after every line.
// Boxes are mapped from run space to page space.
WCHAR* BuildText(fz_stext_page* text, const WCHAR* sep, fz_matrix runToUser, RectI** coordsOut) {
    size_t sepLen = wcslen(sep);
    size_t total = CountChars(text, sepLen);
    auto* result = static_cast<WCHAR*>(calloc(total + 1, sizeof(WCHAR)));
    RectI* boxes = coordsOut ? static_cast<RectI*>(calloc(total + 1, sizeof(RectI))) : nullptr;
    if (!result || (coordsOut && !boxes)) {
        free(result);
        free(boxes);
        return nullptr;
    }
    size_t n = 0;
    for (fz_stext_block* block = text->first_block; block; block = block->next) {
        if (block->type != FZ_STEXT_BLOCK_TEXT)
            continue;
        for (fz_stext_line* line = block->u.t.first_line; line; line = line->next) {
            for (fz_stext_char* ch = line->first_char; ch; ch = ch->next, n++) {
                WCHAR c = static_cast<WCHAR>(ch->c & 0xFFFF);
                result[n] = c < 32 ? L'?' : c;
                if (boxes) {
                    fz_rect r = fz_transform_rect(fz_rect_from_quad(ch->quad), runToUser);
                    boxes[n] = RectD::FromCorners(r.x0, r.y0, r.x1, r.y1).Enclosing();
                }
            }
            for (size_t i = 0; i < sepLen; i++)
                result[n++] = sep[i];  // boxes stay all zero
        }
    }
    if (coordsOut)
        *coordsOut = boxes;
    return result;
}

}  // namespace

WCHAR* CPdfEngine::ExtractText(PdfPageSlot* slot, pdf_page* page, const WCHAR* lineSep, RectI** coordsOut,
                               RenderPurpose purpose, bool cacheRun) {
    fz_stext_page* text = nullptr;
    fz_device* dev = nullptr;
    {
        ScopedLock lock(&docLock);
        fz_var(text);
        fz_var(dev);
        fz_try(ctx) {
            text = fz_new_stext_page(ctx, fz_infinite_rect);
            dev = fz_new_stext_device(ctx, text, nullptr);
        }
        fz_catch(ctx) {
            fz_drop_stext_page(ctx, text);
            return nullptr;
        }
    }
    // Text is gathered where MuPDF expects it (its own page space) and the
    // boxes are mapped back afterwards.
    bool ok = PlayPage(slot, page, dev, slot->userToRun, purpose, fz_infinite_rect, cacheRun);
    ScopedLock lock(&docLock);
    WCHAR* result = ok ? BuildText(text, lineSep ? lineSep : L"", slot->runToUser, coordsOut) : nullptr;
    fz_drop_stext_page(ctx, text);
    return result;
}

WCHAR* CPdfEngine::PageText(int pageNo, const WCHAR* lineSep, RectI** coordsOut, RenderPurpose purpose) {
    if (coordsOut)
        *coordsOut = nullptr;
    if (pageNo < 1 || pageNo > pageCount)
        return nullptr;
    pdf_page* page = LoadPage(pageNo, true);
    if (page)
        return ExtractText(&pages[pageNo - 1], page, lineSep, coordsOut, purpose, false);
    // A page not displayed yet is loaded for this call only: searching a long
    // document must not fill the page table.
    PdfPageSlot temporary;
    {
        ScopedLock lock(&docLock);
        fz_var(page);
        fz_try(ctx) {
            page = pdf_load_page(ctx, doc, pageNo - 1);
            fz_rect mediabox;
            pdf_page_transform(ctx, page, &mediabox, &temporary.userToRun);
            temporary.runToUser = fz_invert_matrix(temporary.userToRun);
        }
        fz_catch(ctx) {
            if (page)
                fz_drop_page(ctx, &page->super);
            return nullptr;
        }
    }
    WCHAR* text = ExtractText(&temporary, page, lineSep, coordsOut, purpose, false);
    ScopedLock lock(&docLock);
    fz_drop_page(ctx, &page->super);
    return text;
}

#include "TvPdfViewer/engine/StextText.h"

#include <cstdlib>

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

}  // namespace

WCHAR* StextPageText(fz_stext_page* text, const WCHAR* sep, fz_matrix toPage, RectI** coordsOut) {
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
                    fz_rect r = fz_transform_rect(fz_rect_from_quad(ch->quad), toPage);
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

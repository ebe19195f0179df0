#include <cstdlib>
#include <string>
#include <vector>

#include "Benchmarks.h"
#include "TvPdfViewer/PdfEngine/BaseEngine.h"

namespace bench {

namespace {

double TextOurs(const DocumentBytes& doc, const std::vector<int>& pages) {
    BaseEngine* engine = OpenOurs(doc);
    if (!engine)
        return -1;
    double start = NowMs();
    for (int page : pages) {
        RectI* boxes = nullptr;
        WCHAR* text = engine->PageText(page, L"\n", &boxes);
        free(text);
        free(boxes);
    }
    double perPage = (NowMs() - start) / static_cast<double>(pages.size());
    delete engine;
    return perPage;
}

// The raw library's structured text, walked into a string and boxes as our engine does.
// The string and the boxes live outside the fz_try: a longjmp must not skip destructors.
void TextRawPage(RawDocument& raw, int page, std::wstring& out, std::vector<fz_rect>& boxes) {
    fz_try(raw.ctx) {
        fz_page* p = fz_load_page(raw.ctx, raw.doc, page - 1);
        fz_stext_page* text = fz_new_stext_page_from_page(raw.ctx, p, nullptr);
        for (fz_stext_block* block = text->first_block; block; block = block->next) {
            if (block->type != FZ_STEXT_BLOCK_TEXT)
                continue;
            for (fz_stext_line* line = block->u.t.first_line; line; line = line->next) {
                for (fz_stext_char* ch = line->first_char; ch; ch = ch->next) {
                    out.push_back(static_cast<wchar_t>(ch->c));
                    boxes.push_back(fz_rect_from_quad(ch->quad));
                }
                out.push_back(L'\n');
                boxes.push_back(fz_empty_rect);
            }
        }
        fz_drop_stext_page(raw.ctx, text);
        fz_drop_page(raw.ctx, p);
    }
    fz_catch(raw.ctx) {}
}

double TextRaw(const DocumentBytes& doc, const std::vector<int>& pages) {
    RawDocument raw(doc);
    if (raw.pageCount <= 0)
        return -1;
    double start = NowMs();
    std::wstring out;
    std::vector<fz_rect> boxes;
    for (int page : pages) {
        out.clear();
        boxes.clear();
        TextRawPage(raw, page, out, boxes);
    }
    return (NowMs() - start) / static_cast<double>(pages.size());
}

}  // namespace

void BenchText(const DocumentBytes& doc, const Options& options) {
    int pageCount = RawDocument(doc).pageCount;
    std::vector<int> pages = SamplePages(pageCount, options.textPages);
    if (pages.empty())
        return;
    std::vector<double> ours, raw;
    for (int i = 0; i < options.repeat; ++i) {
        ours.push_back(TextOurs(doc, pages));
        raw.push_back(TextRaw(doc, pages));
    }
    PrintResult(doc, "text", "ours", Summarize(ours), "ms/page");
    PrintResult(doc, "text", "raw", Summarize(raw), "ms/page");
}

}  // namespace bench

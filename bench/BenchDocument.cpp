#include "BenchDocument.h"

#include <windows.h>

#include "TvPdfViewer/engine/MuPdfAllocator.h"
#include "TvPdfViewer/document/EngineManager.h"

namespace bench {

bool ReadDocument(const std::wstring& path, DocumentBytes& out) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size;
    bool ok = GetFileSizeEx(file, &size) && size.QuadPart < 0x7FFFFFFF;
    if (ok) {
        out.bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        ok = ReadFile(file, out.bytes.data(), static_cast<DWORD>(out.bytes.size()), &read, nullptr) &&
             read == out.bytes.size();
    }
    CloseHandle(file);
    out.path = path;
    return ok;
}

BaseEngine* OpenOurs(const DocumentBytes& doc) {
    return CreateEngine(EngineTypeForBytes(doc.bytes.data(), doc.bytes.size()), doc.bytes.data(), doc.bytes.size(),
                        nullptr);
}

RawDocument::RawDocument(const DocumentBytes& doc) {
    // MuPDF set up as the engine sets it up (its allocator), without the
    // engine's locks and clones.
    ctx = fz_new_context(MuPdfAllocator(), nullptr, FZ_STORE_DEFAULT);
    if (!ctx)
        return;
    fz_register_document_handlers(ctx);
    fz_var(stream_);
    fz_try(ctx) {
        stream_ = fz_open_memory(ctx, doc.bytes.data(), doc.bytes.size());
        bool xps = EngineTypeForBytes(doc.bytes.data(), doc.bytes.size()) == ENGINE_TYPE_XPS;
        unitsPerPoint = xps ? 96.0f / 72.0f : 1.0f;
        this->doc = fz_open_document_with_stream(ctx, xps ? "xps" : "application/pdf", stream_);
        pageCount = fz_count_pages(ctx, this->doc);
    }
    fz_catch(ctx) {
        pageCount = 0;
    }
}

RawDocument::~RawDocument() {
    if (!ctx)
        return;
    fz_drop_document(ctx, doc);
    fz_drop_stream(ctx, stream_);
    fz_drop_context(ctx);
}

void RawDocument::BoundPage(int page) {
    fz_try(ctx) {
        fz_page* p = fz_load_page(ctx, doc, page - 1);
        fz_bound_page(ctx, p);
        fz_drop_page(ctx, p);
    }
    fz_catch(ctx) {}
}

void RawDocument::RenderPage(int page, float zoom) {
    fz_try(ctx) {
        fz_pixmap* pixmap =
            fz_new_pixmap_from_page_number(ctx, doc, page - 1, fz_scale(zoom * unitsPerPoint, zoom * unitsPerPoint),
                                           fz_device_rgb(ctx), 0);
        fz_drop_pixmap(ctx, pixmap);
    }
    fz_catch(ctx) {}
}

std::vector<int> SamplePages(int pageCount, int count) {
    std::vector<int> pages;
    if (pageCount <= 0 || count <= 0)
        return pages;
    if (count >= pageCount) {
        for (int p = 1; p <= pageCount; ++p)
            pages.push_back(p);
        return pages;
    }
    for (int i = 0; i < count; ++i)
        pages.push_back(1 + static_cast<int>(static_cast<long long>(i) * (pageCount - 1) / (count - 1 > 0 ? count - 1 : 1)));
    return pages;
}

// The string and the boxes live outside the fz_try: a longjmp must not skip
// destructors.
void RawDocument::PageText(int page, std::wstring& out, std::vector<fz_rect>* boxes) {
    fz_try(ctx) {
        fz_page* p = fz_load_page(ctx, doc, page - 1);
        fz_stext_page* text = fz_new_stext_page_from_page(ctx, p, nullptr);
        for (fz_stext_block* block = text->first_block; block; block = block->next) {
            if (block->type != FZ_STEXT_BLOCK_TEXT)
                continue;
            for (fz_stext_line* line = block->u.t.first_line; line; line = line->next) {
                for (fz_stext_char* ch = line->first_char; ch; ch = ch->next) {
                    out.push_back(static_cast<wchar_t>(ch->c));
                    if (boxes)
                        boxes->push_back(fz_rect_from_quad(ch->quad));
                }
                out.push_back(L'\n');
                if (boxes)
                    boxes->push_back(fz_empty_rect);
            }
        }
        fz_drop_stext_page(ctx, text);
        fz_drop_page(ctx, p);
    }
    fz_catch(ctx) {}
}

}  // namespace bench

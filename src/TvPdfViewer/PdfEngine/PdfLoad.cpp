// Loading a document: from a stream or a file, into embedded documents, and
// the tables every loaded engine has.
#include <cassert>
#include <cwctype>
#include <new>

#include "TvPdfViewer/PdfEngine/EngineLock.h"
#include "TvPdfViewer/PdfEngine/PageTable.h"
#include "TvPdfViewer/PdfEngine/PdfEngineImpl.h"
#include "TvPdfViewer/PdfEngine/PdfPageCount.h"
#include "TvPdfViewer/PdfEngine/PdfSource.h"
#include "TvPdfViewer/utils/StrUtil.h"

namespace {

// Where the ":num:gen" marks at the end of the path start (the end when there
// are none). Every colon in the marks is followed by a digit, so the colon of
// a drive letter is never part of them.
size_t EmbedMarksStart(const WCHAR* path) {
    size_t len = wcslen(path), start = len;
    int colons = 0;
    for (size_t i = len; i > 0; i--) {
        WCHAR c = path[i - 1];
        if (c == L':') {
            if (!iswdigit(path[i]))
                break;
            if (++colons % 2 == 0)
                start = i - 1;
        } else if (!iswdigit(c)) {
            break;
        }
    }
    return start;
}

}  // namespace

bool CPdfEngine::LoadFromStream(IStream* stream, PasswordUI* pwdUI) {
    assert(!fileName && !doc);
    if (!ctx || !stream)
        return false;
    PdfSource* src = PdfSource::FromIStream(stream);
    return src && LoadDocument(src, pwdUI) && FinishLoading();
}

bool CPdfEngine::LoadFromFile(const WCHAR* path, PasswordUI* pwdUI) {
    assert(!fileName && !doc);
    if (!ctx || !path)
        return false;
    fileName = str::Dup(path);
    if (!fileName)
        return false;
    size_t marksStart = EmbedMarksStart(fileName);
    WCHAR* filePath = str::DupN(fileName, marksStart);
    PdfSource* src = filePath ? PdfSource::FromPath(ctx, filePath) : nullptr;
    free(filePath);
    if (!src || !LoadDocument(src, pwdUI))
        return false;
    for (const WCHAR* marks = fileName + marksStart; *marks;) {
        int num = 0, gen = 0;
        marks = str::Parse(marks, L":%d:%d", &num, &gen);
        if (!marks || !OpenEmbedded(num, gen, pwdUI))
            return false;
    }
    return FinishLoading();
}

// Opens the document from `src` (whose reference this takes over) and asks
// for its password when it needs one.
bool CPdfEngine::LoadDocument(PdfSource* src, PasswordUI* pwdUI) {
    bool needsPassword = false;
    {
        ScopedLock lock(&docLock);
        source = src;
        fz_stream* stm = nullptr;
        fz_var(stm);
        fz_var(needsPassword);
        fz_try(ctx) {
            stm = src->Open(ctx);
            doc = pdf_open_document_with_stream(ctx, stm);
            needsPassword = pdf_needs_password(ctx, doc) != 0;
        }
        fz_always(ctx) { fz_drop_stream(ctx, stm); }
        fz_catch(ctx) {
            pdf_drop_document(ctx, doc);
            doc = nullptr;
        }
        if (!doc)
            return false;
    }
    return !needsPassword || Authenticate(pwdUI);
}

// Replaces the document with the PDF held in its stream object num gen.
bool CPdfEngine::OpenEmbedded(int num, int gen, PasswordUI* pwdUI) {
    fz_buffer* data = nullptr;
    {
        ScopedLock lock(&docLock);
        fz_var(data);
        fz_try(ctx) {
            pdf_obj* ref = pdf_new_indirect(ctx, doc, num, gen);
            fz_try(ctx) {
                if (!pdf_is_stream(ctx, ref))
                    fz_throw(ctx, FZ_ERROR_GENERIC, "object %d %d is not a stream", num, gen);
                data = pdf_load_stream(ctx, ref);
            }
            fz_always(ctx) { pdf_drop_obj(ctx, ref); }
            fz_catch(ctx) { fz_rethrow(ctx); }
        }
        fz_catch(ctx) {
            fz_warn(ctx, "cannot open embedded document: %s", fz_caught_message(ctx));
            data = nullptr;
        }
    }
    PdfSource* embedded = data ? PdfSource::FromBuffer(ctx, data) : nullptr;
    {
        ScopedLock lock(&docLock);
        fz_drop_buffer(ctx, data);
        CloseDocument();
    }
    return embedded && LoadDocument(embedded, pwdUI);
}

bool CPdfEngine::FinishLoading() {
    ScopedLock lock(&docLock);
    int count = 0;
    fz_try(ctx) { count = PlausiblePageCount(ctx, doc); }
    fz_catch(ctx) { count = 0; }
    if (count <= 0)
        return false;
    pages = NewPageTable<PdfPageSlot>(ctx, count);
    geometry = NewPageTable<PdfPageGeometry>(ctx, count);
    if (!pages || !geometry)
        return false;
    pageCount = count;
    StartMeasuringPages();
    fz_try(ctx) { LoadDocumentStructure(); }
    fz_catch(ctx) { fz_warn(ctx, "cannot read the document structure: %s", fz_caught_message(ctx)); }
    return true;
}

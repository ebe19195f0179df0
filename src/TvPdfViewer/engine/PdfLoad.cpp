// Loading a document: from bytes, a stream or a file, and the tables every
// loaded engine has.
#include <cassert>
#include <new>

#include "TvPdfViewer/engine/EngineLock.h"
#include "TvPdfViewer/engine/MuPdfDocumentOpen.h"
#include "TvPdfViewer/engine/PageTable.h"
#include "TvPdfViewer/engine/PdfEngineImpl.h"
#include "TvPdfViewer/engine/PdfPageCount.h"
#include "TvPdfViewer/engine/PdfSource.h"
#include "base/StrUtil.h"

bool CPdfEngine::LoadFromBytes(const void* data, size_t size, PasswordUI* pwdUI) {
    // An engine loads one document in its life: neither a name nor a document may be set yet.
    assert(!fileName && !doc);
    if (!ctx)
        return false;
    PdfSource* src = PdfSource::FromBytes(ctx, data, size);
    // The steps run in order and stop at the first failure, so the page tables are built only for
    // a document that is open and, where needed, unlocked.
    return src && LoadDocument(src, pwdUI) && FinishLoading();
}

bool CPdfEngine::LoadFromStream(IStream* stream, PasswordUI* pwdUI) {
    assert(!fileName && !doc);
    if (!ctx || !stream)
        return false;
    PdfSource* src = PdfSource::FromIStream(ctx, stream);
    return src && LoadDocument(src, pwdUI) && FinishLoading();
}

bool CPdfEngine::LoadFromFile(const WCHAR* path, PasswordUI* pwdUI) {
    assert(!fileName && !doc);
    if (!ctx || !path)
        return false;
    // The source is opened from the engine's own copy of the path; a failed copy ends the load.
    fileName = str::Dup(path);
    PdfSource* src = fileName ? PdfSource::FromPath(ctx, fileName) : nullptr;
    return src && LoadDocument(src, pwdUI) && FinishLoading();
}

// Opens the document from `src` (whose reference this takes over) and asks
// for its password when it needs one.
bool CPdfEngine::LoadDocument(PdfSource* src, PasswordUI* pwdUI) {
    bool needsPassword = false;
    {
        // The lock covers only the opening. It is released at the end of this block, before
        // Authenticate may ask the user for a password.
        ScopedLock lock(&docLock);
        // Stored before anything can fail, so the engine holds the reference on every path.
        source = src;
        fz_stream* stm = nullptr;
        fz_var(stm);
        fz_var(needsPassword);
        fz_try(ctx) {
            stm = src->Open(ctx);
            doc = pdf_document_from_fz_document(ctx, OpenMuPdfDocument(ctx, stm, MuPdfFormat::Pdf));
            needsPassword = pdf_needs_password(ctx, doc) != 0;
        }
        fz_always(ctx) { fz_drop_stream(ctx, stm); }
        fz_catch(ctx) {
            // The document may already be open when the password check throws, so it is dropped
            // here; a null one is accepted.
            pdf_drop_document(ctx, doc);
            doc = nullptr;
        }
        if (!doc)
            return false;
    }
    return !needsPassword || Authenticate(pwdUI);
}

bool CPdfEngine::FinishLoading() {
    ScopedLock lock(&docLock);
    int count = 0;
    fz_try(ctx) { count = PlausiblePageCount(ctx, doc); }
    fz_catch(ctx) { count = 0; }
    // Zero stands for a count that threw, an empty document and one above MAX_PAGE_COUNT alike.
    if (count <= 0)
        return false;
    pages = NewPageTable<PdfPageSlot>(ctx, count);
    geometry = NewPageTable<PdfPageGeometry>(ctx, count);
    if (!pages || !geometry)
        return false;
    // Set only once both tables exist, so that a page number within the count has an entry in
    // each.
    pageCount = count;
    StartMeasuringPages();
    fz_try(ctx) { LoadDocumentStructure(); }
    // A damaged structure costs only what could not be read from it; the pages can still be shown,
    // so the load succeeds.
    fz_catch(ctx) { fz_warn(ctx, "cannot read the document structure: %s", fz_caught_message(ctx)); }
    return true;
}

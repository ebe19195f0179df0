// The XPS engine's life: creation, loading, copies and destruction.
#include <cassert>
#include <new>

#include "TvPdfViewer/engine/EngineLock.h"
#include "TvPdfViewer/engine/MuPdfDocumentOpen.h"
#include "TvPdfViewer/engine/PdfSource.h"
#include "TvPdfViewer/engine/XpsEngineImpl.h"
#include "TvPdfViewer/engine/XpsOutline.h"
#include "TvPdfViewer/engine/XpsParser.h"
#include "base/StrUtil.h"

CXpsEngine::CXpsEngine() { InitializeCriticalSection(&destLock); }

CXpsEngine::~CXpsEngine() {
    {
        ScopedLock pageGuard(&pageLock);
        ScopedLock docGuard(&docLock);
        runCache.Clear(ctx);
        for (int i = 0; pages && i < pageCount; i++) {
            fz_drop_page(ctx, pages[i].page);
            FreeXpsLinks(pages[i].links);
        }
        delete[] pages;
        delete[] fixPages;
        delete[] boxes;
        delete[] boxUnusable;
        FreeXpsOutline(outline);
        for (XpsDestination* dest = destinations; dest;) {
            XpsDestination* next = dest->next;
            free(dest->name);
            free(dest);
            dest = next;
        }
        for (int i = 0; properties && i < XPS_PROPERTY_COUNT; i++)
            free(properties[i]);
        free(properties);
        fz_drop_document(ctx, doc);
        if (source)
            source->Release(ctx);
        free(fileName);
    }
    DeleteCriticalSection(&destLock);
}

bool CXpsEngine::LoadFromBytes(const void* data, size_t size) {
    assert(!fileName && !doc);
    if (!ctx)
        return false;
    PdfSource* src = PdfSource::FromBytes(ctx, data, size);
    return src && LoadDocument(src);
}

bool CXpsEngine::LoadFromStream(IStream* stream) {
    assert(!fileName && !doc);
    if (!ctx || !stream)
        return false;
    PdfSource* src = PdfSource::FromIStream(ctx, stream);
    return src && LoadDocument(src);
}

bool CXpsEngine::LoadFromFile(const WCHAR* path) {
    assert(!fileName && !doc);
    if (!ctx || !path)
        return false;
    fileName = str::Dup(path);
    PdfSource* src = fileName ? PdfSource::FromPath(ctx, fileName) : nullptr;
    return src && LoadDocument(src);
}

// Opens the package from `src` (whose reference this takes over) and sets up
// the tables. Nobody else uses the engine yet; the locks are taken all the
// same, for the parser's sake.
bool CXpsEngine::LoadDocument(PdfSource* src) {
    ScopedLock lock(&docLock);
    source = src;
    fz_stream* stm = nullptr;
    fz_var(stm);
    fz_try(ctx) {
        stm = src->Open(ctx);
        doc = OpenMuPdfDocument(ctx, stm, MuPdfFormat::Xps);
        pageCount = fz_count_pages(ctx, doc);
    }
    fz_always(ctx) { fz_drop_stream(ctx, stm); }
    fz_catch(ctx) {
        fz_warn(ctx, "cannot open the XPS document: %s", fz_caught_message(ctx));
        fz_drop_document(ctx, doc);
        doc = nullptr;
        pageCount = 0;
    }
    if (!doc || pageCount <= 0)
        return false;
    if (pageCount > MAX_PAGE_COUNT) {
        fz_warn(ctx, "the document has more than %d pages", MAX_PAGE_COUNT);
        return false;
    }
    pages = new (std::nothrow) XpsPageSlot[pageCount];
    boxes = new (std::nothrow) RectD[pageCount];
    boxUnusable = new (std::nothrow) volatile bool[pageCount]();
    fixPages = new (std::nothrow) xps_fixpage*[pageCount];
    if (!pages || !boxes || !boxUnusable || !fixPages)
        return false;
    xps_fixpage* fix = XpsHead(doc)->first_page;
    for (int i = 0; i < pageCount; i++, fix = fix ? fix->next : nullptr)
        fixPages[i] = fix;
    outline = LoadXpsOutline(ctx, doc);
    RegisterLinkTargets();
    LoadProperties();
    return true;
}

BaseEngine* CXpsEngine::CreateCopy() {
    auto* copy = new (std::nothrow) CXpsEngine();
    if (copy && !copy->ctx) {
        delete copy;
        copy = nullptr;
    }
    if (!copy)
        return nullptr;
    source->AddRef();
    if (!copy->LoadDocument(source)) {
        delete copy;
        return nullptr;
    }
    copy->fileName = str::Dup(fileName);
    return copy;
}

const char* CXpsEngine::PagePartName(int pageNo) {
    xps_fixpage* fix = pageNo >= 1 && pageNo <= pageCount ? fixPages[pageNo - 1] : nullptr;
    return fix ? fix->name : nullptr;
}

static XpsEngine* LoadedOrNone(CXpsEngine* engine, bool loaded) {
    if (loaded)
        return engine;
    delete engine;
    return nullptr;
}

XpsEngine* CreateXpsEngineFromBytes(const void* data, size_t size) {
    auto* engine = new (std::nothrow) CXpsEngine();
    return engine ? LoadedOrNone(engine, engine->LoadFromBytes(data, size)) : nullptr;
}

XpsEngine* CreateXpsEngine(IStream* stream) {
    auto* engine = new (std::nothrow) CXpsEngine();
    return engine ? LoadedOrNone(engine, engine->LoadFromStream(stream)) : nullptr;
}

XpsEngine* CreateXpsEngineFromFile(const WCHAR* fileName) {
    auto* engine = new (std::nothrow) CXpsEngine();
    return engine ? LoadedOrNone(engine, engine->LoadFromFile(fileName)) : nullptr;
}

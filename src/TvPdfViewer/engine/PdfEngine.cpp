// The PDF engine's life: creation, copies and destruction.
#include <cassert>
#include <new>

#include "TvPdfViewer/engine/EngineLock.h"
#include "TvPdfViewer/engine/PageTable.h"
#include "TvPdfViewer/engine/PdfEngineImpl.h"
#include "TvPdfViewer/engine/PdfPassword.h"
#include "TvPdfViewer/engine/PdfSource.h"
#include "base/StrUtil.h"

CPdfEngine::CPdfEngine() = default;

CPdfEngine::~CPdfEngine() {
    StopMeasuringPages();
    {
        ScopedLock pages(&pageLock);
        ScopedLock docs(&docLock);
        runCache.Clear(ctx);
        CloseDocument();
        free(fileName);
        FreeSecret(decryptionKey);
        decryptionKey = nullptr;
    }
}

// Frees the pages, the tables and the document (under both locks).
void CPdfEngine::CloseDocument() {
    for (int i = 0; pages && i < pageCount; i++) {
        if (pages[i].page)
            fz_drop_page(ctx, &pages[i].page->super);
        FreePageComments(&pages[i]);
    }
    FreePageTable(ctx, pages);
    pages = nullptr;
    DropPageTreeWalk();
    measured.store(nullptr);
    FreePageTable(ctx, geometry);
    geometry = nullptr;
    pageCount = 0;
    FreeDocumentStructure();
    pdf_drop_document(ctx, doc);
    doc = nullptr;
    if (source)
        source->Release(ctx);
    source = nullptr;
}

BaseEngine* CPdfEngine::CreateCopy() {
    auto* copy = new (std::nothrow) CPdfEngine();
    if (copy && !copy->ctx) {
        delete copy;
        copy = nullptr;
    }
    if (!copy)
        return nullptr;
    bool encrypted;
    unsigned char* key;
    {
        ScopedLock lock(&docLock);
        encrypted = doc && doc->crypt;
        key = encrypted ? pdf_crypt_key(ctx, doc->crypt) : nullptr;
        source->AddRef();
    }
    // The copy reopens an encrypted document with this engine's key.
    PasswordCloner cloner(key);
    bool ok = copy->LoadDocument(source, encrypted ? &cloner : nullptr) && copy->FinishLoading();
    if (!ok) {
        delete copy;
        return nullptr;
    }
    copy->fileName = str::Dup(fileName);
    if (!decryptionKey && copy->decryptionKey) {
        FreeSecret(copy->decryptionKey);
        copy->decryptionKey = nullptr;
    }
    return copy;
}

char* CPdfEngine::DecryptionKey() { return decryptionKey ? str::Dup(decryptionKey) : nullptr; }

static PdfEngine* LoadedOrNone(CPdfEngine* engine, bool loaded) {
    if (loaded)
        return engine;
    delete engine;
    return nullptr;
}

PdfEngine* CreatePdfEngineFromBytes(const void* data, size_t size, PasswordUI* pwdUI) {
    auto* engine = new (std::nothrow) CPdfEngine();
    return engine ? LoadedOrNone(engine, engine->LoadFromBytes(data, size, pwdUI)) : nullptr;
}

PdfEngine* CreatePdfEngine(IStream* stream, PasswordUI* pwdUI) {
    auto* engine = new (std::nothrow) CPdfEngine();
    return engine ? LoadedOrNone(engine, engine->LoadFromStream(stream, pwdUI)) : nullptr;
}

PdfEngine* CreatePdfEngineFromFile(const WCHAR* fileName, PasswordUI* pwdUI) {
    auto* engine = new (std::nothrow) CPdfEngine();
    return engine ? LoadedOrNone(engine, engine->LoadFromFile(fileName, pwdUI)) : nullptr;
}

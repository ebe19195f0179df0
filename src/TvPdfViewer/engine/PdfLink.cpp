#include "TvPdfViewer/engine/PdfLink.h"

#include "TvPdfViewer/engine/EngineLock.h"
#include "TvPdfViewer/engine/PdfDestinations.h"
#include "TvPdfViewer/engine/PdfEngineImpl.h"
#include "TvPdfViewer/engine/PdfLinkDescription.h"

RectD PdfLink::Rect() {
    if (!link)
        return RectD();
    return RectD::FromCorners(link->rect.x0, link->rect.y0, link->rect.x1, link->rect.y1);
}

namespace {

// docLock held.
WCHAR* ValueLocked(CPdfEngine* engine, fz_link* link) {
    fz_context* ctx = engine->ctx;
    WCHAR* value = nullptr;
    fz_var(value);
    fz_try(ctx) { value = LinkValue(ctx, engine->doc, AsLinkTarget(link), engine->SourcePath()); }
    fz_catch(ctx) { value = nullptr; }
    return value;
}

}  // namespace

WCHAR* PdfLink::Value() {
    if (!engine || !link)
        return nullptr;
    ScopedLock lock(&engine->docLock);
    return ValueLocked(engine, link);
}

WCHAR* PdfLink::ValueIfReady() {
    // A page that takes minutes to draw holds the document lock meanwhile.
    if (!engine || !link || !TryEnterCriticalSection(&engine->docLock))
        return nullptr;
    WCHAR* value = ValueLocked(engine, link);
    LeaveCriticalSection(&engine->docLock);
    return value;
}

const char* PdfLink::DestinationKind() {
    if (!engine || !link)
        return nullptr;
    ScopedLock lock(&engine->docLock);
    fz_context* ctx = engine->ctx;
    const char* kind = nullptr;
    fz_var(kind);
    fz_try(ctx) { kind = LinkKindName(ctx, AsLinkTarget(link)); }
    fz_catch(ctx) { kind = nullptr; }
    return kind;
}

int PdfLink::DestinationPage() {
    if (!engine || !link)
        return 0;
    ScopedLock lock(&engine->docLock);
    fz_context* ctx = engine->ctx;
    int page = 0;
    fz_var(page);
    fz_try(ctx) {
        PdfLinkTarget* target = AsLinkTarget(link);
        int pageCount = IsRemoteLink(ctx, target) ? 0 : engine->PageCount();
        page = DestinationPageNumber(ctx, engine->doc, LinkPlaceObject(ctx, target), pageCount);
    }
    fz_catch(ctx) { page = 0; }
    return page;
}

RectD PdfLink::DestinationRect() {
    RectD place(DEST_UNSET, DEST_UNSET, DEST_UNSET, DEST_UNSET);
    if (!engine || !link)
        return place;
    ScopedLock lock(&engine->docLock);
    fz_context* ctx = engine->ctx;
    fz_var(place);
    fz_try(ctx) { place = DestinationPlace(ctx, LinkPlaceObject(ctx, AsLinkTarget(link))); }
    fz_catch(ctx) { place = RectD(DEST_UNSET, DEST_UNSET, DEST_UNSET, DEST_UNSET); }
    return place;
}

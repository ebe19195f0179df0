// Pages of the XPS engine: loading, sizes, and the links and named targets
// each page brings.
#include <cstring>

#include "TvPdfViewer/engine/EngineLock.h"
#include "TvPdfViewer/engine/WebLinkDetector.h"
#include "TvPdfViewer/engine/XpsEngineImpl.h"
#include "TvPdfViewer/engine/XpsPageHeader.h"
#include "TvPdfViewer/engine/XpsParser.h"
#include "base/StrUtil.h"

namespace {

bool IsCovered(const XpsLinkEntry* links, const CornerRect& detected) {
    for (const XpsLinkEntry* link = links; link; link = link->next) {
        if (!link->isTarget && Overlaps(CornerRect{link->x0, link->y0, link->x1, link->y1}, detected))
            return true;
    }
    return false;
}

// The page's size as the parser knows it (from its FixedPage once loaded).
SizeI LoadedSize(fz_page* page) {
    xps_fixpage* fix = reinterpret_cast<xps_page*>(page)->fix;
    return SizeI(fix->width, fix->height);
}

}  // namespace

fz_page* CXpsEngine::LoadPage(int pageNo, bool loadedOnly) {
    if (pageNo < 1 || pageNo > pageCount)
        return nullptr;
    XpsPageSlot* slot = &pages[pageNo - 1];
    if (loadedOnly || slot->page)
        return slot->page;
    ScopedLock lock(&pageLock);
    if (slot->page)
        return slot->page;
    fz_page* page = nullptr;
    XpsLinkEntry* links = nullptr;
    {
        ScopedLock docs(&docLock);
        fz_var(page);
        fz_var(links);
        fz_try(ctx) { page = fz_load_page(ctx, doc, pageNo - 1); }
        fz_catch(ctx) {
            fz_warn(ctx, "cannot load page %d: %s", pageNo, fz_caught_message(ctx));
            page = nullptr;
        }
        if (page)
            links = CollectXpsLinks(ctx, doc, page);
    }
    if (!page)
        return nullptr;
    slot->links = links;
    RegisterNamedTargets(pageNo, links);
    // Readers without the lock see the page only once its links are there.
    MemoryBarrier();
    slot->page = page;
    return page;
}

// The size in the page part's start tag when the page is not loaded yet:
// laying out a document then parses none of its pages. A page without a
// usable size is measured once: every layout asks again, on the UI thread.
RectD CXpsEngine::PageBounds(int pageNo) {
    if (pageNo < 1 || pageNo > pageCount || boxUnusable[pageNo - 1])
        return RectD();
    if (!boxes[pageNo - 1].IsEmpty())
        return boxes[pageNo - 1];
    SizeI size;
    bool present = true;
    if (!LoadPage(pageNo, true)) {
        ScopedLock lock(&docLock);
        int w = 0, h = 0;
        if (ReadFixedPageSize(ctx, XpsHead(doc)->zip, PagePartName(pageNo), &w, &h))
            size = SizeI(w, h);
        else
            present = PartExists(PagePartName(pageNo));
    }
    // A page listed without its part is not loaded for nothing: a listing of
    // a hundred thousand missing pages took half a minute to lay out.
    if ((size.dx <= 0 || size.dy <= 0) && present) {
        fz_page* page = LoadPage(pageNo);
        size = page ? LoadedSize(page) : SizeI();
    }
    if (size.dx <= 0 || size.dy <= 0) {
        boxUnusable[pageNo - 1] = true;
        return RectD();
    }
    boxes[pageNo - 1] = RectD(0, 0, size.dx, size.dy);
    return boxes[pageNo - 1];
}

// docLock held.
bool CXpsEngine::PartExists(const char* partName) {
    if (!partName)
        return false;
    bool exists = true;
    fz_var(exists);
    fz_try(ctx) { exists = xps_has_part(ctx, XpsDoc(doc), const_cast<char*>(partName)) != 0; }
    fz_catch(ctx) { exists = true; }
    return exists;
}

XpsLinkEntry* CXpsEngine::PageLinks(int pageNo, fz_cookie* cookie) {
    fz_page* page = LoadPage(pageNo, true);
    if (!page)
        return nullptr;
    XpsPageSlot* slot = &pages[pageNo - 1];
    if (!slot->linksComplete)
        CompleteLinks(slot, page, cookie);
    return slot->links;
}

// Web addresses written as plain text become links too, at the end of the
// list. The text is extracted without pageLock (it may take long, and the
// cookie may stop it: the links then stay incomplete). Readers walk the list
// without a lock: the new entries are linked in complete, at once, under
// pageLock.
void CXpsEngine::CompleteLinks(XpsPageSlot* slot, fz_page* page, fz_cookie* cookie) {
    DetectedLinks* detected = FindAddressesInText(RunnablePage(slot, page), cookie);
    ScopedLock lock(&pageLock);
    if (slot->linksComplete || (cookie && cookie->abort)) {
        delete detected;
        return;
    }
    XpsLinkEntry* added = nullptr;
    XpsLinkEntry** tail = &added;
    for (size_t i = 0; detected && i < detected->urls.Count(); i++) {
        const CornerRect& r = detected->rects.At(i);
        char* url = str::ToCodePage(detected->urls.At(i), CP_UTF8);
        if (url && IsUriTarget(url) && !IsCovered(slot->links, r)) {
            if (XpsLinkEntry* entry = NewXpsLinkEntry(url, fz_make_rect(r.x0, r.y0, r.x1, r.y1), false)) {
                *tail = entry;
                tail = &entry->next;
            }
        }
        free(url);
    }
    XpsLinkEntry** end = &slot->links;
    while (*end)
        end = &(*end)->next;
    MemoryBarrier();
    *end = added;
    MemoryBarrier();
    slot->linksComplete = true;
    delete detected;
}

// --- named destinations ---

namespace {

std::string_view Fragment(const char* name) {
    const char* hash = strrchr(name, '#');
    return hash ? hash + 1 : name;
}

}  // namespace

void CXpsEngine::AddDestination(const char* name, int pageNo, const XpsLinkEntry* place) {
    ScopedLock lock(&destLock);
    XpsDestination* dest = nullptr;
    auto known = destByName.find(name);
    if (known != destByName.end()) {
        dest = known->second;
    } else {
        dest = static_cast<XpsDestination*>(calloc(1, sizeof(XpsDestination)));
        char* copy = str::Dup(name);
        if (!dest || !copy) {
            free(dest);
            free(copy);
            return;
        }
        *dest = XpsDestination{copy, pageNo, 0, 0, 0, 0, destinations};
        destinations = dest;
        try {
            destByName.emplace(copy, dest);
            destByFragment[Fragment(copy)] = dest;
        } catch (...) {
            // Out of memory: the destination is found by FindNamedDestination only.
        }
    }
    if (place) {
        dest->x0 = place->x0;
        dest->y0 = place->y0;
        dest->x1 = place->x1;
        dest->y1 = place->y1;
    }
}

// The LinkTargets the fixed documents list: known before their pages load.
void CXpsEngine::RegisterLinkTargets() {
    for (xps_target* target = XpsHead(doc)->target; target; target = target->next) {
        const char* part = PagePartName(target->page + 1);
        char* name = part ? str::FormatNarrow("%s#%s", part, target->name) : nullptr;
        if (name)
            AddDestination(name, target->page + 1, nullptr);
        free(name);
    }
}

void CXpsEngine::RegisterNamedTargets(int pageNo, XpsLinkEntry* links) {
    const char* part = PagePartName(pageNo);
    for (XpsLinkEntry* entry = links; entry && part; entry = entry->next) {
        if (!entry->isTarget)
            continue;
        char* name = str::FormatNarrow("%s#%s", part, entry->target);
        if (name)
            AddDestination(name, pageNo, entry);
        free(name);
    }
}

bool CXpsEngine::ResolveTarget(const char* target, XpsDestination* found) {
    if (!target || !*target)
        return false;
    ScopedLock lock(&destLock);
    const XpsDestination* match = nullptr;
    auto exact = destByName.find(target);
    if (exact != destByName.end()) {
        match = exact->second;
    } else if (std::string_view fragment = Fragment(target); !fragment.empty()) {
        auto same = destByFragment.find(fragment);
        match = same != destByFragment.end() ? same->second : nullptr;
    }
    if (match) {
        *found = *match;
        found->name = nullptr;
        found->next = nullptr;
    }
    return match != nullptr;
}

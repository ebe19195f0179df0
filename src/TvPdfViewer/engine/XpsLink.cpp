// Links, named destinations and the table of contents of the XPS engine.
#include "TvPdfViewer/engine/XpsLink.h"

#include <new>

#include "TvPdfViewer/engine/EngineLock.h"
#include "TvPdfViewer/engine/XpsEngineImpl.h"
#include "TvPdfViewer/engine/XpsOutline.h"
#include "base/StrUtil.h"

namespace {

RectD CornersOf(const XpsDestination& dest) { return RectD::FromCorners(dest.x0, dest.y0, dest.x1, dest.y1); }
RectD CornersOf(const XpsLinkEntry& link) { return RectD::FromCorners(link.x0, link.y0, link.x1, link.y1); }

}  // namespace

WCHAR* XpsLink::Value() { return IsUriTarget(target) ? str::FromCodePage(target, CP_UTF8) : nullptr; }

const char* XpsLink::DestinationKind() {
    if (!target)
        return nullptr;
    return IsUriTarget(target) ? "LaunchURL" : "ScrollTo";
}

int XpsLink::DestinationPage() {
    XpsDestination dest;
    return engine && engine->ResolveTarget(target, &dest) ? dest.pageNo : 0;
}

RectD XpsLink::DestinationRect() {
    if (!engine || !target)
        return RectD(DEST_UNSET, DEST_UNSET, DEST_UNSET, DEST_UNSET);
    XpsDestination dest;
    return engine->ResolveTarget(target, &dest) ? CornersOf(dest) : RectD();
}

// The page's links (not its named targets), with the addresses written in
// its text; empty for a page not loaded yet.
Vec<PageElement*>* CXpsEngine::PageElements(int pageNo) {
    auto* elements = new (std::nothrow) Vec<PageElement*>();
    for (XpsLinkEntry* link = elements ? PageLinks(pageNo) : nullptr; link; link = link->next) {
        if (link->isTarget)
            continue;
        auto* element = new (std::nothrow) XpsLink(this, link->target, CornersOf(*link), pageNo);
        if (element && !elements->Append(element))
            delete element;
    }
    return elements;
}

// Asked on every mouse move: never extracts text, takes no lock.
PageElement* CXpsEngine::ElementAt(int pageNo, PointD pt) {
    if (!LoadPage(pageNo, true))
        return nullptr;
    for (XpsLinkEntry* link = pages[pageNo - 1].links; link; link = link->next) {
        RectD r = CornersOf(*link);
        bool inside = pt.x >= r.x && pt.x <= r.x + r.dx && pt.y >= r.y && pt.y <= r.y + r.dy;
        if (!link->isTarget && inside)
            return new (std::nothrow) XpsLink(this, link->target, r, pageNo);
    }
    return nullptr;
}

// Names end in "#<target>": a bare target name finds the first page that
// names it, a longer name the destination it ends.
PageDestination* CXpsEngine::FindNamedDestination(const WCHAR* name) {
    char* utf8 = name ? str::ToCodePage(name, CP_UTF8) : nullptr;
    char* suffix = utf8 ? str::FormatNarrow("%s%s", utf8[0] == '#' ? "" : "#", utf8) : nullptr;
    free(utf8);
    if (!suffix)
        return nullptr;
    PageDestination* found = nullptr;
    {
        ScopedLock lock(&destLock);
        for (XpsDestination* dest = destinations; dest && !found; dest = dest->next) {
            if (str::EndsWithI(dest->name, suffix))
                found = new (std::nothrow) SimpleDest(dest->pageNo, CornersOf(*dest));
        }
    }
    free(suffix);
    return found;
}

namespace {

DocToCItem* BuildItems(CXpsEngine* engine, XpsOutlineEntry* entries, int* counter) {
    auto make = [engine](XpsOutlineEntry* entry) -> DocToCItem* {
        WCHAR* title = str::FromCodePage(entry->title, CP_UTF8);
        auto* item = new (std::nothrow) XpsToCItem(title, engine, entry->target);
        if (!item) {
            free(title);
            return nullptr;
        }
        if (str::Eq(item->link.DestinationKind(), "ScrollTo"))
            item->pageNo = item->link.DestinationPage();
        return item;
    };
    return BuildToCTree(entries, counter, make, [](XpsOutlineEntry* entry) { return entry->child; });
}

}  // namespace

DocToCItem* CXpsEngine::BuildOutline() {
    int counter = 0;
    return outline ? BuildItems(this, outline, &counter) : nullptr;
}

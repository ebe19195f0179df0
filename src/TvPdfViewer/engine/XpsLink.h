// Page elements of the XPS engine: links, which are their own destination,
// and table-of-contents entries leading to them.
#pragma once
#include <windows.h>

#include "TvPdfViewer/engine/DocToCItem.h"
#include "TvPdfViewer/engine/PageDestination.h"
#include "TvPdfViewer/engine/PageElement.h"

class CXpsEngine;

// A link of a page, or the target of an outline entry (pageNo -1). The target
// text belongs to the engine; questions about the destination look it up in
// the engine's named destinations.
class XpsLink : public LinkElement {
public:
    XpsLink(CXpsEngine* engine, const char* target, RectD rect, int pageNo)
        : LinkElement(pageNo), engine(engine), target(target), rect(rect) {}

    RectD Rect() override { return rect; }
    // The address of a link leaving the document; none for the others.
    WCHAR* Value() override;
    // "LaunchURL" for an address leaving the document, "ScrollTo" for the
    // others, none without a target.
    const char* DestinationKind() override;
    // The page of the destination the target names, 0 when none does.
    int DestinationPage() override;
    // Its place; all zero when no destination is named, DEST_UNSET without a target.
    RectD DestinationRect() override;

private:
    CXpsEngine* engine;
    const char* target;
    RectD rect;
};

class XpsToCItem : public DocToCItem {
public:
    XpsToCItem(WCHAR* title, CXpsEngine* engine, const char* target)
        : DocToCItem(title), link(engine, target, RectD(), -1) {}
    PageDestination* Destination() override { return &link; }

    XpsLink link;
};

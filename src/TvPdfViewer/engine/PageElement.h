// Elements of a page the viewer reacts to: links and comments.
#pragma once
#include <windows.h>

#include "TvPdfViewer/engine/PageDestination.h"
#include "base/BaseUtil.h"

// Elements handed out by an engine are the caller's, and may call back into
// the engine: they must be destroyed before it.
class PageElement {
public:
    virtual ~PageElement() = default;

    // The page the element is on.
    virtual int PageNo() = 0;
    // The element's rectangle in page space.
    virtual RectD Rect() = 0;
    // New string: the URL or file name of a link, the text of a comment; or none.
    virtual WCHAR* Value() = 0;
    // Value, or none at once when finding it would wait for another thread's
    // work on the document (the mouse's infotip asks on every move).
    virtual WCHAR* ValueIfReady() { return Value(); }
    // The element's destination, owned by the element, or none.
    virtual PageDestination* AsDestination() { return nullptr; }
};

// A link: an element that is its own destination, leading to where its value
// (if any) names.
class LinkElement : public PageElement, public PageDestination {
public:
    explicit LinkElement(int pageNo) : pageNo(pageNo) {}

    int PageNo() override { return pageNo; }
    PageDestination* AsDestination() override { return this; }
    WCHAR* DestinationValue() override { return Value(); }

private:
    int pageNo;
};

// Deletes every element of the list and the list itself (as returned by
// BaseEngine::PageElements).
inline void DeletePageElements(Vec<PageElement*>* elements) {
    if (!elements)
        return;
    for (PageElement* el : *elements)
        delete el;
    delete elements;
}

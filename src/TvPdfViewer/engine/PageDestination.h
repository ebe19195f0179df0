// Targets of links and table-of-contents entries.
#pragma once
#include <windows.h>

#include "base/BaseUtil.h"

// Value of every DestinationRect() coordinate the destination leaves open
// (for example x when only a vertical position is named).
constexpr double DEST_UNSET = -999.9;

// Abstract target. Destinations handed out by an engine may call back into it:
// they must be gone before the engine is destroyed.
class PageDestination {
public:
    virtual ~PageDestination() = default;

    // What following the destination does: "ScrollTo" (a place in this
    // document), "ScrollToEx" (a place in the document named by
    // DestinationValue), "LaunchURL", "LaunchEmbedded", "LaunchFile", or the
    // name of a PDF named action ("NextPage", "GoBack", ...); none for no
    // action. A constant string, not to be freed.
    virtual const char* DestinationKind() = 0;
    // Target page, 0 when there is none.
    virtual int DestinationPage() = 0;
    // Target position on the target page in page space (DEST_UNSET marks open
    // coordinates).
    virtual RectD DestinationRect() = 0;
    // New string with the URL or file name of the target, or none.
    virtual WCHAR* DestinationValue() { return nullptr; }
};

// A destination that is only a place.
class SimpleDest : public PageDestination {
public:
    SimpleDest(int pageNo, RectD rect) : pageNo(pageNo), rect(rect) {}

    const char* DestinationKind() override { return nullptr; }
    int DestinationPage() override { return pageNo; }
    RectD DestinationRect() override { return rect; }

    int pageNo;
    RectD rect;
};

// Page elements of the PDF engine: links (which are their own destination)
// and comments.
#pragma once
#include <windows.h>

#include <mupdf/fitz.h>

#include "TvPdfViewer/engine/PageDestination.h"
#include "TvPdfViewer/engine/PageElement.h"
#include "base/StrUtil.h"

class CPdfEngine;

// A link of a page or the target of an outline entry. The link record
// belongs to the engine; every question about the destination reads the
// document under the engine's document lock, from any thread.
class PdfLink : public LinkElement {
public:
    // `link` may be none (an outline entry leading nowhere); pageNo is -1
    // for outline entries.
    PdfLink(CPdfEngine* engine, fz_link* link, int pageNo) : LinkElement(pageNo), engine(engine), link(link) {}

    RectD Rect() override;
    WCHAR* Value() override;
    WCHAR* ValueIfReady() override;
    const char* DestinationKind() override;
    // A page of this document (0 when the destination names none that
    // exists), or of the other document for a remote go-to.
    int DestinationPage() override;
    RectD DestinationRect() override;

private:
    CPdfEngine* engine;
    fz_link* link;
};

// A comment: an annotation with text.
class PdfComment : public PageElement {
public:
    // Takes ownership of `text`.
    PdfComment(WCHAR* text, RectD rect, int pageNo) : text(text), rect(rect), pageNo(pageNo) {}
    ~PdfComment() override { free(text); }
    PdfComment(const PdfComment&) = delete;
    PdfComment& operator=(const PdfComment&) = delete;

    int PageNo() override { return pageNo; }
    RectD Rect() override { return rect; }
    WCHAR* Value() override { return str::Dup(text); }

private:
    WCHAR* text;
    RectD rect;
    int pageNo;
};

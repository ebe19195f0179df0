// The contract between the viewer and its document engines. An engine owns
// one opened document and answers everything the viewer asks about its pages.
//
// Conventions of every operation:
// - page numbers are 1-based and must satisfy 1 <= pageNo <= PageCount();
// - page space is the engine's native page coordinate system (FileDpi() units
//   per inch); screen space is a page rendered at a zoom (pixels per page
//   unit) and a clockwise rotation (any multiple of 90, reduced modulo 360),
//   with the top-left corner of the rendered page box at (0, 0);
// - failure is a result: none for objects and strings, false, an all-zero
//   rectangle or page number 0; nothing throws;
// - everything handed out (bitmaps, strings, arrays, elements, destinations,
//   outline trees) belongs to the caller, and elements, destinations and
//   outline items must be destroyed before the engine;
// - all operations may be called from several threads at once (UI, render
//   and find threads); engines do their own locking.
#pragma once
#include <windows.h>

#include <cstddef>

#include "TvPdfViewer/engine/DocToCItem.h"
#include "TvPdfViewer/engine/PageBitmap.h"
#include "TvPdfViewer/engine/PageDestination.h"
#include "TvPdfViewer/engine/PageElement.h"
#include "TvPdfViewer/engine/PasswordUI.h"
#include "base/BaseUtil.h"

// Lets another thread stop a page's interpretation in progress (a render,
// a drawing, a measurement, a text extraction): once `abort` is set the
// engine gives up as soon as it can and the call yields its failure result.
// One cookie per job; it may be aborted before the call starts. Laid out like
// MuPDF's cookie, which engines over MuPDF hand to it as it is.
struct RenderCookie {
    int abort = 0;
    int progress = 0;
    size_t progressMax = 0;
    int errors = 0;
    int incomplete = 0;
};

// Why a page is drawn; decides which optional content is visible.
enum class RenderPurpose { View = 0, Print = 1, Export = 2 };

// Flags of BaseEngine::LayoutHint().
// Documents with more pages are refused: no real one comes near, and every
// per-page table is sized by the count.
constexpr int MAX_PAGE_COUNT = 1000000;

constexpr int LayoutFacing = 1;          // two pages side by side
constexpr int LayoutBook = 2;            // side by side, the first page alone
constexpr int LayoutRightToLeft = 0x10;  // pages run from right to left

class BaseEngine {
public:
    BaseEngine() = default;
    virtual ~BaseEngine() = default;
    BaseEngine(const BaseEngine&) = delete;
    BaseEngine& operator=(const BaseEngine&) = delete;

    // A new, independent, loaded engine over the same document data (an
    // encrypted document reopens with this engine's key without asking);
    // usable on another thread at the same time as this one. None on failure.
    virtual BaseEngine* CreateCopy() = 0;
    // The path the document was loaded from, or none; owned by the engine.
    virtual const WCHAR* SourcePath() = 0;
    virtual int PageCount() = 0;

    // The page box in page space; all zero when the page has no usable box.
    virtual RectD PageBounds(int pageNo) = 0;
    // Right after loading, the sizes of pages other than the first may not be
    // known yet: they are measured in the background once somebody asks for
    // them (the two calls below), and until then PageBounds and PageRotation
    // answer with the first page's values. False while so.
    virtual bool PageSizesFinal() { return true; }
    // Calls done(user) once the sizes are final (at once when they are), on
    // any thread, never after the engine is gone; one listener at a time.
    virtual void WhenPageSizesFinal(void (*done)(void* user), void* user) { done(user); }
    // Waits until the sizes are final; false on timeout. Not for the UI thread.
    virtual bool WaitForPageSizes(DWORD timeoutMs) {
        (void)timeoutMs;
        return true;
    }
    // What the page actually draws, clipped to the page box; the page box
    // when nothing can be measured.
    // cookie (may be none) lets another thread stop the measurement: the page
    // box is then the answer.
    virtual RectD PageContentBounds(int pageNo, RenderPurpose purpose = RenderPurpose::View,
                                    RenderCookie* cookie = nullptr) {
        (void)purpose;
        (void)cookie;
        return PageBounds(pageNo);
    }
    // The page's own rotation in degrees.
    virtual int PageRotation(int pageNo) {
        (void)pageNo;
        return 0;
    }

    // New bitmap of the part `pageRect` (page space; none = the whole page
    // box) drawn on white, exactly as large as that part transformed to screen
    // space and rounded outward to whole pixels. None on failure; a bitmap
    // without a handle when memory ran out (smaller parts may still render).
    // cookie (may be none) lets another thread abort the render.
    virtual PageBitmap* RenderPageBitmap(int pageNo, float zoom, int rotation, RectD* pageRect = nullptr,
                                         RenderPurpose purpose = RenderPurpose::View,
                                         RenderCookie* cookie = nullptr) = 0;
    // Fills screenRect of the DC white and draws the part pageRect of the page
    // (none = the whole page box) with its top-left corner at screenRect's,
    // clipped to screenRect; false when drawing failed or the cookie (may be
    // none) aborted it.
    virtual bool DrawPage(HDC hdc, RectI screenRect, int pageNo, float zoom, int rotation,
                          RectD* pageRect = nullptr, RenderPurpose purpose = RenderPurpose::View,
                          RenderCookie* cookie = nullptr) = 0;

    // Page space to screen space (inverse: back); a rectangle maps to the
    // bounding box of its transformed corners.
    virtual RectD TransformRect(RectD rect, int pageNo, float zoom, int rotation, bool inverse = false) = 0;
    virtual PointD TransformPoint(PointD pt, int pageNo, float zoom, int rotation, bool inverse = false) = 0;

    // New block with the document's bytes, its size stored through cbCount; or none.
    virtual unsigned char* CopyFileData(size_t* cbCount) {
        (void)cbCount;
        return nullptr;
    }

    // New string with the page's text in the parser's reading order, the line
    // separator after every line (the last one too), characters below U+0020
    // replaced by '?'. When coordsOut is given it receives a new array (free it
    // with free()) with one box per character of the result, in page space,
    // all zero for the separators. None on failure and when the cookie (may
    // be none) aborted the extraction.
    virtual WCHAR* PageText(int pageNo, const WCHAR* lineSep, RectI** coordsOut = nullptr,
                            RenderPurpose purpose = RenderPurpose::View, RenderCookie* cookie = nullptr) = 0;
    // Whether the page's whole content is one image.
    virtual bool PageIsSingleImage(int pageNo) = 0;

    // The document's preferred layout: 0 or LayoutFacing / LayoutBook, plus
    // LayoutRightToLeft.
    virtual int LayoutHint() { return 0; }
    // Whether the document is a collection of images.
    virtual bool IsImageSet() { return false; }
    // New string with a document property ("Title", "Author", ...), or none.
    virtual WCHAR* DocumentProperty(const char* name) {
        (void)name;
        return nullptr;
    }
    // Page units per inch.
    virtual float FileDpi() { return 96.0f; }
    // ".pdf", ".xps", ...; a constant string.
    virtual const WCHAR* DefaultExtension() = 0;

    // New list of the page's new elements (see DeletePageElements), or none.
    virtual Vec<PageElement*>* PageElements(int pageNo) {
        (void)pageNo;
        return nullptr;
    }
    // New element under the point (page space): links before comments, the
    // first in the page's order wins. None when there is none.
    virtual PageElement* ElementAt(int pageNo, PointD pt) {
        (void)pageNo;
        (void)pt;
        return nullptr;
    }
    // New destination of a named destination of the document, or none.
    virtual PageDestination* FindNamedDestination(const WCHAR* name) {
        (void)name;
        return nullptr;
    }
    // Whether BuildOutline() returns something.
    virtual bool HasOutline() { return false; }
    // New table of contents (its first top-level entry), or none.
    virtual DocToCItem* BuildOutline() { return nullptr; }

    virtual bool HasPageLabels() { return false; }
    // New string with the label shown for the page; by default its number.
    virtual WCHAR* PageLabel(int pageNo);
    // The page carrying `label`, or the label read as a decimal number; 0 when
    // it is neither.
    virtual int PageNumberForLabel(const WCHAR* label);

    // New narrow string with the kept key of an encrypted document, or none.
    virtual char* DecryptionKey() { return nullptr; }
    // Lets the parser drop cached objects not used recently.
    virtual void TrimMemory() {}
    // Loads the page (and all derived from it); whether that worked.
    virtual bool PreloadPage(int pageNo) = 0;
    // Render thread, when no request waits: finishes the work that showing
    // the page left for later (a recording that further views replay, the
    // web addresses in its text), so that neither a render nor a hover has to
    // do it. Stops early once cookie->abort is set.
    virtual void CompletePage(int pageNo, RenderCookie* cookie = nullptr) {
        (void)pageNo;
        (void)cookie;
    }
};

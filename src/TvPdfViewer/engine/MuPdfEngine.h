// What the PDF and the XPS engine share over MuPDF: the page slots, placing
// a page on screen, drawing it (into a bitmap or onto a device context),
// its recordings, cookies, what it draws and its text. A format adds how
// its pages load, where they land and how the parser runs them.
//
// Locks are EngineCore's. Every operation here may be called from any
// thread at once, like the engine's others.
#pragma once
#include <windows.h>

#include <mupdf/fitz.h>

#include "TvPdfViewer/engine/BaseEngine.h"
#include "TvPdfViewer/engine/EngineCore.h"
#include "TvPdfViewer/engine/PageRunCache.h"

class PdfSource;
struct DetectedLinks;

// What every engine keeps for a page; the formats' slots derive from it.
struct MuPdfPageSlot {
    // Set once, last, when addresses in the page's text have joined its links.
    volatile bool linksComplete = false;
    // Set by the first view of the page, which draws it without recording:
    // the next view (another tile or zoom) records it.
    volatile bool viewedOnce = false;
};

// A parser's page as the shared code runs it.
struct MuPdfPage {
    fz_page* page = nullptr;  // none: it cannot be loaded
    // The slot of a page kept in the page table; none for a page loaded for
    // one call only (never recorded).
    MuPdfPageSlot* slot = nullptr;
    fz_matrix runToPage = fz_identity;   // the space MuPDF runs it in to page space
    fz_matrix pageToText = fz_identity;  // page space to where its text is gathered
};

template <class Interface>
class MuPdfEngine : public Interface, public EngineCore {
public:
    ~MuPdfEngine() override = default;

    const WCHAR* SourcePath() override { return fileName; }
    int PageCount() override { return pageCount; }
    bool PreloadPage(int pageNo) override { return PageFor(pageNo, false).page != nullptr; }
    PageBitmap* RenderPageBitmap(int pageNo, float zoom, int rotation, RectD* pageRect = nullptr,
                                 RenderPurpose purpose = RenderPurpose::View,
                                 RenderCookie* cookie = nullptr) override;
    bool DrawPage(HDC hdc, RectI screenRect, int pageNo, float zoom, int rotation, RectD* pageRect = nullptr,
                  RenderPurpose purpose = RenderPurpose::View, RenderCookie* cookie = nullptr) override;
    // Measured without recording the page (a fit-to-content layout asks on
    // the UI thread); the page box when nothing can be measured.
    RectD PageContentBounds(int pageNo, RenderPurpose purpose = RenderPurpose::View,
                            RenderCookie* cookie = nullptr) override;
    RectD TransformRect(RectD rect, int pageNo, float zoom, int rotation, bool inverse = false) override;
    PointD TransformPoint(PointD pt, int pageNo, float zoom, int rotation, bool inverse = false) override;
    WCHAR* PageText(int pageNo, const WCHAR* lineSep, RectI** coordsOut = nullptr,
                    RenderPurpose purpose = RenderPurpose::View, RenderCookie* cookie = nullptr) override;
    unsigned char* CopyFileData(size_t* cbCount) override;
    // Records the page (further views replay it), then completes its links.
    void CompletePage(int pageNo, RenderCookie* cookie = nullptr) override;

    // --- internals, public for the engines' files and their tests ---

    // The loaded page's recording with a reference for the caller: a cached
    // one, or (unless tryOnly) one made now. None when the page is not loaded.
    PageRun* GetPageRun(int pageNo, bool tryOnly, fz_cookie* cookie = nullptr);
    void ReleasePageRun(PageRun* run, bool force = false) { runCache.Release(ctx, run, force); }
    // Whether a recording of the page is in the cache (tests).
    bool HasPageRun(int pageNo);
    // Recordings alive in the process (tests: none may outlive its engine).
    static int LiveRecordings() { return PageRunCache::LiveRecordings(); }
    // Page space to screen space.
    virtual fz_matrix ViewTransform(int pageNo, float zoom, int rotation) = 0;

protected:
    MuPdfEngine() = default;

    // --- what each format tells ---

    // The page of the page table, loaded on first use (with loadedOnly, only
    // one loaded before); its `page` is none when it cannot be loaded.
    virtual MuPdfPage PageFor(int pageNo, bool loadedOnly) = 0;
    // A page not in the table, loaded for one call; false when it cannot be.
    // The shared code drops it under docLock.
    virtual bool LoadPageForOneCall(int pageNo, MuPdfPage* page) = 0;
    // Where the loaded page lands: page space to screen space, and the area
    // drawn when the caller names none. False when it cannot be placed.
    virtual bool PlaceLoadedPage(int pageNo, const MuPdfPage& page, float zoom, int rotation, fz_matrix* ctm,
                                 RectD* box) = 0;
    // Runs the page's contents (ctm maps MuPDF's run space) under docLock.
    // May throw.
    virtual void RunContents(fz_context* runCtx, fz_page* page, fz_device* dev, fz_matrix ctm,
                             RenderPurpose purpose, fz_cookie* cookie) = 0;
    // Whether drawing for the purpose replays the page's recording (which is
    // always made for viewing).
    virtual bool ReplaysFor(RenderPurpose purpose) = 0;
    // A recording of the page was just made (docLock held).
    virtual void NoteRecording(const MuPdfPage&, fz_display_list*) {}
    // Joins the addresses written in a loaded page's text to its links.
    virtual void CompleteLinksOf(int pageNo, fz_cookie* cookie) = 0;

    // --- shared work for the formats' files ---

    PageRun* GetPageRun(const MuPdfPage& page, bool tryOnly, fz_cookie* cookie);
    // Runs the page (page space mapped by ctm) through `dev`, which it closes
    // and drops, replaying its recording where the purpose allows (an
    // existing one, or with cacheRun one made now), else through the parser.
    // False when MuPDF failed or the cookie aborted.
    bool PlayPage(const MuPdfPage& page, fz_device* dev, fz_matrix ctm, RenderPurpose purpose, fz_rect clip,
                  bool cacheRun, fz_cookie* cookie);
    // The page text with one box per character (page space); none on failure.
    WCHAR* ExtractText(const MuPdfPage& page, const WCHAR* lineSep, RectI** coordsOut, RenderPurpose purpose,
                       bool cacheRun, fz_cookie* cookie);
    // The web addresses written in the page's text (recording the page);
    // none when its text cannot be had. Called without pageLock: the text
    // may take long (the cookie stops it).
    DetectedLinks* FindAddressesInText(const MuPdfPage& page, fz_cookie* cookie);

    WCHAR* fileName = nullptr;
    PdfSource* source = nullptr;  // the document's bytes
    int pageCount = 0;
    PageRunCache runCache{&pageLock, &docLock};

private:
    bool PlacePage(int pageNo, float zoom, int rotation, const RectD* pageRect, MuPdfPage* page, fz_matrix* ctm,
                   fz_irect* pixels);
    // Whether the page was viewed before (then its recording is worth
    // making); marks it viewed.
    static bool FirstViewDone(const MuPdfPage& page);
    bool DrawOnDC(HDC hdc, RectI screenRect, const MuPdfPage& page, fz_matrix ctm, RenderPurpose purpose,
                  fz_cookie* cookie);
    PageBitmap* RenderThroughDC(const MuPdfPage& page, fz_matrix ctm, fz_irect pixels, RenderPurpose purpose,
                                fz_cookie* cookie);
    PageBitmap* RenderThroughPixmap(const MuPdfPage& page, fz_matrix ctm, fz_irect pixels, RenderPurpose purpose,
                                    fz_cookie* cookie);
};

// The XPS engine's implementation, spread over the Xps*.cpp files by subject.
//
// Locks: those of EngineCore, and `destLock`, which guards only the list of
// named destinations and is never held while waiting for another lock, so
// that following a link never waits for a render.
//
// Without a lock: a page slot's page and links, which are complete before
// they are published; the page box table, each entry written once with the
// same value by whoever computes it first.
#pragma once
#include <windows.h>

#include <string_view>
#include <unordered_map>

#include <mupdf/fitz.h>

#include "TvPdfViewer/PdfEngine/EngineCore.h"
#include "TvPdfViewer/PdfEngine/PageRunCache.h"
#include "TvPdfViewer/PdfEngine/PageRunning.h"
#include "TvPdfViewer/PdfEngine/XpsEngine.h"
#include "TvPdfViewer/PdfEngine/XpsLinks.h"

class PdfSource;
struct xps_fixpage;
struct XpsOutlineEntry;

struct XpsPageSlot {
    fz_page* volatile page = nullptr;  // set once, last, when the page loads
    // The links and named targets of the page's markup, set before the page;
    // addresses written in its text are appended once (linksComplete).
    XpsLinkEntry* links = nullptr;
    volatile bool linksComplete = false;
    // Set by the first view of the page, which draws it without recording.
    volatile bool viewedOnce = false;
};

// A named place: "<page part>#<name>", its page and its bounds.
struct XpsDestination {
    char* name;
    int pageNo;
    float x0, y0, x1, y1;
    XpsDestination* next;
};

class CXpsEngine : public XpsEngine, public EngineCore {
public:
    CXpsEngine();
    ~CXpsEngine() override;

    // XpsEngine (XpsEngine.cpp): loading, copies.
    bool LoadFromStream(IStream* stream) override;
    bool LoadFromFile(const WCHAR* fileName) override;
    bool LoadFromBytes(const void* data, size_t size);
    BaseEngine* CreateCopy() override;
    const WCHAR* SourcePath() override { return fileName; }
    const WCHAR* DefaultExtension() override { return L".xps"; }
    float FileDpi() override { return 96.0f; }

    // Pages (XpsPages.cpp).
    int PageCount() override { return pageCount; }
    RectD PageBounds(int pageNo) override;
    bool PreloadPage(int pageNo) override { return LoadPage(pageNo) != nullptr; }
    void CompletePage(int pageNo, RenderCookie* cookie = nullptr) override;

    // Drawing, coordinates and text (XpsRender.cpp).
    PageBitmap* RenderPageBitmap(int pageNo, float zoom, int rotation, RectD* pageRect = nullptr,
                                 RenderPurpose purpose = RenderPurpose::View,
                                 RenderCookie* cookie = nullptr) override;
    bool DrawPage(HDC hdc, RectI screenRect, int pageNo, float zoom, int rotation, RectD* pageRect = nullptr,
                  RenderPurpose purpose = RenderPurpose::View, RenderCookie* cookie = nullptr) override;
    RectD PageContentBounds(int pageNo, RenderPurpose purpose = RenderPurpose::View,
                            RenderCookie* cookie = nullptr) override;
    bool PageIsSingleImage(int) override { return false; }
    PointD TransformPoint(PointD pt, int pageNo, float zoom, int rotation, bool inverse = false) override;
    RectD TransformRect(RectD rect, int pageNo, float zoom, int rotation, bool inverse = false) override;
    WCHAR* PageText(int pageNo, const WCHAR* lineSep, RectI** coordsOut = nullptr,
                    RenderPurpose purpose = RenderPurpose::View, RenderCookie* cookie = nullptr) override;
    unsigned char* CopyFileData(size_t* cbCount) override;

    // Links, named destinations and the outline (XpsLink.cpp); properties
    // (XpsProperties.cpp).
    Vec<PageElement*>* PageElements(int pageNo) override;
    PageElement* ElementAt(int pageNo, PointD pt) override;
    PageDestination* FindNamedDestination(const WCHAR* name) override;
    bool HasOutline() override { return outline != nullptr; }
    DocToCItem* BuildOutline() override;
    WCHAR* DocumentProperty(const char* name) override;

    // --- internals, public for the engine's files and its tests ---

    // The page, loaded on first use with the links and names of its markup;
    // none when it cannot be loaded. With loadedOnly, only a page loaded before.
    fz_page* LoadPage(int pageNo, bool loadedOnly = false);
    // The links of a loaded page, with the addresses written in its text
    // joined on first call; none when the page is not loaded.
    // cookie (may be none) stops the text extraction that completes them.
    XpsLinkEntry* PageLinks(int pageNo, fz_cookie* cookie = nullptr);
    // The destination a link or outline target leads to: the destination of
    // exactly that name, else the one with the same name after '#' (names are
    // unique within a document, and links name them through the FixedDocument
    // as often as through the page). False when there is none.
    bool ResolveTarget(const char* target, XpsDestination* found);
    // Whether a recording of the page is in the cache (tests).
    bool HasPageRun(int pageNo);

    fz_document* doc = nullptr;
    CRITICAL_SECTION destLock;

private:
    bool LoadDocument(PdfSource* src);
    void LoadProperties();
    void RegisterLinkTargets();
    void RegisterNamedTargets(int pageNo, XpsLinkEntry* links);
    void AddDestination(const char* name, int pageNo, const XpsLinkEntry* place);
    const char* PagePartName(int pageNo);
    // Whether the package holds the part (whole or in pieces); true when
    // that cannot be told.
    bool PartExists(const char* partName);
    void CompleteLinks(XpsPageSlot* slot, fz_page* page, fz_cookie* cookie);
    // Page space (1/96 inch) to screen space for a page of that size.
    fz_matrix ViewTransform(RectD box, float zoom, int rotation);
    // Runs the page (page space mapped by ctm) through `dev`, which it closes
    // and drops: replaying its recording (an existing one, or with cacheRun
    // one made now), else straight through the parser. False when MuPDF
    // failed or the cookie aborted.
    bool PlayPage(fz_page* page, fz_device* dev, fz_matrix ctm, fz_rect clip, bool cacheRun,
                  fz_cookie* cookie = nullptr);
    // The page's recording (see PageRunCache::Get).
    PageRun* GetPageRun(fz_page* page, bool tryOnly, fz_cookie* cookie = nullptr);
    bool FirstViewDone(int pageNo);
    bool PlacePage(int pageNo, float zoom, int rotation, const RectD* pageRect, fz_page** page, fz_matrix* ctm,
                   fz_irect* pixels);
    bool DrawOnDC(HDC hdc, RectI screenRect, int pageNo, fz_page* page, fz_matrix ctm, fz_cookie* cookie);
    PageBitmap* RenderThroughPixmap(int pageNo, fz_page* page, fz_matrix ctm, fz_irect pixels, bool exactSize,
                                    fz_cookie* cookie);
    WCHAR* ExtractText(fz_page* page, const WCHAR* lineSep, RectI** coordsOut, bool cacheRun,
                       fz_cookie* cookie = nullptr);

    WCHAR* fileName = nullptr;
    PdfSource* source = nullptr;
    int pageCount = 0;
    XpsPageSlot* pages = nullptr;
    xps_fixpage** fixPages = nullptr;  // the parser's page list, by page
    RectD* boxes = nullptr;  // PageBounds, all zero until computed
    volatile bool* boxUnusable = nullptr;  // PageBounds found no size
    PageRunCache runCache;
    XpsOutlineEntry* outline = nullptr;
    // Under destLock: the list, newest first, and two indexes into it: by
    // name, and by the part after the last '#' (the newest of each).
    XpsDestination* destinations = nullptr;
    std::unordered_map<std::string_view, XpsDestination*> destByName;
    std::unordered_map<std::string_view, XpsDestination*> destByFragment;
    char** properties = nullptr;             // UTF-8 values, one per known name
};

// How many core properties the engine keeps (the length of `properties`).
extern const int XPS_PROPERTY_COUNT;

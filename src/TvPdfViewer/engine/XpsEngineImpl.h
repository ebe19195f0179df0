// The XPS engine's implementation, spread over the Xps*.cpp files by subject.
//
// Locks: those of EngineCore (see MuPdfEngine.h), and `destLock`, which guards only the list of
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

#include "TvPdfViewer/engine/MuPdfEngine.h"
#include "TvPdfViewer/engine/XpsEngine.h"
#include "TvPdfViewer/engine/XpsLinks.h"

class PdfSource;
struct xps_fixpage;
struct XpsOutlineEntry;

struct XpsPageSlot : MuPdfPageSlot {
    fz_page* volatile page = nullptr;  // set once, last, when the page loads
    // The links and named targets of the page's markup, set before the page;
    // addresses written in its text are appended once (linksComplete).
    XpsLinkEntry* links = nullptr;
};

// A named place: "<page part>#<name>", its page and its bounds.
struct XpsDestination {
    char* name;
    int pageNo;
    float x0, y0, x1, y1;
    XpsDestination* next;
};

extern template class MuPdfEngine<XpsEngine>;

class CXpsEngine : public MuPdfEngine<XpsEngine> {
public:
    CXpsEngine();
    ~CXpsEngine() override;

    // XpsEngine (XpsEngine.cpp): loading, copies.
    bool LoadFromStream(IStream* stream) override;
    bool LoadFromFile(const WCHAR* fileName) override;
    bool LoadFromBytes(const void* data, size_t size);
    BaseEngine* CreateCopy() override;
    const WCHAR* DefaultExtension() override { return L".xps"; }
    float FileDpi() override { return 96.0f; }

    // Pages (XpsPages.cpp).
    RectD PageBounds(int pageNo) override;
    bool PageIsSingleImage(int) override { return false; }
    // Page space (1/96 inch) to screen space (XpsPageRun.cpp).
    fz_matrix ViewTransform(int pageNo, float zoom, int rotation) override;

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
    fz_document* doc = nullptr;
    CRITICAL_SECTION destLock;

protected:
    // MuPdfEngine (XpsPageRun.cpp): pages as the shared code runs them; the
    // parser draws the same for every purpose, so recordings serve them all.
    MuPdfPage PageFor(int pageNo, bool loadedOnly) override;
    bool LoadPageForOneCall(int pageNo, MuPdfPage* page) override;
    bool PlaceLoadedPage(int pageNo, const MuPdfPage& page, float zoom, int rotation, fz_matrix* ctm,
                         RectD* box) override;
    void RunContents(fz_context* runCtx, fz_page* page, fz_device* dev, fz_matrix ctm, RenderPurpose purpose,
                     fz_cookie* cookie) override;
    bool ReplaysFor(RenderPurpose) override { return true; }
    void CompleteLinksOf(int pageNo, fz_cookie* cookie) override { PageLinks(pageNo, cookie); }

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
    // The slot's page as the shared code runs it.
    static MuPdfPage RunnablePage(XpsPageSlot* slot, fz_page* page);

    XpsPageSlot* pages = nullptr;
    xps_fixpage** fixPages = nullptr;  // the parser's page list, by page
    RectD* boxes = nullptr;  // PageBounds, all zero until computed
    volatile bool* boxUnusable = nullptr;  // PageBounds found no size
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

// The PDF engine's implementation. Its operations are spread over the
// PdfEngine*.cpp files by subject; this header is what they share.
//
// Locks: `pageLock` guards the loaded pages and the run cache, `docLock` every
// call into the parser (`ctx` is used under it only), `renderLock` the
// replay of recorded pages (`renderCtx` is used under it only): replaying
// reads no document object, so a replay never waits for the parser and the
// parser never waits for a replay. Order: pageLock before docLock, pageLock
// before renderLock; docLock and renderLock are never held together. All are
// re-entrant (link completion extracts text through the run cache while
// holding pageLock). Page boxes and rotations are read from the page table,
// which is published complete by the measuring thread and never changes
// afterwards (before, the first page's values stand for all): no lock.
#pragma once
#include <windows.h>

#include <atomic>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include "TvPdfViewer/engine/MuPdfEngine.h"
#include "TvPdfViewer/engine/PdfEngine.h"

class PdfPageTreeWalk;
class PdfSource;
class PageLabels;
struct PdfOutlineEntry;

// An annotation of a page that carries text (a comment), read when the page
// loads.
struct PdfPageComment {
    RectD rect;   // page space
    WCHAR* text;  // owned
};

// A loaded page with the matrices between PDF user space (the engine's page
// space) and the space MuPDF runs pages in (y down, rotated, origin at the
// crop box's corner).
struct PdfPageSlot : MuPdfPageSlot {
    pdf_page* volatile page = nullptr;  // set once, last, when the page loads
    fz_matrix userToRun = fz_identity;  // MuPDF's page transform
    fz_matrix runToUser = fz_identity;  // its inverse
    int64_t contentLength = -1;         // of the content streams; -1: none
    // The page draws one image only; noted when its drawing is recorded.
    volatile bool singleImage = false;
    // Set with the page and never changed afterwards: read without a lock.
    PdfPageComment* comments = nullptr;
    int commentCount = 0;
};

// docLock held: the comments of a page being loaded into its slot (none when
// they cannot be read); and freeing them.
void ReadPageComments(fz_context* ctx, pdf_page* page, PdfPageSlot* slot);
void FreePageComments(PdfPageSlot* slot);

// A page's box (page space, whole units; all zero when it has none) and its
// own rotation, as the page tree gives them.
struct PdfPageGeometry {
    RectD box;
    int rotation = 0;
};

// A page's drawing recorded once and replayed for every view of it.
using PdfPageRun = PageRun;

extern template class MuPdfEngine<PdfEngine>;

class CPdfEngine : public MuPdfEngine<PdfEngine> {
public:
    static constexpr int MAX_PAGE_RUNS = PageRunCache::MAX_RUNS;

    CPdfEngine();
    ~CPdfEngine() override;

    // BaseEngine
    BaseEngine* CreateCopy() override;
    RectD PageBounds(int pageNo) override;
    int PageRotation(int pageNo) override;
    bool PageIsSingleImage(int pageNo) override;
    float FileDpi() override { return 72.0f; }
    const WCHAR* DefaultExtension() override { return L".pdf"; }
    char* DecryptionKey() override;
    void TrimMemory() override;
    bool PageSizesFinal() override;
    void WhenPageSizesFinal(void (*done)(void* user), void* user) override;
    bool WaitForPageSizes(DWORD timeoutMs) override;

    // Document structure: links and comments, named destinations, the
    // table of contents, page labels, layout and properties.
    Vec<PageElement*>* PageElements(int pageNo) override;
    PageElement* ElementAt(int pageNo, PointD pt) override;
    PageDestination* FindNamedDestination(const WCHAR* name) override;
    bool HasOutline() override;
    DocToCItem* BuildOutline() override;
    bool HasPageLabels() override;
    WCHAR* PageLabel(int pageNo) override;
    int PageNumberForLabel(const WCHAR* label) override;
    int LayoutHint() override;
    WCHAR* DocumentProperty(const char* name) override;

    // PdfEngine
    bool LoadFromStream(IStream* stream, PasswordUI* pwdUI) override;
    bool LoadFromFile(const WCHAR* fileName, PasswordUI* pwdUI) override;
    bool LoadFromBytes(const void* data, size_t size, PasswordUI* pwdUI);

    // --- internals, public for the engine's files and its tests ---

    // The page, loaded on first use; none when it cannot be loaded. With
    // loadedOnly, only a page loaded before.
    pdf_page* LoadPage(int pageNo, bool loadedOnly = false);
    // A page loaded before, with its links completed: addresses written in its
    // text are found the first time its links are asked for, not when it loads,
    // so that showing a page never waits for a text extraction.
    // cookie (may be none) stops the text extraction that completes them.
    pdf_page* LinkedPage(int pageNo, fz_cookie* cookie = nullptr);
    // The links of a loaded page after completion: in page space, the
    // parser's in reverse order followed by addresses found in the text.
    fz_link* PageLinks(int pageNo);

    // Page space to screen space for the page's box and rotation.
    fz_matrix ViewTransform(int pageNo, float zoom, int rotation) override;

    pdf_document* doc = nullptr;

protected:
    // MuPdfEngine (PdfPageRun.cpp): pages as the shared code runs them; only
    // viewing replays recordings (the other purposes show other content).
    MuPdfPage PageFor(int pageNo, bool loadedOnly) override;
    bool LoadPageForOneCall(int pageNo, MuPdfPage* page) override;
    bool PlaceLoadedPage(int pageNo, const MuPdfPage& page, float zoom, int rotation, fz_matrix* ctm,
                         RectD* box) override;
    void RunContents(fz_context* runCtx, fz_page* page, fz_device* dev, fz_matrix ctm, RenderPurpose purpose,
                     fz_cookie* cookie) override;
    bool ReplaysFor(RenderPurpose purpose) override { return purpose == RenderPurpose::View; }
    void NoteRecording(const MuPdfPage& page, fz_display_list* list) override;
    void CompleteLinksOf(int pageNo, fz_cookie* cookie) override { LinkedPage(pageNo, cookie); }

private:
    bool LoadDocument(PdfSource* src, PasswordUI* pwdUI);
    bool Authenticate(PasswordUI* pwdUI);
    bool TryPassword(const WCHAR* password);
    bool FinishLoading();
    // The page table (PdfPageTable.cpp, PdfPageMeasure.cpp).
    void StartMeasuringPages();
    bool EnsureMeasuring();
    void LoadFirstPageGeometry();
    bool MeasureSomePages(int budget);
    void DropPageTreeWalk();
    static DWORD WINAPI MeasureThreadMain(void* engine);
    void MeasurePages();
    void PublishPageTable();
    void NotifyPageSizesFinal();
    void StopMeasuringPages();
    PdfPageGeometry RenderGeometry(int pageNo, pdf_page* page);
    void CloseDocument();
    // Finds whether there is an outline (under docLock).
    void LoadDocumentStructure();
    // Each read once, when first wanted.
    void EnsureOutline();
    void EnsureAttachments();
    void EnsureInfo();
    PageLabels* Labels();
    void FreeDocumentStructure();
    WCHAR* VersionText();
    void CompleteLinks(PdfPageSlot* slot, pdf_page* page, fz_cookie* cookie);
    // The slot's page as the shared code runs it.
    static MuPdfPage RunnablePage(PdfPageSlot* slot, pdf_page* page);
    // TrimMemory drops the parser's unused objects once in this many calls:
    // an object unused for 3 generations is gone after the 4th.
    static constexpr unsigned TRIM_GENERATIONS = 4;
    unsigned trimGeneration = 0;  // under docLock

    char* decryptionKey = nullptr;  // 96 hex digits: fingerprint and key
    // The base's `source` holds the document's bytes.
    PdfPageSlot* pages = nullptr;
    // The page table: filled by the measuring thread, published through
    // `measured` when complete; until then firstPage stands for every page.
    PdfPageGeometry* geometry = nullptr;
    std::atomic<const PdfPageGeometry*> measured{nullptr};
    PdfPageGeometry firstPage;
    PdfPageTreeWalk* walk = nullptr;  // under docLock
    int fallbackNext = 0;             // the next page looked up (damaged trees)
    HANDLE measureThread = nullptr;
    HANDLE measuredEvent = nullptr;  // set when the table is published
    std::atomic<bool> stopMeasuring{false};
    SRWLOCK listenerLock = SRWLOCK_INIT;  // also guards starting the thread
    void (*sizesListener)(void* user) = nullptr;
    void* sizesListenerUser = nullptr;
    bool listenerCalled = false;
    // The outline is read when the table of contents is first built: reading
    // it resolves every entry's destination, which would slow every open.
    pdf_obj* outlineFirst = nullptr;  // the first top-level item, kept
    bool outlineLoaded = false;       // set under docLock
    PdfOutlineEntry* outline = nullptr;
    // Each of the following is read when first wanted (flags set under
    // docLock; attachmentsLoaded released once `attachments` is final).
    std::atomic<bool> attachmentsLoaded{false};
    PdfOutlineEntry* attachments = nullptr;  // the embedded files, listed like the outline
    bool infoLoaded = false;
    pdf_obj* info = nullptr;  // the document information dictionary
    // Set (release) once pageLabels is final: from then on they are read
    // without docLock, which a page's first drawing holds for its whole run.
    std::atomic<bool> labelsLoaded{false};
    PageLabels* pageLabels = nullptr;  // none: plain page numbers
};

// Page space to screen space: the page box's corner that lands top-left
// after rotating moves to the origin, y flips, zoom scales, the rotation
// (plus the page's own) turns it clockwise.
fz_matrix PdfPageTransform(RectD box, int pageRotation, float zoom, int rotation);

// The length of the page's content streams together; -1 without any.
// Never throws.
int64_t PdfContentLength(fz_context* ctx, pdf_page* page);
// Pages whose content streams are longer are never a single image.
constexpr int64_t MAX_SINGLE_IMAGE_CONTENT = 100;
// Whether the recording is one image fill and nothing else (under the lock
// of the context). Never throws.
bool RecordingIsSingleImage(fz_context* ctx, fz_display_list* list);

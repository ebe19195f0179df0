#include "TvPdfViewer/toc/TocTree.h"

#include <windowsx.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "TvPdfViewer/links/LinkHandler.h"
#include "TvPdfViewer/render/RenderCache.h"
#include "TvPdfViewer/toc/TocBox.h"
#include "TvPdfViewer/document/UIWorkQueue.h"
#include "TvPdfViewer/canvas/ViewerKeyboard.h"
#include "TvPdfViewer/frame/WindowInfo.h"
#include "base/StrUtil.h"
#include "base/StrVec.h"
#include "winkit/WinUtil.h"

namespace {

// Entries inserted per timer tick: a few milliseconds of work, after which
// paints and queued work get their turn (WM_TIMER comes after both).
constexpr size_t ENTRIES_PER_SLICE = 150;
constexpr UINT FILL_TICK_MS = 10;
// The fill waits for the first complete paint of the document. A page that
// cannot be rendered never completes one: once the renderer has nothing
// left to do after this long, the fill starts without it.
constexpr DWORD FIRST_PAINT_GRACE_MS = 1000;
// A page still being drawn after this long (a page that takes minutes) no
// longer holds the table of contents back.
constexpr DWORD FIRST_PAINT_PATIENCE_MS = 5000;

// Reading a long outline takes the engine hundreds of milliseconds: a
// thread of its own does it, while the viewer goes on reacting.
struct OutlineBuild {
    BaseEngine* engine = nullptr;
    DocToCItem* root = nullptr;
    bool rightToLeft = false;
};

// The entries still to insert, each with the tree item it goes under.
// There is one viewer at a time, so one fill.
struct TocFill {
    HWND tree = nullptr;
    bool outlineBuilt = false;
    DWORD startTick = 0;
    // The outline being read, and its thread (none before and after).
    OutlineBuild* build = nullptr;
    HANDLE builder = nullptr;
    std::vector<std::pair<DocToCItem*, HTREEITEM>> pending;
};
TocFill gFill;
// Counts the outlines loaded, so that following an entry queued for an
// earlier outline does nothing.
unsigned gTocGeneration = 0;
// The entry selected when the left button last went down in the tree. The
// tree selects the clicked entry before it reports the click, so the
// selection at the click itself cannot tell a click on the entry that was
// already selected from one that has just selected it (which follows it
// already).
HTREEITEM gSelectedAtPress = nullptr;
// The entry under the press itself, taken from the press message: the
// system's last message position may still be an earlier pointer place
// when the click arrives (seen under Wine when clicks follow a pointer move).
HTREEITEM gPressedItem = nullptr;

class GoToTocLinkWorkItem : public UIThreadWorkItem {
public:
    GoToTocLinkWorkItem(WindowInfo* win, DocToCItem* item)
        : UIThreadWorkItem(win), item(item), generation(gTocGeneration) {}

    void Execute() override {
        // The outline may have gone with its document in the meantime.
        if (win && win->dm && win->tocRoot && generation == gTocGeneration)
            win->linkHandler->GotoLink(item->Destination());
    }

private:
    DocToCItem* item;
    unsigned generation;
};

bool IsLeftToRightLetter(WCHAR c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= 0xFB00 && c <= 0xFB06);
}

bool IsRightToLeftLetter(WCHAR c) {
    return (c >= 0x0590 && c <= 0x05FF) || (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) ||
           (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

// More right-to-left than left-to-right letters in all titles; walks the
// tree without recursion.
bool MostlyRightToLeft(DocToCItem* root) {
    long long ltr = 0, rtl = 0;
    std::vector<DocToCItem*> stack;
    if (root)
        stack.push_back(root);
    while (!stack.empty()) {
        DocToCItem* item = stack.back();
        stack.pop_back();
        for (const WCHAR* c = item->title; c && *c; c++) {
            ltr += IsLeftToRightLetter(*c);
            rtl += IsRightToLeftLetter(*c);
        }
        if (item->next)
            stack.push_back(item->next);
        if (item->child)
            stack.push_back(item->child);
    }
    return rtl > ltr;
}

HTREEITEM InsertEntry(HWND tree, DocToCItem* item, HTREEITEM parent) {
    str::CollapseWhitespace(item->title);
    TVINSERTSTRUCTW tvi = {};
    tvi.hParent = parent;
    tvi.hInsertAfter = TVI_LAST;
    tvi.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_STATE;
    tvi.item.pszText = item->title;
    tvi.item.lParam = reinterpret_cast<LPARAM>(item);
    tvi.item.stateMask = TVIS_EXPANDED;
    tvi.item.state = item->open ? TVIS_EXPANDED : 0;
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&tvi)));
}

bool FirstPaintWillNotCome() {
    RenderCache* cache = TheRenderCache();
    DWORD waited = GetTickCount() - gFill.startTick;
    return waited >= FIRST_PAINT_PATIENCE_MS || (waited >= FIRST_PAINT_GRACE_MS && (!cache || cache->Idle()));
}

DWORD WINAPI BuildOutlineThread(void* param) {
    auto* build = static_cast<OutlineBuild*>(param);
    build->root = build->engine->BuildOutline();
    build->rightToLeft = MostlyRightToLeft(build->root);
    return 0;
}

// Called before the engine goes: an outline still being read is waited for
// (its thread uses the engine) and dropped.
void StopFill(WindowInfo* win) {
    if (win->hwndTocBox)
        KillTimer(win->hwndTocBox, TOC_FILL_TIMER_ID);
    if (gFill.builder) {
        WaitForSingleObject(gFill.builder, INFINITE);
        CloseHandle(gFill.builder);
    }
    if (gFill.build) {
        delete gFill.build->root;
        delete gFill.build;
    }
    gFill = TocFill();
}

// Starts reading the outline (on this thread when no other can be started).
void StartOutline(WindowInfo* win) {
    gFill.build = new (std::nothrow) OutlineBuild();
    if (!gFill.build)
        return;
    gFill.build->engine = win->dm->Engine();
    gFill.builder = CreateThread(nullptr, 0, BuildOutlineThread, gFill.build, 0, nullptr);
    if (!gFill.builder)
        BuildOutlineThread(gFill.build);
}

// The outline once it has been read: it becomes the viewer's, and the tree
// takes the reading direction of its titles. False while it is being read.
bool TakeOutline(WindowInfo* win) {
    if (gFill.builder) {
        if (WaitForSingleObject(gFill.builder, 0) != WAIT_OBJECT_0)
            return false;
        CloseHandle(gFill.builder);
        gFill.builder = nullptr;
    }
    gFill.outlineBuilt = true;
    OutlineBuild* build = gFill.build;
    gFill.build = nullptr;
    if (!build)
        return true;
    win->tocRoot = build->root;
    if (win->tocRoot) {
        SetWindowStyleBits(win->hwndTocTree, WS_EX_LAYOUTRTL | WS_EX_NOINHERITLAYOUT, build->rightToLeft,
                           GWL_EXSTYLE);
        gFill.pending.emplace_back(win->tocRoot, TVI_ROOT);
    }
    delete build;
    return true;
}

// Inserts up to `count` entries depth first: each sibling list in order, an
// entry before its children.
void InsertSlice(WindowInfo* win, size_t count) {
    HWND tree = win->hwndTocTree;
    SendMessageW(tree, WM_SETREDRAW, FALSE, 0);
    for (size_t i = 0; i < count && !gFill.pending.empty(); i++) {
        auto [item, parent] = gFill.pending.back();
        gFill.pending.pop_back();
        HTREEITEM added = InsertEntry(tree, item, parent);
        if (item->next)
            gFill.pending.emplace_back(item->next, parent);
        if (item->child && added)
            gFill.pending.emplace_back(item->child, added);
    }
    SendMessageW(tree, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(tree, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

DocToCItem* EntryOf(HWND tree, HTREEITEM hItem) {
    if (!hItem)
        return nullptr;
    TVITEMW item = {};
    item.mask = TVIF_PARAM;
    item.hItem = hItem;
    if (!SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)))
        return nullptr;
    return reinterpret_cast<DocToCItem*>(item.lParam);
}

bool IsExpanded(HWND tree, HTREEITEM hItem) {
    return (SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(hItem), TVIS_EXPANDED) &
            TVIS_EXPANDED) != 0;
}

// The last entry in tree order, among those that can be seen, whose page is
// not after pageNo. Entries without a page neither match nor stop the search.
HTREEITEM FindTocItem(HWND tree, HTREEITEM hItem, int pageNo) {
    HTREEITEM result = nullptr;
    for (; hItem; hItem = TreeView_GetNextSibling(tree, hItem)) {
        DocToCItem* entry = EntryOf(tree, hItem);
        int p = entry ? entry->pageNo : 0;
        if (p >= 1) {
            if (p > pageNo)
                return result;
            result = hItem;
            if (p == pageNo)
                return result;
        }
        if (IsExpanded(tree, hItem)) {
            if (HTREEITEM found = FindTocItem(tree, TreeView_GetChild(tree, hItem), pageNo))
                result = found;
        }
    }
    return result;
}

// "附件: " before the value of an embedded file; the full title first when
// the row cuts it off.
void FillInfotip(WindowInfo* win, NMTVGETINFOTIPW* tip) {
    DocToCItem* entry = reinterpret_cast<DocToCItem*>(tip->lParam);
    PageDestination* dest = entry ? entry->Destination() : nullptr;
    WCHAR* value = dest ? dest->DestinationValue() : nullptr;
    if (!value || tip->cchTextMax <= 0) {
        free(value);
        return;
    }
    WStrBuilder text;
    RECT label, line;
    // The item goes in where the rectangle comes out.
    memcpy(&label, &tip->hItem, sizeof(HTREEITEM));
    memcpy(&line, &tip->hItem, sizeof(HTREEITEM));
    if (SendMessageW(win->hwndTocTree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&label)) &&
        SendMessageW(win->hwndTocTree, TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&line)) &&
        label.right > line.right + 2) {
        WCHAR title[1025] = {};
        TVITEMW item = {};
        item.mask = TVIF_TEXT;
        item.hItem = tip->hItem;
        item.pszText = title;
        item.cchTextMax = 1024;
        SendMessageW(win->hwndTocTree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        text.Append(title);
        text.Append(L"\r\n");
    }
    const char* kind = dest->DestinationKind();
    if (kind && strcmp(kind, "LaunchEmbedded") == 0)
        text.AppendFmt(L"附件: %s", value);
    else
        text.Append(value);
    free(value);
    lstrcpynW(tip->pszText, text.Get(), tip->cchTextMax);
}

}  // namespace

void LoadTocTree(WindowInfo* win) {
    if (win->tocLoaded)
        return;
    win->tocLoaded = true;
    StopFill(win);
    gTocGeneration++;
    gFill.tree = win->hwndTocTree;
    gFill.startTick = GetTickCount();
    SetTimer(win->hwndTocBox, TOC_FILL_TIMER_ID, FILL_TICK_MS, nullptr);
}

void OnTocFillTimer(WindowInfo* win) {
    if (!win->tocLoaded || !win->dm || gFill.tree != win->hwndTocTree) {
        StopFill(win);
        return;
    }
    if (!win->firstPaintReported && !FirstPaintWillNotCome())
        return;
    if (!gFill.outlineBuilt && !gFill.build)
        StartOutline(win);
    if (!gFill.outlineBuilt) {
        if (!TakeOutline(win))
            return;
    } else {
        InsertSlice(win, ENTRIES_PER_SLICE);
    }
    if (gFill.pending.empty()) {
        KillTimer(win->hwndTocBox, TOC_FILL_TIMER_ID);
        UpdateTocSelection(win, win->dm->CurrentPage());
    }
}

bool TocOutlineBeingRead() { return gFill.builder && WaitForSingleObject(gFill.builder, 0) == WAIT_TIMEOUT; }

bool TocTreeComplete(WindowInfo* win) {
    return win->tocLoaded && gFill.tree == win->hwndTocTree && gFill.outlineBuilt && gFill.pending.empty();
}

void ClearTocBox(WindowInfo* win) {
    if (!win->tocLoaded)
        return;
    StopFill(win);
    if (win->hwndTocTree) {
        SendMessageW(win->hwndTocTree, WM_SETREDRAW, FALSE, 0);
        SendMessageW(win->hwndTocTree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
        SendMessageW(win->hwndTocTree, WM_SETREDRAW, TRUE, 0);
        RedrawWindow(win->hwndTocTree, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
    }
    gTocGeneration++;
    delete win->tocRoot;
    win->tocRoot = nullptr;
    win->tocLoaded = false;
    win->currPageNo = 0;
}

void ForgetToc(WindowInfo* win) {
    StopFill(win);
    gTocGeneration++;
    delete win->tocRoot;
    win->tocRoot = nullptr;
    win->tocLoaded = false;
}

void UpdateTocSelection(WindowInfo* win, int pageNo) {
    if (!win->tocLoaded || !win->tocVisible || !win->hwndTocTree || GetFocus() == win->hwndTocTree)
        return;
    HWND tree = win->hwndTocTree;
    HTREEITEM first = TreeView_GetRoot(tree);
    HTREEITEM item = FindTocItem(tree, first, pageNo);
    TreeView_SelectItem(tree, item ? item : first);
}

void OnTocTreePress(HWND tree, POINT pt) {
    gSelectedAtPress = TreeView_GetSelection(tree);
    TVHITTESTINFO hit = {};
    hit.pt = pt;
    HTREEITEM item = TreeView_HitTest(tree, &hit);
    gPressedItem = item && (hit.flags & TVHT_ONITEM) ? item : nullptr;
}

void GoToTocItem(WindowInfo* win, HTREEITEM hItem, bool allowExternal) {
    if (!win->dm || !win->hwndTocTree)
        return;
    if (!hItem)
        hItem = TreeView_GetSelection(win->hwndTocTree);
    DocToCItem* entry = EntryOf(win->hwndTocTree, hItem);
    if (!entry)
        return;
    PageDestination* dest = entry->Destination();
    const char* kind = dest ? dest->DestinationKind() : nullptr;
    bool inDocument = kind && strcmp(kind, "ScrollTo") == 0;
    if (allowExternal || inDocument)
        QueueWorkItem(new (std::nothrow) GoToTocLinkWorkItem(win, entry));
}

LRESULT OnTocTreeNotify(WindowInfo* win, NMHDR* hdr, bool* handled) {
    *handled = false;
    switch (hdr->code) {
        case TVN_SELCHANGEDW: {
            auto* change = reinterpret_cast<NMTREEVIEWW*>(hdr);
            if (change->action == TVC_BYMOUSE || change->action == TVC_BYKEYBOARD)
                GoToTocItem(win, change->itemNew.hItem, change->action == TVC_BYMOUSE);
            break;
        }
        case NM_CLICK: {
            // A click on the selected entry follows it again.
            HTREEITEM item = gPressedItem;
            if (item && item == TreeView_GetSelection(win->hwndTocTree) && item == gSelectedAtPress)
                GoToTocItem(win, item, true);
            gSelectedAtPress = gPressedItem = nullptr;
            break;
        }
        case NM_RETURN:
            GoToTocItem(win, nullptr, true);
            break;
        case TVN_KEYDOWN:
            if (reinterpret_cast<NMTVKEYDOWN*>(hdr)->wVKey == VK_TAB) {
                CycleFocus(win);
                *handled = true;
                return 1;
            }
            break;
        case TVN_GETINFOTIPW:
            FillInfotip(win, reinterpret_cast<NMTVGETINFOTIPW*>(hdr));
            break;
        default:
            break;
    }
    return 0;
}

#include "TocTestUtil.h"

#include "TvPdfViewer/links/LinkHandler.h"
#include "TvPdfViewer/toc/TocTree.h"
#include "TvPdfViewer/frame/ViewerSettings.h"
#include "support/TestSupport.h"

std::vector<std::wstring> TocTest::opened;

namespace {

bool RecordOpen(const WCHAR* url) {
    TocTest::opened.push_back(url);
    return true;
}

}  // namespace

void TocTest::SetUp() {
    // Each test starts as the first viewer of the process would.
    gViewerSettings.sidebarDx = 0;
    opened.clear();
    SetShellOpenForLinks(RecordOpen);
    ViewerTest::SetUp();
}

void TocTest::TearDown() {
    ViewerTest::TearDown();
    SetShellOpenForLinks(nullptr);
}

void TocTest::LoadAndWait(const std::string& bytes) {
    ASSERT_TRUE(Load(bytes));
    ASSERT_TRUE(PumpUntil([] { return gWindow->firstPaintReported; }));
    if (gWindow->tocLoaded) {
        ASSERT_TRUE(PumpUntil([] { return TocTreeComplete(gWindow); }));
    }
}

void TocTest::Settle() {
    // What the posted messages post or queue in turn (a command from a link,
    // a tree entry's work item) comes out in a later round.
    ASSERT_TRUE(testsupport::PumpPostedMessages(3));
}

std::wstring TocTest::TitleOf(HTREEITEM item) {
    if (!item)
        return L"<none>";
    WCHAR text[1025] = {};
    TVITEMW tvi = {};
    tvi.mask = TVIF_TEXT;
    tvi.hItem = item;
    tvi.pszText = text;
    tvi.cchTextMax = 1024;
    SendMessageW(Tree(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tvi));
    return text;
}

HTREEITEM TocTest::FindRow(const std::wstring& title) {
    std::vector<HTREEITEM> stack{TreeView_GetRoot(Tree())};
    while (!stack.empty()) {
        HTREEITEM item = stack.back();
        stack.pop_back();
        if (!item)
            continue;
        if (TitleOf(item) == title)
            return item;
        stack.push_back(TreeView_GetNextSibling(Tree(), item));
        stack.push_back(TreeView_GetChild(Tree(), item));
    }
    return nullptr;
}

int TocTest::WindowRectDx(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    return r.right - r.left;
}

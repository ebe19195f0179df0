// The outline of a real manual of more than a thousand pages (prepared by
// tests/TvPdfViewer/engine/links/fetch-fixtures.sh): every entry reaches the tree, and entries
// followed from the tree show their pages.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TocTestUtil.h"
#include "TvPdfViewer/toc/TocTree.h"
#include "support/TestSupport.h"

namespace {

std::string ReadFixture(const wchar_t* name) {
    std::wstring dir = testsupport::CommandLineOption(L"fixtures");
    std::wstring path = testsupport::HostPathToWindows(dir) + L"\\" + name;
    std::ifstream in(path.c_str(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Entries with their rows, in tree order.
void Collect(HWND tree, HTREEITEM item, std::vector<std::pair<HTREEITEM, DocToCItem*>>* rows) {
    for (; item; item = TreeView_GetNextSibling(tree, item)) {
        TVITEMW tvi = {};
        tvi.mask = TVIF_PARAM;
        tvi.hItem = item;
        TreeView_GetItem(tree, &tvi);
        rows->emplace_back(item, reinterpret_cast<DocToCItem*>(tvi.lParam));
        Collect(tree, TreeView_GetChild(tree, item), rows);
    }
}

// Rows in the tree right after the canvas's first complete paint, read in
// the paint itself: polling from the test could see it only later, after
// some slices had gone in.
int gRowsAtFirstPaint = -1;

LRESULT CALLBACK RecordRowsAtFirstPaint(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
    LRESULT result = DefSubclassProc(hwnd, msg, wp, lp);
    if (msg == WM_PAINT && gRowsAtFirstPaint < 0 && gWindow && gWindow->firstPaintReported)
        gRowsAtFirstPaint = static_cast<int>(TreeView_GetCount(gWindow->hwndTocTree));
    return result;
}

int CountEntries(DocToCItem* item) {
    int n = 0;
    for (; item; item = item->next)
        n += 1 + CountEntries(item->child);
    return n;
}

TEST_F(TocTest, TheOutlineOfAThousandPageManualIsBuiltAndFollowed) {
    std::string manual = ReadFixture(L"source3.pdf");
    ASSERT_FALSE(manual.empty()) << "source3.pdf is missing: run tests/TvPdfViewer/engine/links/fetch-fixtures.sh";
    gRowsAtFirstPaint = -1;
    ASSERT_TRUE(SetWindowSubclass(gWindow->hwndCanvas, RecordRowsAtFirstPaint, 1, 0));
    ASSERT_TRUE(Load(manual));
    ASSERT_GT(gWindow->dm->PageCount(), 1000);
    // The tree fills after the first page is painted, a slice at a time.
    ASSERT_TRUE(PumpUntil([] { return gRowsAtFirstPaint >= 0; }));
    int rowsAtFirstPaint = gRowsAtFirstPaint;
    RemoveWindowSubclass(gWindow->hwndCanvas, RecordRowsAtFirstPaint, 1);
    ASSERT_TRUE(PumpUntil([] { return TocTreeComplete(gWindow); }));
    std::vector<std::pair<HTREEITEM, DocToCItem*>> rows;
    Collect(Tree(), TreeView_GetRoot(Tree()), &rows);
    int entries = CountEntries(gWindow->tocRoot);
    printf("[ source3 ] %d pages, %d outline entries, %d rows when the first page was painted\n",
           gWindow->dm->PageCount(), entries, rowsAtFirstPaint);
    EXPECT_GE(entries, 900);
    EXPECT_EQ(static_cast<size_t>(entries), rows.size());
    EXPECT_LT(rowsAtFirstPaint, entries);

    // Every 40th entry with a page, and the last one: Enter on the row.
    std::vector<size_t> picks;
    for (size_t i = 0; i < rows.size(); i++) {
        if (rows[i].second->pageNo >= 1 && (picks.empty() || i - picks.back() >= 40))
            picks.push_back(i);
    }
    for (size_t i = rows.size(); i-- > 0;) {
        if (rows[i].second->pageNo >= 1) {
            picks.push_back(i);
            break;
        }
    }
    ASSERT_GE(picks.size(), 20u);
    for (size_t i : picks) {
        auto [row, entry] = rows[i];
        TreeView_SelectItem(Tree(), row);
        NMHDR enter = {Tree(), 1073, static_cast<UINT>(NM_RETURN)};
        SendMessageW(gWindow->hwndTocBox, WM_NOTIFY, 1073, reinterpret_cast<LPARAM>(&enter));
        int pageNo = entry->pageNo;
        EXPECT_TRUE(PumpUntil([pageNo] {
            const PageInfo* info = gWindow->dm->PageInfoFor(pageNo);
            return info->visibleRatio > 0 && info->pageOnScreen.y <= 0 &&
                   info->pageOnScreen.y + info->pageOnScreen.dy > 0;
        })) << "entry " << i << " to page " << pageNo;
    }
}

}  // namespace

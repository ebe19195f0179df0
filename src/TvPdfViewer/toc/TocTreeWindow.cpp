#include "TvPdfViewer/toc/TocTreeWindow.h"

#include <commctrl.h>
#include <windowsx.h>

#include <vector>

#include "TvPdfViewer/toc/TocTree.h"
#include "TvPdfViewer/frame/WindowInfo.h"
#include "winkit/WinUtil.h"

namespace {

// The entry and all below it, or every top-level list from `first` on.
void ExpandSubtrees(HWND tree, HTREEITEM first, bool siblingsToo, UINT action) {
    std::vector<HTREEITEM> stack{first};
    while (!stack.empty()) {
        HTREEITEM item = stack.back();
        stack.pop_back();
        if (!item)
            continue;
        TreeView_Expand(tree, item, action);
        stack.push_back(TreeView_GetChild(tree, item));
        if (siblingsToo || item != first)
            stack.push_back(TreeView_GetNextSibling(tree, item));
    }
}

// "*" expands, "/" collapses: with Shift the whole tree (a single root stays
// open), otherwise the selected entry and everything below it.
void ExpandOrCollapse(HWND tree, bool expand) {
    bool all = GetKeyState(VK_SHIFT) < 0;
    HTREEITEM start = all ? TreeView_GetRoot(tree) : TreeView_GetSelection(tree);
    if (all && !expand && start && !TreeView_GetNextSibling(tree, start))
        start = TreeView_GetChild(tree, start);
    ExpandSubtrees(tree, start, all, expand ? TVE_EXPAND : TVE_COLLAPSE);
    if (HTREEITEM selected = TreeView_GetSelection(tree))
        TreeView_EnsureVisible(tree, selected);
}

}  // namespace

bool TocTreeWindow::OnKeyDown(WPARAM key) {
    if (key != VK_MULTIPLY && key != VK_DIVIDE)
        return false;
    ExpandOrCollapse(Hwnd(), key == VK_MULTIPLY);
    return true;
}

// The canvas hands the wheel back only while the cursor is over the tree.
bool TocTreeWindow::OnMouseWheel(HWND canvas, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (IsCursorOverWindow(Hwnd()) || !canvas)
        return false;
    result = SendMessageW(canvas, WM_MOUSEWHEEL, wParam, lParam);
    return true;
}

bool TocTreeWindow::ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // The viewer whose tree this is; none once the viewer is going.
    WindowInfo* win = gWindow && gWindow->hwndTocBox == GetParent(hwnd) ? gWindow : nullptr;
    if (!win)
        return false;
    switch (msg) {
        case WM_KEYDOWN:
            return OnKeyDown(wParam);
        case WM_LBUTTONDOWN:
            OnTocTreePress(hwnd, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return false;
        case WM_MOUSEWHEEL:
            return OnMouseWheel(win->hwndCanvas, wParam, lParam, result);
        default:
            return false;
    }
}

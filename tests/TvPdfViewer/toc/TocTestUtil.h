// The viewer test window with what the table-of-contents and link tests
// share: a fresh box width, a recorder in place of the shell's "open" verb,
// and reading the tree back.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "TvPdfViewer/frame/WindowInfo.h"
#include "TvPdfViewer/ViewerHost.h"

class TocTest : public ViewerTest {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    // Loads and waits until the first page is painted and the whole outline
    // is in the tree (for a document with one).
    void LoadAndWait(const std::string& bytes);
    // Runs what has been posted and queued so far, and what that posts and
    // queues in turn.
    static void Settle();

    static HWND Tree() { return gWindow->hwndTocTree; }
    static std::wstring TitleOf(HTREEITEM item);
    static std::wstring SelectedTitle() { return TitleOf(TreeView_GetSelection(Tree())); }
    // The first row with this title, in tree order (collapsed rows too).
    static HTREEITEM FindRow(const std::wstring& title);
    static int BoxWidth() { return WindowRectDx(gWindow->hwndTocBox); }
    static int WindowRectDx(HWND hwnd);

    // What links handed to the shell since the test began.
    static std::vector<std::wstring> opened;
};

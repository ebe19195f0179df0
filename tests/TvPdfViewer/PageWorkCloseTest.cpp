// Closing the document, or the whole viewer, while something works on a page
// that takes minutes to interpret returns within half a second, whichever
// work it is: the render, a search, a copy of the selection, the text
// fetched for the pointer, the outline read (which waits for the render's
// hold on the document).
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>

#include "TvPdfViewer/render/RenderCache.h"
#include "TvPdfViewer/find/Search.h"
#include "TvPdfViewer/select/Selection.h"
#include "TvPdfViewer/select/SelectionCopy.h"
#include "TvPdfViewer/toc/TocTree.h"
#include "TvPdfViewer/frame/ViewerCommands.h"
#include "TvPdfViewer/frame/WindowInfo.h"
#include "ViewerHost.h"
#include "TvPdfViewer/engine/TestDocuments.h"
#include "support/TestSupport.h"

namespace {

constexpr DWORD CLOSE_DEADLINE_MS = 500;

struct Moment {
    const char* name;
    bool outline;
    // Starts the work; true once it is under way (the marker).
    std::function<bool()> start;
};

bool RenderUnderWay() {
    return testsupport::PumpUntil([] { return !TheRenderCache()->Idle(); }, 5000);
}

const Moment MOMENTS[] = {
    {"render", false, RenderUnderWay},
    {"search", false,
     [] {
         SetWindowTextW(gWindow->hwndFindBox, L"needle");
         StartFind(gWindow, 1);
         return RenderUnderWay() && FindInProgress(gWindow);
     }},
    {"copy", false,
     [] {
         SelectAll(gWindow);
         CopySelection(gWindow);
         return RenderUnderWay() && SelectionCopyRunning();
     }},
    {"hover", false,
     [] {
         TextSelection* ts = gWindow->dm->GetTextSelection();
         return RenderUnderWay() && !ts->RequestPage(1) && !ts->PageLoaded(1);
     }},
    {"outline read", true,
     [] { return RenderUnderWay() && testsupport::PumpUntil([] { return TocOutlineBeingRead(); }, 10000); }},
};

class PageWorkCloseTest : public ViewerTest {
protected:
    void Open(const Moment& moment) {
        if (!gWindow) {
            free(windows);
            windows = CreateViewer(host, GetModuleHandleW(nullptr));
            ASSERT_TRUE(windows);
            SendMessageW(host, WM_SIZE, SIZE_RESTORED, 0);
        }
        DWORD start = GetTickCount();
        ASSERT_TRUE(Load(EndlessPagesPdf(2, moment.outline)));
        EXPECT_LT(GetTickCount() - start, 1000u) << "the open waited for the page";
        ASSERT_TRUE(moment.start()) << "the work did not start";
    }
};

TEST_F(PageWorkCloseTest, ClosingTheDocumentDuringWorkOnAnEndlessPageReturnsAtOnce) {
    for (const Moment& moment : MOMENTS) {
        SCOPED_TRACE(moment.name);
        Open(moment);
        DWORD start = GetTickCount();
        SendMessageW(gWindow->hwndFrame, WM_COMMAND, CmdCloseDocument, 0);
        EXPECT_LT(GetTickCount() - start, CLOSE_DEADLINE_MS);
        EXPECT_EQ(gWindow->dm, nullptr);
        EXPECT_FALSE(FindInProgress(gWindow));
        EXPECT_FALSE(SelectionCopyRunning());
        EXPECT_TRUE(testsupport::PumpUntil([] { return TheRenderCache()->Idle(); }, 2000));
    }
}

TEST_F(PageWorkCloseTest, DestroyingTheViewerDuringWorkOnAnEndlessPageReturnsAtOnce) {
    for (const Moment& moment : MOMENTS) {
        SCOPED_TRACE(moment.name);
        Open(moment);
        DWORD start = GetTickCount();
        DestroyViewer(gWindow);
        EXPECT_LT(GetTickCount() - start, CLOSE_DEADLINE_MS);
        EXPECT_EQ(gWindow, nullptr);
        EXPECT_TRUE(TheRenderCache()->Idle());
        EXPECT_EQ(TheRenderCache()->CachedCount(), 0);
    }
}

}  // namespace

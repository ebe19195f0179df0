// The commands the viewer's frame handles.
#include "TvPdfViewer/frame/PdfViewer.h"
#include "TvPdfViewer/PdfXpsFrame.h"
#include "TvPdfViewer/toc/TocBox.h"
#include "TvPdfViewer/frame/ViewerCommands.h"
#include "TvPdfViewer/frame/ViewerFullScreen.h"
#include "TvPdfViewer/select/Selection.h"
#include "TvPdfViewer/dialogs/ViewerGoToPage.h"
#include "TvPdfViewer/find/Search.h"
#include "TvPdfViewer/print/Print.h"
#include "TvPdfViewer/canvas/ViewerZoom.h"
#include "TvPdfViewer/frame/WindowInfo.h"

namespace {

// Single page, facing or book view; the continuous variant while the view is
// continuous.
void SetLayoutMode(WindowInfo* win, DisplayMode mode) {
    if (!win->dm)
        return;
    if (displayModeContinuous(win->dm->GetDisplayMode()))
        mode = static_cast<DisplayMode>(static_cast<int>(mode) + 3);
    win->dm->SetDisplayMode(mode);
    UpdateZoomButtons(win);
}

void ToggleContinuous(WindowInfo* win) {
    if (!win->dm)
        return;
    int mode = static_cast<int>(win->dm->GetDisplayMode());
    win->dm->SetDisplayMode(static_cast<DisplayMode>(mode <= 3 ? mode + 3 : mode - 3));
    UpdateZoomButtons(win);
}

void FocusFrame(WindowInfo* win) {
    if (GetFocus() != win->hwndFrame)
        SetFocus(win->hwndFrame);
    else if (win->tocVisible && win->hwndTocTree)
        SetFocus(win->hwndTocTree);
}

}  // namespace

void OnViewerCommand(WindowInfo* win, int id) {
    DisplayModel* dm = win->dm;
    switch (id) {
        case CmdCloseDocument:
        case CmdCloseDocumentToolbar:
            win->CloseDocument();
            break;
        case CmdExit:
            AbortFind(win, true);
            WaitForPrintThread(win);
            PostQuitMessage(0);
            break;
        case CmdPrint:
        case CmdPrintToolbar:
            PrintCommand(win);
            break;
        case CmdSinglePage:
            SetLayoutMode(win, DisplayMode::SinglePage);
            break;
        case CmdFacing:
            SetLayoutMode(win, DisplayMode::Facing);
            break;
        case CmdBookView:
            SetLayoutMode(win, DisplayMode::BookView);
            break;
        case CmdToggleContinuous:
            ToggleContinuous(win);
            break;
        case CmdRotateLeft:
        case CmdRotateRight:
            if (dm)
                dm->Rotate(id == CmdRotateLeft ? -90 : 90);
            break;
        case CmdToggleToc:
            ToggleToc(win);
            break;
        case CmdTogglePresentation:
            RequestFullScreen(win, viewer::FullScreenRequest::TogglePresentation);
            break;
        case CmdToggleFullScreen:
            RequestFullScreen(win, viewer::FullScreenRequest::ToggleFullScreen);
            break;
        case CmdFind:
            FindCommand(win);
            break;
        case CmdFindNext:
            FindNextCommand(win);
            break;
        case CmdFindPrevious:
            FindPreviousCommand(win);
            break;
        case CmdNextPage:
            if (dm)
                dm->PageForward();
            break;
        case CmdPreviousPage:
            if (dm)
                dm->PageBack(0);
            break;
        case CmdFirstPage:
            if (dm)
                dm->FirstPage();
            break;
        case CmdLastPage:
            if (dm)
                dm->LastPage();
            break;
        case CmdHistoryBack:
        case CmdHistoryForward:
            if (dm)
                dm->StepHistory(id == CmdHistoryBack ? -1 : 1);
            break;
        case CmdGoToPage:
            if (dm)
                GoToPageCommand(win);
            break;
        case CmdCopy:
            CopyViewerSelection();
            break;
        case CmdSelectAll:
            SelectAll(win);
            break;
        case CmdFocusFrame:
            FocusFrame(win);
            break;
        case CmdZoomIn:
            ZoomAroundSelection(win, 1.2f, true);
            break;
        case CmdZoomOut:
            ZoomAroundSelection(win, 0.8333333f, true);
            break;
        case CmdActualSize:
            ZoomAroundSelection(win, 100.0f, false);
            break;
        case CmdFitWidthContinuous:
            FitToggle(win, ZoomFitWidth, true);
            break;
        case CmdFitPageSingle:
            FitToggle(win, ZoomFitPage, false);
            break;
        case CmdFitPage:
            ZoomAroundSelection(win, ZoomFitPage, false);
            break;
        case CmdFitWidth:
            ZoomAroundSelection(win, ZoomFitWidth, false);
            break;
        default:
            break;
    }
}

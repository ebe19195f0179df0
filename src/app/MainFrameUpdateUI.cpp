// The enabled and checked states of the frame's commands, refreshed whenever
// the thread goes idle, and the per-kind menus.
#include "app/KindMenus.h"
#include "app/MainFrame.h"
#include "app/ResourceIds.h"

#include <initializer_list>

// Keeps menus and toolbars in step with the open document. UIAddEntries names the commands and
// whether each is shown in a menu or on a toolbar. OnIdle then works out their states from
// m_docKind, the views, the preview and the frame's flags, and finishes with the toolbar and the
// status bar. UpdateMenusForKind fits the menus and main toolbar to the kind and lays the frame
// out again.
void CMainFrame::UIAddEntries() {
    using winkit::UpdateUI;
    for (UINT id : {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_FILE_PAGE_SETUP, ID_FILE_PROPERTIES,
                    ID_FILE_CLOSE, ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, ID_WORD_WRAP, ID_FIT_PAGE,
                    ID_FIT_WIDTH, ID_ACTUAL_SIZE, ID_FULL_SCREEN, ID_VIEW_TOC, ID_MODE_SINGLE,
                    ID_MODE_CONTINUOUS, ID_MODE_FACING, ID_MODE_CONTINUOUS_FACING, ID_MODE_BOOK,
                    ID_MODE_CONTINUOUS_BOOK, ID_PRESENTATION})
        UIAddEntry(id, UpdateUI::TARGET_MENU);
    for (UINT id : {ID_TB_PRINT, ID_TB_PROPERTIES, ID_TB_FIT_PAGE, ID_TB_FIT_WIDTH,
                    ID_TB_ACTUAL_SIZE, ID_TB_FULL_SCREEN, ID_TB_PREV_PAGE, ID_TB_NEXT_PAGE,
                    ID_PV_PREV_PAGE, ID_PV_NEXT_PAGE})
        UIAddEntry(id, UpdateUI::TARGET_TOOLBAR);
}

void CMainFrame::UpdateMenusForKind() {
    app::ApplyMenusForKind(m_cmdBar.GetMenu(), m_mainToolBar, m_docKind);
    UpdateLayout();
}

void CMainFrame::OnIdle() {
    bool document = m_docKind != app::KindNone;
    for (UINT id : {ID_FILE_PROPERTIES, ID_TB_PROPERTIES, ID_FILE_CLOSE, ID_FULL_SCREEN, ID_TB_FULL_SCREEN})
        UIEnable(id, document);
    if (m_textView)
        UISetCheck(ID_WORD_WRAP, m_textView->WordWrap());
    // Fit page and actual size are disabled only where they would change
    // nothing, for an image; other kinds must not inherit an image's state.
    bool fitUseful = !m_imageView || !m_imageView->IsFitMode();
    bool actualUseful = !m_imageView || m_imageView->Zoom() != 100;
    // The preview has a zoom of its own, which replaces the view's answer. Actual size is disabled
    // only in Percent mode at 100; a fit mode keeps it enabled whatever percentage it comes to.
    if (m_previewMode) {
        fitUseful = m_preview.ZoomMode() != winkit::PreviewZoom::FitPage;
        actualUseful = m_preview.ZoomMode() != winkit::PreviewZoom::Percent || m_preview.ZoomPercent() != 100;
    }
    UIEnable(ID_FIT_PAGE, fitUseful);
    UIEnable(ID_TB_FIT_PAGE, fitUseful);
    UIEnable(ID_ACTUAL_SIZE, actualUseful);
    UIEnable(ID_TB_ACTUAL_SIZE, actualUseful);
    if (m_docKind == app::KindText || m_docKind == app::KindImage)
        UISetCheck(ID_FILE_PRINT_PREVIEW, m_previewMode);
    for (UINT id : {ID_FILE_PRINT, ID_FILE_PAGE_SETUP, ID_FILE_PRINT_PREVIEW, ID_TB_PRINT})
        UIEnable(id, m_printEnabled);
    UISetCheck(ID_FULL_SCREEN, m_fullScreen);
    UISetCheck(ID_TB_FULL_SCREEN, m_fullScreen);
    // An image has a single page, so stepping through its preview would lead nowhere.
    UIEnable(ID_PV_NEXT_PAGE, m_docKind != app::KindImage);
    UIEnable(ID_PV_PREV_PAGE, m_docKind != app::KindImage);
    UpdateViewerViewItems();
    // Comes after all the enabling and checking above, so the buttons are updated with the states
    // of this round.
    UIUpdateToolBar();
    UpdateStatusBar();
}

// What the host's menus and status bar read of the viewer, and the viewer
// commands its menus run. UI thread only; nothing here takes an engine lock.
#include <cstdlib>

#include "TvPdfViewer/PdfViewer.h"
#include "TvPdfViewer/PdfXpsFrame.h"
#include "TvPdfViewer/ViewerZoom.h"
#include "TvPdfViewer/WindowInfo.h"

namespace {

// Empty unless the label tells more than the number: page 5 labelled "5" gives an empty text, page
// 5 labelled "iii" gives "iii". A null label also ends up empty.
std::wstring LabelIfNotNumber(BaseEngine* engine, int pageNo) {
    if (!engine->HasPageLabels())
        return std::wstring();
    WCHAR* label = engine->PageLabel(pageNo);
    std::wstring text = label ? label : L"";
    free(label);
    return text == std::to_wstring(pageNo) ? std::wstring() : text;
}

}  // namespace

ViewerState QueryViewerState() {
    ViewerState state;
    WindowInfo* win = gWindow;
    // Without a document the caller gets the defaults of a fresh record.
    if (!win || !win->dm)
        return state;
    DisplayModel* dm = win->dm;
    state.hasDocument = true;
    state.pageCount = dm->PageCount();
    state.page = dm->CurrentPage();
    if (dm->ValidPageNo(state.page))
        state.pageLabel = LabelIfNotNumber(dm->Engine(), state.page);
    // The scale contains the screen's DPI ratio, which is divided out: 1.875 at a ratio of 1.25 is
    // 150 percent. Adding 0.5 rounds to the nearest whole number, and a ratio of zero gives 0
    // instead of a division by it.
    state.zoomPercent = dm->DpiRatio() > 0 ? static_cast<int>(dm->Scale() / dm->DpiRatio() * 100 + 0.5f) : 0;
    state.displayMode = dm->GetDisplayMode();
    state.hasToc = win->hasOutline;
    state.tocShown = win->hasOutline && win->tocVisible;
    state.presentation = win->presentation;
    return state;
}

void RunViewerCommand(int command) {
    if (gWindow)
        OnViewerCommand(gWindow, command);
}

void SetViewerDisplayMode(DisplayMode mode) {
    WindowInfo* win = gWindow;
    // A number outside the enumeration is refused like Automatic, and the layout stays as it was.
    if (!win || !win->dm || !IsKnownDisplayMode(static_cast<int>(mode)) || mode == DisplayMode::Automatic)
        return;
    win->dm->SetDisplayMode(mode);
    UpdateZoomButtons(win);
}

// What the host's menus and status bar read of the viewer, and the layouts
// its menus set. UI thread only; nothing here takes an engine lock.
#include <cstdlib>

#include "TvPdfViewer/frame/PdfViewer.h"
#include "TvPdfViewer/Viewer.h"
#include "TvPdfViewer/canvas/ViewerZoom.h"
#include "TvPdfViewer/frame/WindowInfo.h"

namespace {

// A label that only repeats the page number comes back empty: on page 7 the label "7" gives
// nothing, while "vii" is returned. A missing label gives the same empty result.
std::wstring LabelIfNotNumber(BaseEngine* engine, int pageNo) {
    if (!engine->HasPageLabels())
        return std::wstring();
    WCHAR* label = engine->PageLabel(pageNo);
    std::wstring text = label ? label : L"";
    free(label);
    return text == std::to_wstring(pageNo) ? std::wstring() : text;
}

}  // namespace

namespace viewer {

// Each early return leaves the remaining fields at State's defaults. The full screen flags are
// filled in before the document check, so they hold for an empty viewer too.
State QueryState() {
    State state;
    WindowInfo* win = gWindow;
    if (!win)
        return state;
    state.fullScreen = win->fullScreen;
    state.presentation = win->presentation;
    DisplayModel* dm = win->dm;
    if (!dm)
        return state;
    state.hasDocument = true;
    state.pageCount = dm->PageCount();
    state.page = dm->CurrentPage();
    if (dm->ValidPageNo(state.page))
        state.pageLabel = LabelIfNotNumber(dm->Engine(), state.page);
    // Takes the screen's resolution out of the scale and rounds: scale 1.875 at ratio 1.25 gives
    // 150. A ratio of zero reports 0 instead of dividing by it.
    state.zoomPercent = dm->DpiRatio() > 0 ? static_cast<int>(dm->Scale() / dm->DpiRatio() * 100 + 0.5f) : 0;
    state.displayMode = dm->GetDisplayMode();
    state.hasToc = win->hasOutline;
    state.tocShown = win->hasOutline && win->tocVisible;
    return state;
}

bool HasDocument() { return gWindow && gWindow->dm; }

// Any id without a case of its own is allowed once a document is open; the id itself is not
// checked.
bool CanDo(int id) {
    WindowInfo* win = gWindow;
    if (!win || !win->dm)
        return false;
    switch (id) {
        case CmdToggleToc:
            return win->hasOutline;
        case CmdSinglePage:
        case CmdFacing:
        case CmdBookView:
        case CmdToggleContinuous:
            // Presentation keeps its own layout.
            return !win->presentation;
        default:
            return true;
    }
}

void SetDisplayMode(DisplayMode mode) {
    WindowInfo* win = gWindow;
    // The number is checked because the host could cast any integer to the enum. Automatic is
    // accepted when a document is loaded, but not here.
    if (!win || !win->dm || !IsKnownDisplayMode(static_cast<int>(mode)) || mode == DisplayMode::Automatic)
        return;
    win->dm->SetDisplayMode(mode);
    UpdateZoomButtons(win);
}

}  // namespace viewer

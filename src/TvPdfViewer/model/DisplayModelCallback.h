// What the display model asks of the window that shows it.
#pragma once
#include "TvPdfViewer/engine/PasswordUI.h"
#include "base/BaseUtil.h"

class DisplayModel;

// The model never paints; it tells its owner what changed. Implemented by the
// viewer window (the password question comes from the PDF engine while the
// document loads). RepaintCanvas is also called from the render thread; all
// the others only from the UI thread.
class DisplayModelCallback : public PasswordUI {
public:
    // The view changed: repaint the canvas.
    virtual void RepaintCanvas() = 0;
    // The current page is (now) pageNo.
    virtual void CurrentPageChanged(int pageNo) = 0;
    // The document area may have changed: update the scroll bars.
    virtual void DocumentSizeChanged(SizeL documentSize) = 0;
    // A visible or neighbouring page should be rendered into the cache.
    virtual void PageNeedsRendering(int pageNo) = 0;
    // Dots per inch of the screen the canvas is on.
    virtual int ScreenDpi() = 0;
    // The model is being destroyed: stop and drop everything rendered for it.
    virtual void ReleaseModel(DisplayModel* model) = 0;
};

#include "TvPdfViewer/document/PageSizesWatch.h"

#include <new>

#include "TvPdfViewer/model/DisplayModel.h"
#include "TvPdfViewer/render/RenderCache.h"
#include "TvPdfViewer/document/UIWorkQueue.h"
#include "TvPdfViewer/frame/WindowInfo.h"

namespace {

class PageSizesFinalWorkItem : public UIThreadWorkItem {
public:
    explicit PageSizesFinalWorkItem(WindowInfo* win) : UIThreadWorkItem(win) {}

    void Execute() override {
        // Another document may be shown by now: its sizes are read again,
        // which changes nothing.
        DisplayModel* dm = win->dm;
        if (!dm || !dm->RefreshPageSizes())
            return;
        // Tiles rendered meanwhile were cut for the estimated sizes.
        if (RenderCache* cache = TheRenderCache())
            cache->Evict(dm);
        win->InvalidateCanvas(false);
    }
};

// The engine's measuring thread.
void OnPageSizesFinal(void* win) {
    if (auto* item = new (std::nothrow) PageSizesFinalWorkItem(static_cast<WindowInfo*>(win)))
        QueueWorkItem(item);
}

}  // namespace

void WatchPageSizes(WindowInfo* win) {
    if (win->dm && !win->dm->Engine()->PageSizesFinal())
        win->dm->Engine()->WhenPageSizesFinal(OnPageSizesFinal, win);
}

/*
 * Builds a new model over a fake engine for each layout under test and supplies the page lists to
 * show. Show has to run before VisiblePages, which asks the current model about each page.
 */
#include "ModelTestFixture.h"

void ModelTest::Show(std::vector<FakePage> pages, DisplayMode mode, SizeI window, float zoom, int rotation,
                     int layoutHint) {
    // The old model goes before Clear, so that repaints or page changes it might report while
    // being destroyed don't count for the new one.
    dm.reset();
    callback.Clear();
    engine = new FakeEngine(std::move(pages), 72.0f, layoutHint);
    dm = std::make_unique<DisplayModel>(&callback);
    dm->SetScrollbarSize(SizeI(SCROLLBAR_WIDTH, SCROLLBAR_WIDTH));
    ASSERT_TRUE(dm->Load(engine, 1));
    ASSERT_TRUE(dm->SetInitialView(mode, window));
    dm->Layout(zoom, rotation);
    dm->RestoreViewPosition(ViewPosition(1, -1, -1));
}

std::vector<int> ModelTest::VisiblePages() const {
    std::vector<int> visible;
    for (int n = 1; n <= dm->PageCount(); n++) {
        if (dm->PageVisible(n))
            visible.push_back(n);
    }
    return visible;
}

std::vector<FakePage> MixedPages() {
    FakePage offset = Page(200, 300);
    offset.box = RectD(50, 100, 200, 300);
    return {Page(200, 300), Page(300, 200), Page(200, 300, 90), Page(100, 160), offset};
}

std::vector<FakePage> UniformPages(int count, double width, double height) {
    return std::vector<FakePage>(count, Page(width, height));
}

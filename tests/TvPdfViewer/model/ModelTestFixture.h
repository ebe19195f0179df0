// A display model over a FakeEngine with a callback that records what the
// model reports, laid out the way the viewer shows a new document.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "FakeEngine.h"
#include "TvPdfViewer/model/DisplayModel.h"

// Readable geometry in failure messages.
inline void PrintTo(const RectI& r, std::ostream* os) {
    *os << "(" << r.x << ", " << r.y << ", " << r.dx << ", " << r.dy << ")";
}
inline void PrintTo(const SizeI& s, std::ostream* os) { *os << "(" << s.dx << " x " << s.dy << ")"; }
inline void PrintTo(const PointI& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
inline void PrintTo(const RectL& r, std::ostream* os) {
    *os << "(" << r.x << ", " << r.y << ", " << r.dx << ", " << r.dy << ")";
}
inline void PrintTo(const SizeL& s, std::ostream* os) { *os << "(" << s.dx << " x " << s.dy << ")"; }
inline void PrintTo(const PointL& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

class RecordingCallback : public DisplayModelCallback {
public:
    int dpi = 72;
    int repaints = 0;
    std::vector<int> currentPages;
    std::vector<int> renderRequests;
    std::vector<SizeL> documentSizes;
    DisplayModel* released = nullptr;

    WCHAR* AskPassword(const WCHAR*, const unsigned char*, unsigned char*, bool*) override { return nullptr; }
    void RepaintCanvas() override { repaints++; }
    void CurrentPageChanged(int pageNo) override { currentPages.push_back(pageNo); }
    void DocumentSizeChanged(SizeL size) override { documentSizes.push_back(size); }
    void PageNeedsRendering(int pageNo) override { renderRequests.push_back(pageNo); }
    int ScreenDpi() override { return dpi; }
    void ReleaseModel(DisplayModel* model) override { released = model; }

    void Clear() {
        repaints = 0;
        currentPages.clear();
        renderRequests.clear();
        documentSizes.clear();
    }
};

// Scroll bars of a round width make layouts easy to work out by hand.
constexpr int SCROLLBAR_WIDTH = 20;

class ModelTest : public ::testing::Test {
protected:
    // Loads the pages into a new model and shows it as the viewer does:
    // SetInitialView, Layout(zoom, rotation), RestoreViewPosition(page 1).
    void Show(std::vector<FakePage> pages, DisplayMode mode, SizeI window, float zoom, int rotation = 0,
              int layoutHint = 0);

    // The page's rectangle in document pixels.
    RectL Pos(int n) const { return dm->PageInfoFor(n)->pos; }
    // Pages with a visible ratio above 0, ascending.
    std::vector<int> VisiblePages() const;

    // Declared first: the model reports to it while it is destroyed.
    RecordingCallback callback;
    std::unique_ptr<DisplayModel> dm;
    // Owned by dm.
    FakeEngine* engine = nullptr;
};

// The document of the layout tests: pages of different sizes, one with its
// own rotation, one whose box does not start at the origin.
//   page 1: 200 x 300
//   page 2: 300 x 200
//   page 3: 200 x 300 with its own rotation of 90, shown 300 x 200
//   page 4: 100 x 160
//   page 5: 200 x 300, box starting at (50, 100)
std::vector<FakePage> MixedPages();

// `count` pages of one size.
std::vector<FakePage> UniformPages(int count, double width = 200, double height = 300);

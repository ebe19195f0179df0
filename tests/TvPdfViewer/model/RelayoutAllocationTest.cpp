// Re-laying out a long document allocates nothing: the page table made when
// the document is shown is all the memory the layout uses.
#include <atomic>
#include <new>

#include "ModelTestFixture.h"

namespace {

std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};

// Reports what a viewer would, without allocating itself.
class QuietCallback : public DisplayModelCallback {
public:
    WCHAR* AskPassword(const WCHAR*, const unsigned char*, unsigned char*, bool*) override { return nullptr; }
    void RepaintCanvas() override {}
    void CurrentPageChanged(int) override {}
    void DocumentSizeChanged(SizeL) override {}
    void PageNeedsRendering(int) override {}
    int ScreenDpi() override { return 96; }
    void ReleaseModel(DisplayModel*) override {}
};

}  // namespace

// Every allocation of the test executable passes here.
void* operator new(size_t size) {
    if (gCounting)
        gAllocations++;
    if (void* p = HeapAlloc(GetProcessHeap(), 0, size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    if (p)
        HeapFree(GetProcessHeap(), 0, p);
}
void operator delete(void* p, size_t) noexcept { operator delete(p); }

TEST(Relayout, AllocatesNothingForAnyNumberOfPages) {
    std::vector<FakePage> pages;
    for (int i = 0; i < 5000; i++)
        pages.push_back(i % 3 ? Page(612, 792) : Page(842, 595, 90));
    QuietCallback callback;
    DisplayModel dm(&callback);
    ASSERT_TRUE(dm.Load(new FakeEngine(pages), 1));
    ASSERT_TRUE(dm.SetInitialView(DisplayMode::ContinuousFacing, SizeI(1200, 800)));
    dm.Layout(ZoomFitWidth, 0);
    dm.RestoreViewPosition(ViewPosition(1, -1, -1));

    gCounting = true;
    const PointI fix(600, 400);
    dm.SetZoom(150, &fix);
    dm.SetZoom(ZoomFitPage);
    dm.SetWindowSize(SizeI(900, 700));
    dm.ShowPage(2500, 30);
    dm.MoveScrollY(5000, false);
    dm.PageForward();
    dm.PageBack(-1);
    dm.Rotate(90);
    dm.SetDisplayMode(DisplayMode::Continuous);
    dm.PushHistory(false);
    dm.StepHistory(-1);
    gCounting = false;
    EXPECT_EQ(0, gAllocations.load());
}

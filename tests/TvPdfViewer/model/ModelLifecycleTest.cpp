// Loading, ownership and destruction of a model.
#include "ModelTestFixture.h"

namespace {

// Tells when it is destroyed, and whether the model had been released by
// then.
class WatchedEngine : public FakeEngine {
public:
    WatchedEngine(std::vector<FakePage> pages, bool* destroyed, const RecordingCallback* callback)
        : FakeEngine(std::move(pages)), destroyed(destroyed), callback(callback) {}
    ~WatchedEngine() override {
        *destroyed = true;
        // This runs while the model deletes its engine, so the callback has to outlive the model.
        releasedFirst = callback->released != nullptr;
    }
    // Static, because the test reads it after the engine is gone; each engine destroyed overwrites
    // it.
    static inline bool releasedFirst = false;

private:
    bool* destroyed;
    const RecordingCallback* callback;
};

class ClosingCallback : public RecordingCallback {
public:
    bool closingWhenReleased = false;
    void ReleaseModel(DisplayModel* model) override {
        // Asked during the call, since the model can no longer be queried once the delete has
        // returned.
        closingWhenReleased = model->IsClosing();
        RecordingCallback::ReleaseModel(model);
    }
};

}  // namespace

TEST(DisplayModelLifecycle, LoadFailsWithoutADocument) {
    RecordingCallback callback;
    DisplayModel noEngine(&callback);
    EXPECT_FALSE(noEngine.Load(nullptr, 1));
    EXPECT_FALSE(noEngine.SetInitialView(DisplayMode::Automatic, SizeI(700, 500)));
    EXPECT_EQ(-1, noEngine.CurrentPage());
    EXPECT_FALSE(noEngine.PageForward());
    noEngine.Layout(100, 0);
    noEngine.ShowPage(1);
    EXPECT_EQ(0, callback.repaints) << "nothing to show, nothing happens";

    bool destroyed = false;
    {
        // The inner scope destroys the model, and the engine with it, before the flag is checked.
        DisplayModel empty(&callback);
        EXPECT_FALSE(empty.Load(new WatchedEngine({}, &destroyed, &callback), 1));
        EXPECT_EQ(0, empty.PageCount());
    }
    EXPECT_TRUE(destroyed) << "the model owns the engine even when loading failed";
}

TEST(DisplayModelLifecycle, DestructionReleasesTheModelBeforeTheEngineGoes) {
    ClosingCallback callback;
    bool destroyed = false;
    DisplayModel* dm = new DisplayModel(&callback);
    ASSERT_TRUE(dm->Load(new WatchedEngine({Page(200, 300)}, &destroyed, &callback), 2));
    EXPECT_EQ(2, dm->EngineType());
    EXPECT_FALSE(dm->IsClosing());
    // Kept as a plain address to compare with after the delete, when the model must not be
    // dereferenced.
    const void* model = dm;
    delete dm;
    EXPECT_EQ(model, callback.released);
    EXPECT_TRUE(callback.closingWhenReleased);
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(WatchedEngine::releasedFirst);
}

TEST_F(ModelTest, AFreshModelAndItsFirstView) {
    DisplayModel fresh(&callback);
    EXPECT_EQ(ZoomInvalid, fresh.ZoomVirtual());
    EXPECT_EQ(ZoomInvalid, fresh.Scale());
    EXPECT_EQ(-1, fresh.Rotation());
    EXPECT_EQ(1.0f, fresh.DpiRatio());
    EXPECT_EQ(-1, fresh.StartPage());

    Show(MixedPages(), DisplayMode::Continuous, SizeI(700, 500), 100);
    EXPECT_EQ(1, dm->StartPage());
    EXPECT_EQ(0, dm->Rotation());
    EXPECT_EQ(std::vector<int>({1}), callback.currentPages);
    // The width is 700 less 20 for the vertical scroll bar. The height is the pages as shown, 300
    // + 200 + 200 + 160 + 300 = 1160, plus four gaps of 4 and a margin of 2 at the top and bottom.
    EXPECT_EQ(SizeI(680, 1180), callback.documentSizes.back());
    EXPECT_GT(callback.repaints, 0);
    // Pages 1 to 3 start at y 2, 306 and 510, so a view 500 high shows two of them and page 3 is
    // the next.
    EXPECT_EQ(std::vector<int>({1, 2, 3}), callback.renderRequests) << "visible pages, then the next one";
    dm->MarkClosing();
    EXPECT_TRUE(dm->IsClosing());
}

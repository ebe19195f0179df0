// Animated GIFs in the image view: the frames play with their own delays
// while the view is shown, and the frames held stay within their bounds.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "ImageFixtures.h"
#include "SmallImageView.h"
#include "ViewHost.h"
#include "support/TestSupport.h"
#include "views/ImageDecoding.h"
#include "views/ImageFrames.h"
#include "views/ImageView.h"
#include "winkit/Image.h"

namespace {

const std::vector<COLORREF> PALETTE = {RGB(220, 30, 30), RGB(30, 200, 40), RGB(30, 40, 210)};

TEST(ImageFrames, DelaysComeFromTheFileAndTheFastestAreSlowed) {
    // Hundredths of a second as the file gives them; 0 and 1 mean "as fast as
    // you like" in many files and are shown for 100 ms.
    const struct {
        long hundredths;
        UINT ms;
    } cases[] = {{0, 100}, {1, 100}, {2, 20}, {7, 70}, {150, 1500}, {70000, 655350}};
    for (const auto& c : cases)
        EXPECT_EQ(views::FrameDelayMs(c.hundredths), c.ms) << c.hundredths;

    std::string gif = viewtest::AnimatedGif(40, 30, PALETTE, {{0, 5}, {1, 0}, {2, 30}});
    winkit::Image image;
    views::ImageFrames frames;
    ASSERT_TRUE(views::DecodeImage(gif.data(), gif.size(), image, &frames));
    ASSERT_EQ(frames.Count(), 3u);
    EXPECT_EQ(frames.DelayMs(0), 50u);
    EXPECT_EQ(frames.DelayMs(1), 100u);
    EXPECT_EQ(frames.DelayMs(2), 300u);
    // Each frame as GDI+ composed it, the first also in the picture.
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(frames.Show(i, image));
        EXPECT_EQ(image.PixelAt(20, 15), PALETTE[i]) << "frame " << i;
    }
    // Without a place for frames, or for a still GIF, there are none.
    EXPECT_TRUE(views::DecodeImage(gif.data(), gif.size(), image));
    std::string still = viewtest::AnimatedGif(40, 30, PALETTE, {{1, 5}});
    ASSERT_TRUE(views::DecodeImage(still.data(), still.size(), image, &frames));
    EXPECT_EQ(frames.Count(), 0u);
}

// The system's GIF decoder reads every frame of a file when it opens it: a
// long animation is read and held only up to its first 1000 frames, or as
// many as 8192 x 8192 pixels hold in all.
TEST(ImageFrames, LongAnimationsAreHeldWithinTheirBounds) {
    struct Case {
        const char* what;
        int width, height, frames;
        size_t held;
    };
    const Case cases[] = {
        {"10,000 frames of 200 x 200", 200, 200, 10000, 1000},
        // 67,108,864 / 120,000 = 559 frames
        {"600 frames of 400 x 300", 400, 300, 600, 559},
    };
    for (const Case& c : cases) {
        std::vector<viewtest::GifFrame> list(static_cast<size_t>(c.frames));
        for (size_t i = 0; i < list.size(); ++i)
            list[i].colour = static_cast<int>(i % 3);
        std::string gif = viewtest::AnimatedGif(c.width, c.height, PALETTE, list);
        unsigned long long peakBefore = testsupport::PeakMemoryBytes();
        winkit::Image image;
        views::ImageFrames frames;
        ASSERT_TRUE(views::DecodeImage(gif.data(), gif.size(), image, &frames)) << c.what;
        EXPECT_EQ(frames.Count(), c.held) << c.what;
        // The frames held (at most 256 MiB) and what the decoder read for them.
        EXPECT_LT(testsupport::PeakMemoryBytes() - peakBefore, 448ull << 20) << c.what;
        ASSERT_TRUE(frames.Show(c.held - 1, image));
        EXPECT_EQ(image.PixelAt(1, 1), PALETTE[(c.held - 1) % 3]) << c.what;
    }
}

class ImageAnimationTest : public viewtest::SmallImageView {
protected:
    // The colour the view shows at its centre.
    COLORREF Centre() const {
        viewtest::ClientPixels pixels(view_->Hwnd());
        return pixels.At(pixels.Width() / 2, pixels.Height() / 2);
    }
    // Waits for the view to show frame `index` and checks its colour.
    void ExpectFrame(size_t index) const {
        ASSERT_TRUE(testsupport::PumpUntil([&] { return view_->FrameIndex() == index; }))
            << "frame " << index;
        EXPECT_EQ(Centre(), PALETTE[index]) << "frame " << index;
    }
};

TEST_F(ImageAnimationTest, FramesPlayInTurnAndLoop) {
    std::string gif = viewtest::AnimatedGif(40, 30, PALETTE, {{0, 3}, {1, 3}, {2, 3}});
    ASSERT_TRUE(view_->LoadImageBytes(gif.data(), gif.size()));
    ASSERT_EQ(view_->FrameCount(), 3u);
    EXPECT_TRUE(view_->IsAnimating());
    EXPECT_EQ(Centre(), PALETTE[0]);
    ExpectFrame(1);
    ExpectFrame(2);
    ExpectFrame(0);

    // A still picture afterwards stops the animation.
    std::string still = viewtest::EncodeQuadrants(L"image/png", 40, 30);
    ASSERT_TRUE(view_->LoadImageBytes(still.data(), still.size()));
    EXPECT_FALSE(view_->IsAnimating());
    EXPECT_EQ(view_->FrameCount(), 0u);
}

TEST_F(ImageAnimationTest, AHiddenViewStopsAndPlaysOnWhenShownAgain) {
    std::string gif = viewtest::AnimatedGif(40, 30, PALETTE, {{0, 3}, {1, 3}, {2, 3}});
    ASSERT_TRUE(view_->LoadImageBytes(gif.data(), gif.size()));
    ExpectFrame(1);
    // Hidden by itself (as the print preview hides it): the timer stops at once.
    ShowWindow(view_->Hwnd(), SW_HIDE);
    EXPECT_FALSE(view_->IsAnimating());
    ShowWindow(view_->Hwnd(), SW_SHOW);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return view_->IsAnimating(); }));
    ExpectFrame(2);
    // Hidden with its parent: the next tick stops the timer.
    ShowWindow(host_->Hwnd(), SW_HIDE);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !view_->IsAnimating(); }));
    ShowWindow(host_->Hwnd(), SW_SHOW);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return view_->IsAnimating(); }));
    size_t shown = view_->FrameIndex();
    ExpectFrame((shown + 1) % 3);
}

}  // namespace

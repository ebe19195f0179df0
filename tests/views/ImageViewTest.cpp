// The image view in a test window: fit mode, zoom by command and wheel around
// the centre, panning with the mouse and its cursors, and what it paints.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ImageFixtures.h"
#include "ViewHost.h"
#include "support/TestSupport.h"
#include "views/ImageView.h"
#include "views/ViewResourceIds.h"
#include "winkit/AppModule.h"
#include "winkit/PrivateHeap.h"

namespace {

using viewtest::ClientPixels;
using viewtest::SameColour;

constexpr COLORREF BACKGROUND_COLOUR = RGB(46, 48, 48);

// Packs two 16-bit halves, as mouse messages carry them. A negative coordinate keeps its low 16
// bits: -5000 becomes 0xEC78, which read as a signed 16-bit number is -5000 again.
LPARAM Point(int x, int y) {
    return MAKELPARAM(x, y);
}

// Gives each test a new view in a host window of its own. The tests' coordinates are written for a
// client area of 400 x 300, whose centre is (200, 150).
class ImageViewTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(winkit::CreatePrivateHeap());
        host_ = std::make_unique<viewtest::HostWindow>(404, 304);
        view_ = new CImageView();
        ASSERT_NE(view_, nullptr);
        ASSERT_NE(view_->Create(host_->Hwnd()), nullptr);
        host_->ResizeClient(404, 304);  // the view's client: 400 x 300 inside its sunken edge
        // A different client size would upset the offsets in nearly all tests, so it is caught
        // here, before a test body runs.
        RECT client;
        GetClientRect(View(), &client);
        ASSERT_EQ(client.right, 400);
        ASSERT_EQ(client.bottom, 300);
    }
    // Also runs when SetUp stopped early; `view_` is then possibly still null, which delete
    // accepts. The view goes before the host window that is its parent.
    void TearDown() override {
        delete view_;
        host_.reset();
    }

    HWND View() const { return view_->Hwnd(); }

    // PNG is lossless, so flat areas can be compared exactly at 100 %. The repaint belongs to
    // loading: the zoom stays 0 until the first paint has fitted the picture. A failing assertion
    // leaves only this helper, not the test that called it.
    void Load(int width, int height) {
        std::string png = viewtest::EncodeQuadrants(L"image/png", width, height);
        ASSERT_TRUE(view_->LoadImageBytes(png.data(), png.size()));
        Repaint();
    }
    // RDW_UPDATENOW has the paint done before the call returns, so no message loop is needed and
    // the state can be read straight after.
    void Repaint() const {
        RedrawWindow(View(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    // The turn goes in the high word; the low word, 0, says that no key or button is held. Sent
    // directly to the view, the message does not depend on the focus.
    void Wheel(int delta) const {
        SendMessageW(View(), WM_MOUSEWHEEL, MAKEWPARAM(0, delta), Point(500, 400));
    }
    // The image pixel (x) under the client centre.
    double CentreImageX() const {
        int scaled = views::ScaledLength(view_->Picture().Width(), view_->Zoom());
        // The offset is where the picture's left edge lies in the client, so 200 minus it is the
        // distance into the scaled picture. At 100 % and 1000 pixels wide, an offset of -300 gives
        // image point 500.
        return (200 - view_->OffsetX()) * static_cast<double>(view_->Picture().Width()) / scaled;
    }
    double CentreImageY() const {
        int scaled = views::ScaledLength(view_->Picture().Height(), view_->Zoom());
        // The same sum with 150, half the client height.
        return (150 - view_->OffsetY()) * static_cast<double>(view_->Picture().Height()) / scaled;
    }
    // LoadCursorW hands out a shared handle for a resource, so loading it again gives one that can
    // be compared with GetCursor().
    HCURSOR ResourceCursor(int id) const {
        return LoadCursorW(winkit::Module().Instance(), MAKEINTRESOURCEW(id));
    }

    std::unique_ptr<viewtest::HostWindow> host_;
    // Owned by the fixture: created in SetUp, deleted in TearDown.
    CImageView* view_ = nullptr;
};

TEST_F(ImageViewTest, SmallImageIsShownAtActualSizeCentredOnTheBackground) {
    Load(120, 80);
    EXPECT_TRUE(view_->IsFitMode());
    EXPECT_EQ(view_->Zoom(), 100);
    // (400 - 120) / 2 = 140, and below (300 - 80) / 2 = 110. The picture is not enlarged to fill
    // the view.
    EXPECT_EQ(view_->OffsetX(), 140);
    EXPECT_EQ(view_->OffsetY(), 110);
    EXPECT_FALSE(view_->IsPannable());

    ClientPixels pixels(View());
    EXPECT_EQ(pixels.At(0, 0), BACKGROUND_COLOUR);
    // The picture covers columns 140 to 259, so 139 and 260 are the nearest ones outside it.
    EXPECT_EQ(pixels.At(139, 150), BACKGROUND_COLOUR);
    EXPECT_EQ(pixels.At(260, 150), BACKGROUND_COLOUR);
    EXPECT_EQ(pixels.At(140 + 10, 110 + 10), viewtest::TOP_LEFT);
    EXPECT_EQ(pixels.At(140 + 110, 110 + 70), viewtest::BOTTOM_RIGHT);
}

TEST_F(ImageViewTest, LargeImageIsFittedToTheTighterDimensionAndCentredInTheOther) {
    Load(1600, 400);
    EXPECT_TRUE(view_->IsFitMode());
    EXPECT_EQ(view_->Zoom(), 25);  // 400 / 1600
    EXPECT_EQ(view_->OffsetX(), 0);
    // The height alone would allow 300 / 400 = 75 %, so the width decides. At 25 % the picture is
    // 100 high, which leaves (300 - 100) / 2 = 100 above it.
    EXPECT_EQ(view_->OffsetY(), 100);
    EXPECT_FALSE(view_->IsPannable());

    ClientPixels pixels(View());
    EXPECT_EQ(pixels.At(200, 50), BACKGROUND_COLOUR);
    // Scaling down may shift the colours slightly, hence the tolerance of 2.
    EXPECT_TRUE(SameColour(pixels.At(50, 120), viewtest::TOP_LEFT, 2));
    EXPECT_TRUE(SameColour(pixels.At(350, 180), viewtest::BOTTOM_RIGHT, 2));

    // A resize in fit mode refits.
    host_->ResizeClient(804, 304);
    Repaint();
    // The client is now 800 wide: 800 / 1600 = 50 %, still below the 75 % that the height allows.
    EXPECT_EQ(view_->Zoom(), 50);
}

TEST_F(ImageViewTest, WheelAndZoomCommandsStepAndStayWithinTheLimits) {
    Load(120, 80);
    Wheel(WHEEL_DELTA);
    EXPECT_FALSE(view_->IsFitMode());
    EXPECT_EQ(view_->Zoom(), 120);
    Wheel(WHEEL_DELTA * 4);  // one step per message, whatever the turn
    EXPECT_EQ(view_->Zoom(), 144);
    view_->ZoomIn();
    // A step is a factor of 1.2 with the fraction dropped: 144 x 1.2 = 172.8 gives 172.
    EXPECT_EQ(view_->Zoom(), 172);
    view_->SetImageZoom(120);
    Wheel(-WHEEL_DELTA);
    EXPECT_EQ(view_->Zoom(), 100);
    // 100 % with an image that fits: back in fit mode, so a resize refits.
    EXPECT_TRUE(view_->IsFitMode());

    // Requests beyond the range end at its limits, 1000 and 10, and a further step at a limit
    // changes nothing.
    view_->SetImageZoom(5000);
    EXPECT_EQ(view_->Zoom(), 1000);
    Wheel(WHEEL_DELTA);
    EXPECT_EQ(view_->Zoom(), 1000);
    view_->SetImageZoom(1);
    EXPECT_EQ(view_->Zoom(), 10);
    view_->ZoomOut();
    EXPECT_EQ(view_->Zoom(), 10);
    // At 10 % the picture fits as well, but that alone does not bring fit mode back, unlike the
    // return to 100 % above.
    EXPECT_FALSE(view_->IsFitMode());

    view_->SetFitMode(true);
    Repaint();
    EXPECT_TRUE(view_->IsFitMode());
    EXPECT_EQ(view_->Zoom(), 100);
}

TEST_F(ImageViewTest, ZoomingKeepsTheImagePointUnderTheCentre) {
    Load(1000, 1000);
    // The height is the tighter side: 300 / 1000.
    EXPECT_EQ(view_->Zoom(), 30);
    view_->SetImageZoom(100);
    EXPECT_TRUE(view_->IsPannable());
    // Offsets are whole screen pixels, so the point under the centre may be off by a little.
    EXPECT_NEAR(CentreImageX(), 500, 2);
    EXPECT_NEAR(CentreImageY(), 500, 2);

    // Pan away from the middle, then zoom in and out around the new point.
    view_->SetImageZoom(100);
    SendMessageW(View(), WM_LBUTTONDOWN, MK_LBUTTON, Point(200, 150));
    // Dragging 200 right and 150 down at 100 % brings the point (500 - 200, 500 - 150) = (300,
    // 350) under the centre.
    SendMessageW(View(), WM_MOUSEMOVE, MK_LBUTTON, Point(400, 300));
    SendMessageW(View(), WM_LBUTTONUP, 0, Point(400, 300));
    Repaint();
    double x = CentreImageX(), y = CentreImageY();
    EXPECT_NEAR(x, 300, 2);
    EXPECT_NEAR(y, 350, 2);
    // Each step is compared with the point from before the loop, so small errors that add up from
    // step to step would show.
    for (int step = 0; step < 4; ++step) {
        view_->ZoomIn();
        EXPECT_NEAR(CentreImageX(), x, 2);
        EXPECT_NEAR(CentreImageY(), y, 2);
    }
    view_->ZoomOut();
    EXPECT_NEAR(CentreImageX(), x, 2);
    EXPECT_NEAR(CentreImageY(), y, 2);

    // What the centre shows is the image there: (300, 350) lies in the top-left quadrant.
    ClientPixels pixels(View());
    EXPECT_EQ(pixels.At(200, 150), viewtest::TOP_LEFT);
}

TEST_F(ImageViewTest, HugeZoomShowsTheImagePixelsAtTheirPlace) {
    // At 1000 % the scaled picture is far larger than what is kept between
    // paints: only its visible part is stretched, and it must land in place.
    Load(1000, 1000);
    view_->SetImageZoom(1000);
    ASSERT_EQ(view_->Zoom(), 1000);
    // The centre stays on image point (500, 500), where the quadrants meet.
    EXPECT_EQ(view_->OffsetX(), 200 - 5000);
    EXPECT_EQ(view_->OffsetY(), 150 - 5000);
    // Stretching blends the pixels' edges over a few screen pixels.
    ClientPixels pixels(View());
    // 20 screen pixels from the meeting point are two image pixels at this zoom, clear of the
    // blended edge.
    EXPECT_EQ(pixels.At(180, 130), viewtest::TOP_LEFT);
    EXPECT_EQ(pixels.At(220, 130), viewtest::TOP_RIGHT);
    EXPECT_EQ(pixels.At(180, 170), viewtest::BOTTOM_LEFT);
    EXPECT_EQ(pixels.At(220, 170), viewtest::BOTTOM_RIGHT);
    EXPECT_EQ(pixels.At(0, 0), viewtest::TOP_LEFT);
    EXPECT_EQ(pixels.At(399, 299), viewtest::BOTTOM_RIGHT);
}

TEST_F(ImageViewTest, PanningDragsTheImageWithinItsBoundsWithTheHandCursors) {
    Load(1000, 800);
    view_->SetImageZoom(100);
    ASSERT_TRUE(view_->IsPannable());
    // The moves below are checked against these offsets, not against fixed numbers.
    int x0 = view_->OffsetX(), y0 = view_->OffsetY();

    SendMessageW(View(), WM_MOUSEMOVE, 0, Point(200, 150));
    EXPECT_EQ(GetCursor(), ResourceCursor(IDC_HAND_OPEN));
    EXPECT_EQ(GetFocus(), View());  // so that the wheel reaches it

    SendMessageW(View(), WM_LBUTTONDOWN, MK_LBUTTON, Point(200, 150));
    EXPECT_TRUE(view_->IsDragging());
    EXPECT_EQ(GetCapture(), View());
    EXPECT_EQ(GetCursor(), ResourceCursor(IDC_HAND_CLOSED));
    // 30 right and 20 up from where the button went down; the offsets must change by just that.
    SendMessageW(View(), WM_MOUSEMOVE, MK_LBUTTON, Point(230, 130));
    Repaint();
    EXPECT_EQ(view_->OffsetX(), x0 + 30);
    EXPECT_EQ(view_->OffsetY(), y0 - 20);

    // Far beyond the edges: clamped so that no background shows.
    SendMessageW(View(), WM_MOUSEMOVE, MK_LBUTTON, Point(5000, 5000));
    Repaint();
    EXPECT_EQ(view_->OffsetX(), 0);
    EXPECT_EQ(view_->OffsetY(), 0);
    SendMessageW(View(), WM_MOUSEMOVE, MK_LBUTTON, Point(-5000, -5000));
    Repaint();
    // At 100 % the offsets range from client size minus picture size up to 0: -600 to 0 across and
    // -500 to 0 down.
    EXPECT_EQ(view_->OffsetX(), 400 - 1000);
    EXPECT_EQ(view_->OffsetY(), 300 - 800);
    ClientPixels pixels(View());
    EXPECT_EQ(pixels.At(399, 299), viewtest::BOTTOM_RIGHT);

    SendMessageW(View(), WM_LBUTTONUP, 0, Point(0, 0));
    EXPECT_FALSE(view_->IsDragging());
    EXPECT_NE(GetCapture(), View());
    EXPECT_EQ(GetCursor(), ResourceCursor(IDC_HAND_OPEN));
    // Without the button, moving does not pan.
    SendMessageW(View(), WM_MOUSEMOVE, 0, Point(100, 100));
    Repaint();
    EXPECT_EQ(view_->OffsetX(), 400 - 1000);
}

TEST_F(ImageViewTest, ImageThatFitsIsNotPannedAndShowsTheArrow) {
    Load(120, 80);
    SendMessageW(View(), WM_MOUSEMOVE, 0, Point(200, 150));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
    SendMessageW(View(), WM_LBUTTONDOWN, MK_LBUTTON, Point(200, 150));
    // With nothing to pan, pressing the button must neither begin a drag nor take the capture.
    EXPECT_FALSE(view_->IsDragging());
    EXPECT_NE(GetCapture(), View());
    SendMessageW(View(), WM_LBUTTONUP, 0, Point(200, 150));
}

TEST_F(ImageViewTest, LosingTheCaptureEndsThePan) {
    Load(1000, 800);
    view_->SetImageZoom(100);
    SendMessageW(View(), WM_LBUTTONDOWN, MK_LBUTTON, Point(200, 150));
    ASSERT_TRUE(view_->IsDragging());
    // Windows tells the view of the loss while this call runs, so the drag state can be checked on
    // the next line.
    ReleaseCapture();
    EXPECT_FALSE(view_->IsDragging());
    int x = view_->OffsetX();
    SendMessageW(View(), WM_MOUSEMOVE, 0, Point(100, 100));
    EXPECT_EQ(view_->OffsetX(), x);
}

TEST_F(ImageViewTest, UndecodableBytesFailAndThePaintShowsOnlyTheBackground) {
    // Starts with a genuine GIF signature, so looking at the signature alone would not be enough
    // to turn it down.
    const char junk[] = "GIF89a but not really";
    EXPECT_FALSE(view_->LoadImageBytes(junk, sizeof(junk)));
    Repaint();
    ClientPixels pixels(View());
    EXPECT_EQ(pixels.At(200, 150), BACKGROUND_COLOUR);
}

TEST_F(ImageViewTest, ZoomBeforeAnyPaintIsSafe) {
    std::string png = viewtest::EncodeQuadrants(L"image/png", 900, 700);
    ASSERT_TRUE(view_->LoadImageBytes(png.data(), png.size()));
    // No Repaint before this on purpose: the zoom is 0 until a paint, and SetImageZoom has to cope
    // with that starting value.
    EXPECT_EQ(view_->Zoom(), 0);
    view_->SetImageZoom(200);
    EXPECT_EQ(view_->Zoom(), 200);
    EXPECT_TRUE(view_->IsPannable());
}

TEST(ImageViewCursors, HandCursorsHaveTheirHotSpotAtTheTopLeftCorner) {
    for (int id : {IDC_HAND_OPEN, IDC_HAND_CLOSED}) {
        SCOPED_TRACE(id);
        HCURSOR cursor = LoadCursorW(winkit::Module().Instance(), MAKEINTRESOURCEW(id));
        ASSERT_NE(cursor, nullptr);
        ICONINFO info = {};
        ASSERT_TRUE(GetIconInfo(cursor, &info));
        EXPECT_FALSE(info.fIcon);
        EXPECT_EQ(info.xHotspot, 0u);
        EXPECT_EQ(info.yHotspot, 0u);
        // GetIconInfo makes new bitmaps that the caller has to delete; the shared cursor itself is
        // left alone.
        if (info.hbmMask)
            DeleteObject(info.hbmMask);
        if (info.hbmColor)
            DeleteObject(info.hbmColor);
    }
}

}  // namespace

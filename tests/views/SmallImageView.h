// Tests of an image view of 200 x 150 client pixels in a test window.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "ViewHost.h"
#include "views/ImageView.h"
#include "winkit/PrivateHeap.h"

namespace viewtest {

class SmallImageView : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(winkit::CreatePrivateHeap());
        host_ = std::make_unique<HostWindow>(204, 154);
        view_ = new CImageView();
        ASSERT_NE(view_, nullptr);
        ASSERT_NE(view_->Create(host_->Hwnd()), nullptr);
    }
    void TearDown() override {
        delete view_;
        host_.reset();
    }

    std::unique_ptr<HostWindow> host_;
    CImageView* view_ = nullptr;
};

}  // namespace viewtest

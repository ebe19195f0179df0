// Not run by default: shows a view with a file for a while, for a look at the
// screen (--gtest_also_run_disabled_tests --show-file=PATH [--show-seconds=N]
// [--show-zoom=PERCENT] [--show-wrap=1]).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "ViewHost.h"
#include "winkit/PrivateHeap.h"
#include "support/TestSupport.h"
#include "views/ImageView.h"
#include "views/TextView.h"

namespace {

std::string ReadShownFile() {
    std::wstring path = testsupport::CommandLineOption(L"show-file");
    std::ifstream file(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

DWORD ShowMilliseconds() {
    std::wstring seconds = testsupport::CommandLineOption(L"show-seconds");
    return seconds.empty() ? 5000 : static_cast<DWORD>(_wtoi(seconds.c_str())) * 1000;
}

// The view, created in a host window of 900 x 600, is given the file's bytes
// by `load` and shown for the requested time.
template <typename View, typename Load>
void Show(Load load) {
    std::string bytes = ReadShownFile();
    ASSERT_FALSE(bytes.empty());
    ASSERT_TRUE(winkit::CreatePrivateHeap());
    viewtest::HostWindow host(900, 600);
    std::unique_ptr<View> view(new View());
    ASSERT_NE(view->Create(host.Hwnd()), nullptr);
    host.ResizeClient(900, 600);
    load(*view, bytes);
    SetFocus(view->Hwnd());
    // Shown until the person looking closes the window, or the time is up.
    HWND shown = host.Hwnd();
    testsupport::PumpUntil([shown] { return !IsWindow(shown); }, ShowMilliseconds());
}

TEST(ViewsShowcase, DISABLED_TextFile) {
    Show<CTextView>([](CTextView& view, const std::string& bytes) {
        view.SetDocumentText(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
        if (testsupport::CommandLineOption(L"show-wrap") == L"1")
            view.ToggleWordWrap();
    });
}

TEST(ViewsShowcase, DISABLED_ImageFile) {
    Show<CImageView>([](CImageView& view, const std::string& bytes) {
        ASSERT_TRUE(view.LoadImageBytes(bytes.data(), bytes.size()));
        std::wstring zoom = testsupport::CommandLineOption(L"show-zoom");
        if (!zoom.empty()) {
            // After the first paint, which fits the picture to the window.
            testsupport::PumpUntil([&view] { return !GetUpdateRect(view.Hwnd(), nullptr, FALSE); });
            view.SetImageZoom(_wtoi(zoom.c_str()));
        }
    });
}

}  // namespace

// Not run by default: opens a file in the frame, shows its print preview and
// saves the screen under the frame as a BMP, for a look at the preview
// (--gtest_also_run_disabled_tests --show-file=PATH --shot-file=OUT.bmp
// [--show-page=N] [--show-command=ID], ID a command sent once the page is shown,
// [--show-landscape=1], the page setup answered with landscape paper first).
#include <gtest/gtest.h>

#include <fstream>

#include <windows.h>
#include <dlgs.h>

#include "app/FrameFixture.h"
#include "app/ResourceIds.h"
#include "print/PrintDialogDriver.h"
#include "support/DialogWatcher.h"
#include "support/TestSupport.h"

namespace {

// Grabs the area into a 24-bit DIB and writes file header, info header and pixels unconverted, in
// the order a BMP needs. A file that could not be opened also ends in false, since the stream
// stays in its failed state through the writes.
bool SaveScreenArea(const RECT& area, const std::wstring& path) {
    int width = area.right - area.left, height = area.bottom - area.top;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;  // bottom-up, as a BMP file stores it
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
    // GDI may batch drawing calls; the flush completes the copy before the pixels are read
    // directly through `bits`.
    GdiFlush();
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    // BMP rows are padded to a multiple of 4 bytes: a width of 101 needs 303 bytes and takes 304.
    DWORD imageSize = static_cast<DWORD>(((width * 3 + 3) & ~3) * height);
    BITMAPFILEHEADER header = {};
    header.bfType = 0x4D42;
    header.bfOffBits = sizeof(header) + sizeof(info.bmiHeader);
    header.bfSize = header.bfOffBits + imageSize;
    std::ofstream file(path.c_str(), std::ios::binary);
    file.write(reinterpret_cast<const char*>(&header), sizeof(header));
    file.write(reinterpret_cast<const char*>(&info.bmiHeader), sizeof(info.bmiHeader));
    file.write(static_cast<const char*>(bits), imageSize);
    // The DIB section owns the memory behind `bits`, so it is deleted only once the pixels are
    // written.
    DeleteObject(bitmap);
    return file.good();
}

TEST_F(FrameTest, DISABLED_PreviewShot) {
    std::wstring document = testsupport::CommandLineOption(L"show-file");
    std::wstring shot = testsupport::CommandLineOption(L"shot-file");
    ASSERT_FALSE(document.empty());
    ASSERT_FALSE(shot.empty());
    frame_->SetDocPath(document);
    frame_->OpenDocument();
    ASSERT_NE(frame_->DocKind(), -1);
    Command(ID_FILE_PRINT_PREVIEW);
    ASSERT_TRUE(frame_->IsPreviewMode());
    if (!testsupport::CommandLineOption(L"show-landscape").empty()) {
        printtest::PageSetupAnswer answer{L"25", L"25", L"25", L"25"};
        answer.landscape = true;
        testsupport::DialogWatcher watcher([&](HWND dialog) {
            if (GetDlgItem(dialog, edt4))
                printtest::AnswerPageSetupDialog(dialog, answer);
        });
        Command(ID_PV_PRINT_SETUP);
    }
    int page = _wtoi(testsupport::CommandLineOption(L"show-page").c_str());
    for (int i = 1; i < page; ++i)
        Command(ID_NEXT_PAGE);
    if (UINT command = static_cast<UINT>(_wtoi(testsupport::CommandLineOption(L"show-command").c_str())))
        Command(command);
    ASSERT_TRUE(testsupport::PumpPostedMessages(2));
    frame_->OnIdle();
    ASSERT_TRUE(testsupport::PumpUntil([this] { return testsupport::NothingLeftToPaint(Frame()); }));
    ASSERT_TRUE(SaveScreenArea(WindowRectOf(Frame()), shot));
}

}  // namespace

// A top-level test window that embeds the viewer the way the reader's main
// frame does, reading back what the canvas shows, and the PDF files the
// viewer tests open.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "PixelBuffer.h"
#include "support/MessagePump.h"
#include "TvPdfViewer/PdfXpsFrame.h"

// The viewer tests wait by the one pump of the test support.
using testsupport::PumpUntil;

class ViewerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    bool Load(const std::string& bytes) { return LoadViewerDocument(bytes.data(), bytes.size()); }
    // Pumps until every visible page is shown from current bitmaps and the
    // canvas has painted them.
    bool WaitUntilRendered();
    // With --shots=DIR the canvas is saved there as NAME.bmp; --hold=MS
    // shows the window that long first.
    void SaveShot(const wchar_t* name);

    HWND host = nullptr;
    ViewerWindows* windows = nullptr;
};

// Whether painting the canvas now would show every visible page from bitmaps
// of the current zoom.
bool VisiblePagesRendered();

// Hides the viewer's toolbar as the reader's main frame does, for one test.
class HiddenToolbar {
public:
    HiddenToolbar();
    ~HiddenToolbar();
    HiddenToolbar(const HiddenToolbar&) = delete;
    HiddenToolbar& operator=(const HiddenToolbar&) = delete;
};

// A PDF of `count` pages of 300 x 400 points, each with a black bar from
// (100, 250) to (200, 300) in page units.
std::string BarPagesPdf(int count);
// A PDF whose pages take long to render: thousands of small filled squares.
std::string SlowPagesPdf(int count);

// Text pagination on the printer: page starts for a known paper size, font and margins.
#include <gtest/gtest.h>

#include <richedit.h>

#include <memory>

#include "app/PrivateHeap.h"
#include "print/PrintFixture.h"
#include "support/TestSupport.h"
#include "views/TextView.h"
#include "winkit/Printer.h"

namespace {

class PaginationTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app::CreatePrivateHeap());
        host_ = CreateWindowExW(0, L"STATIC", nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr,
                                nullptr, nullptr, nullptr);
        view_.reset(new CTextView());
        ASSERT_NE(view_->Create(host_, RECT{0, 0, 600, 400}), nullptr);
        std::wstring printer = winkit::DefaultPrinterName();
        ASSERT_FALSE(printer.empty()) << "no default printer (is CUPS with the PDF queue running?)";
        ASSERT_TRUE(printer_.Open(printer));
        ASSERT_TRUE(printer_.CopyDefaultDevMode(devMode_));
    }
    void TearDown() override {
        view_.reset();
        DestroyWindow(host_);
    }

    void SetLines(const std::vector<std::wstring>& lines) {
        std::wstring text;
        for (const std::wstring& line : lines)
            text += line + L"\r\n";
        view_->SetUtf16Text(reinterpret_cast<const BYTE*>(text.c_str()), text.size() * sizeof(wchar_t));
    }

    // A printer context on paper of that size, portrait.
    HDC PrinterOn(short paper) {
        DEVMODEW* mode = devMode_.Get();
        mode->dmFields |= DM_PAPERSIZE | DM_ORIENTATION;
        mode->dmPaperSize = paper;
        mode->dmOrientation = DMORIENT_PORTRAIT;
        return printer_.CreatePrinterDC(mode);
    }

    HWND host_ = nullptr;
    std::unique_ptr<CTextView> view_;
    winkit::Printer printer_;
    winkit::DevModeBlock devMode_;
};

TEST_F(PaginationTest, Explore) {
    SetLines(NumberedChineseLines(200));
    LOGFONTW font = {};
    font.lfHeight = -32;
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpyW(font.lfFaceName, L"SimSun");
    ASSERT_TRUE(view_->ApplyFont(font));
    for (short paper : {DMPAPER_A4, DMPAPER_LETTER}) {
        HDC dc = PrinterOn(paper);
        ASSERT_TRUE(dc);
        printf("paper %d: phys %d x %d off %d,%d dpi %d,%d horz %d vert %d\n", paper,
               GetDeviceCaps(dc, PHYSICALWIDTH), GetDeviceCaps(dc, PHYSICALHEIGHT),
               GetDeviceCaps(dc, PHYSICALOFFSETX), GetDeviceCaps(dc, PHYSICALOFFSETY),
               GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY), GetDeviceCaps(dc, HORZRES),
               GetDeviceCaps(dc, VERTRES));
        for (RECT margins : {RECT{1000, 1000, 1000, 1000}, RECT{500, 2000, 500, 1500}}) {
            view_->Margins() = margins;
            ASSERT_TRUE(view_->Paginate(dc));
            printf("  margins %ld,%ld: pages", margins.top, margins.bottom);
            for (LONG s : view_->PageStarts())
                printf(" %ld(line %ld)", s, (long)SendMessageW(view_->Hwnd(), EM_EXLINEFROMCHAR, 0, s));
            printf("\n");
        }
        LOGFONTW printed = font;
        printed.lfHeight = -MulDiv(24, GetDeviceCaps(dc, LOGPIXELSY), 72);
        HFONT f = CreateFontIndirectW(&printed);
        HGDIOBJ old = SelectObject(dc, f);
        TEXTMETRICW tm;
        GetTextMetricsW(dc, &tm);
        printf("  tm height %ld ext %ld asc %ld desc %ld\n", tm.tmHeight, tm.tmExternalLeading, tm.tmAscent, tm.tmDescent);
        SelectObject(dc, old);
        DeleteObject(f);
        // metafile caps
        RECT frame = {0, 0, 21000, 29700};
        HDC emf = CreateEnhMetaFileW(dc, nullptr, &frame, nullptr);
        printf("  emf phys %d x %d off %d dpi %d\n", GetDeviceCaps(emf, PHYSICALWIDTH), GetDeviceCaps(emf, PHYSICALHEIGHT), GetDeviceCaps(emf, PHYSICALOFFSETX), GetDeviceCaps(emf, LOGPIXELSX));
        DeleteEnhMetaFile(CloseEnhMetaFile(emf));
        DeleteDC(dc);
    }
}

}  // namespace

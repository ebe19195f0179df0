// A document engine with pages of given boxes and rotations and nothing
// drawn, for exercising the display model without MuPDF.
#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "TvPdfViewer/engine/BaseEngine.h"

struct FakePage {
    // The page box in page units, y growing upwards as in PDF.
    RectD box;
    // The page's own rotation.
    int rotation = 0;
    // What the page draws; the page box when empty.
    RectD content;
    // Page text and one box (page units) per character.
    std::wstring text;
    std::vector<RectI> charBoxes;
};

class FakeEngine : public BaseEngine {
public:
    explicit FakeEngine(std::vector<FakePage> pages, float fileDpi = 72.0f, int layoutHint = 0)
        : pages(std::move(pages)), fileDpi(fileDpi), layoutHint(layoutHint) {}

    // Counts PageContentBounds calls (the expensive measurement).
    int contentBoundsCalls = 0;
    // The pages whose text was asked for, in the order asked (any thread).
    std::vector<int> TextPagesAsked();
    // The last ElementAt question (no element is ever found).
    int elementPage = 0;
    PointD elementPoint;

    BaseEngine* CreateCopy() override { return nullptr; }
    const WCHAR* SourcePath() override { return nullptr; }
    int PageCount() override { return static_cast<int>(pages.size()); }
    RectD PageBounds(int pageNo) override { return pages[pageNo - 1].box; }
    RectD PageContentBounds(int pageNo, RenderPurpose purpose, RenderCookie* cookie) override;
    int PageRotation(int pageNo) override { return pages[pageNo - 1].rotation; }
    PageBitmap* RenderPageBitmap(int, float, int, RectD*, RenderPurpose, RenderCookie*) override { return nullptr; }
    bool DrawPage(HDC, RectI, int, float, int, RectD*, RenderPurpose, RenderCookie*) override { return false; }
    RectD TransformRect(RectD rect, int pageNo, float zoom, int rotation, bool inverse) override;
    PointD TransformPoint(PointD pt, int pageNo, float zoom, int rotation, bool inverse) override;
    WCHAR* PageText(int pageNo, const WCHAR* lineSep, RectI** coordsOut, RenderPurpose purpose,
                    RenderCookie* cookie) override;
    PageElement* ElementAt(int pageNo, PointD pt) override {
        elementPage = pageNo;
        elementPoint = pt;
        return nullptr;
    }
    bool PageIsSingleImage(int) override { return false; }
    int LayoutHint() override { return layoutHint; }
    float FileDpi() override { return fileDpi; }
    const WCHAR* DefaultExtension() override { return L".pdf"; }
    bool PreloadPage(int) override { return true; }

private:
    std::mutex textLock;
    std::vector<int> textPagesAsked;
    std::vector<FakePage> pages;
    float fileDpi;
    int layoutHint;
};

// A page whose box is (0, 0, width, height).
FakePage Page(double width, double height, int rotation = 0);

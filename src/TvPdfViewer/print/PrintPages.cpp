// Drawing a print job onto the printer, on the print thread.
#include "TvPdfViewer/print/PrintData.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "TvPdfViewer/engine/BaseEngine.h"
#include "winkit/PrintLoop.h"

namespace {

constexpr WCHAR UNNAMED_JOB[] = L"Tavrel PDF XPS Document";

// Sizes of the paper and of its printable area, in device pixels.
struct PaperMeasures {
    int paperW, paperH;
    int printW, printH;
    int leftM, topM, rightM, bottomM;
    // The zoom that prints a page at its own size.
    float dpiZoom;
    bool portrait;
};

PaperMeasures MeasurePaper(HDC hdc, BaseEngine* engine, short orientation) {
    SetMapMode(hdc, MM_TEXT);
    PaperMeasures m;
    m.paperW = GetDeviceCaps(hdc, PHYSICALWIDTH);
    m.paperH = GetDeviceCaps(hdc, PHYSICALHEIGHT);
    m.printW = GetDeviceCaps(hdc, HORZRES);
    m.printH = GetDeviceCaps(hdc, VERTRES);
    m.leftM = GetDeviceCaps(hdc, PHYSICALOFFSETX);
    m.topM = GetDeviceCaps(hdc, PHYSICALOFFSETY);
    m.rightM = m.paperW - m.leftM - m.printW;
    m.bottomM = m.paperH - m.topM - m.printH;
    double fileDpi = engine->FileDpi();
    double zoomX = GetDeviceCaps(hdc, LOGPIXELSX) / fileDpi;
    double zoomY = GetDeviceCaps(hdc, LOGPIXELSY) / fileDpi;
    m.dpiZoom = static_cast<float>(std::min(zoomX, zoomY));
    m.portrait = m.paperW < m.paperH;
    if (orientation != 0)
        m.portrait = orientation == DMORIENT_PORTRAIT;
    return m;
}

// A zoom that cannot draw (a page or rectangle without extent) prints at the
// page's own size instead.
float UsableZoom(float zoom, float fallback) { return std::isfinite(zoom) && zoom > 0 ? zoom : fallback; }

// Moves the content back into the printable area where the margins are
// uneven: offset is adjusted so that [start, start + extent] lies within
// [lowMargin, paper - highMargin] where it can.
int ShiftIntoPrintable(int offset, float start, float extent, int lowMargin, int paper, int highMargin) {
    if (start < lowMargin)
        return static_cast<int>(offset + lowMargin - start);
    if (start + extent > paper - highMargin)
        return static_cast<int>(offset - (start + extent - (paper - highMargin)));
    return offset;
}

void DrawDocumentPage(const PrintData& pd, const PaperMeasures& m, int pageNo) {
    BaseEngine* engine = pd.engine;
    RectD box = engine->PageBounds(pageNo);
    float w = static_cast<float>(box.dx), h = static_cast<float>(box.dy);
    int r = engine->PageRotation(pageNo);
    if (h < w) {
        std::swap(w, h);
        r += 90;
    }
    // The page is turned upright on portrait paper, and across on landscape.
    int rotation = r % 180 != 0 ? 270 : 0;
    if (!m.portrait) {
        rotation = (rotation + 90) % 360;
        std::swap(w, h);
    }

    float zoom = m.dpiZoom;
    int xOff = (m.paperW - m.printW) / 2 - m.leftM;
    int yOff = (m.paperH - m.printH) / 2 - m.topM;
    if (pd.scaling != ScaleActual) {
        RectD content = engine->PageContentBounds(pageNo, RenderPurpose::Print, &pd.cookie);
        RectD cb = engine->TransformRect(content, pageNo, 1.0f, rotation);
        // The whole page on the paper, its content in the printable area.
        float fit = std::min({m.paperW / w, m.paperH / h, m.printH / static_cast<float>(cb.dy),
                              m.printW / static_cast<float>(cb.dx)});
        zoom = UsableZoom(fit, m.dpiZoom);
        if (pd.scaling == ScaleShrink)
            zoom = std::min(zoom, m.dpiZoom);
        float left = (m.paperW - zoom * w) * 0.5f + zoom * static_cast<float>(cb.x) + xOff;
        float top = (m.paperH - zoom * h) * 0.5f + zoom * static_cast<float>(cb.y) + yOff;
        xOff = ShiftIntoPrintable(xOff, left, zoom * static_cast<float>(cb.dx), m.leftM, m.paperW, m.rightM);
        yOff = ShiftIntoPrintable(yOff, top, zoom * static_cast<float>(cb.dy), m.topM, m.paperH, m.bottomM);
    }
    int x = static_cast<int>(m.paperW - zoom * w) / 2 - m.leftM + xOff;
    int y = static_cast<int>(m.paperH - zoom * h) / 2 - m.topM + yOff;
    engine->DrawPage(pd.printerDC, RectI::FromCorners(x, y, m.paperW, m.paperH), pageNo, zoom, rotation, nullptr,
                     RenderPurpose::Print, &pd.cookie);
}

void DrawSelection(const PrintData& pd, const PaperMeasures& m, const PageSelection& sel) {
    RectD rect = sel.rect;
    float w = static_cast<float>(rect.dx), h = static_cast<float>(rect.dy);
    if ((pd.rotation + pd.engine->PageRotation(sel.pageNo)) % 180 != 0)
        std::swap(w, h);
    float zoom = UsableZoom(std::min(m.printW / w, m.printH / h), m.dpiZoom);
    if (pd.scaling == ScaleShrink)
        zoom = std::min(zoom, m.dpiZoom);
    else if (pd.scaling == ScaleActual)
        zoom = m.dpiZoom;
    // Centred in the printable area.
    int x = static_cast<int>(m.printW - w * zoom) / 2;
    int y = static_cast<int>(m.printH - h * zoom) / 2;
    pd.engine->DrawPage(pd.printerDC, RectI::FromCorners(x, y, m.paperW, m.paperH), sel.pageNo, zoom, pd.rotation,
                        &rect, RenderPurpose::Print, &pd.cookie);
}

// Skipped by the odd/even option.
bool SkipPage(int range, int pageNo) {
    return (range == RangeEvenOnly && pageNo % 2 != 0) || (range == RangeOddOnly && pageNo % 2 == 0);
}

// One printer page: a document page, or a selection rectangle (a rectangle
// on a page the document lacks prints as an empty page).
struct PrintedPage {
    int pageNo;
    const PageSelection* selection;
};

// The ranges' pages in their order, as unsigned numbers (a range whose end
// lies below its start runs backwards), without those outside the document
// or skipped by the odd/even option.
void AddRangePages(const PrintData& pd, int pageCount, std::vector<PrintedPage>& pages) {
    auto add = [&pd, &pages](unsigned pageNo) {
        if (!SkipPage(pd.range, static_cast<int>(pageNo)))
            pages.push_back({static_cast<int>(pageNo), nullptr});
    };
    auto last = static_cast<unsigned>(pageCount);
    for (const PrintPageRange& range : pd.ranges) {
        auto from = static_cast<unsigned>(range.from), to = static_cast<unsigned>(range.to);
        if (to >= from) {
            for (unsigned pageNo = std::max(from, 1u); pageNo <= std::min(to, last); ++pageNo)
                add(pageNo);
        } else {
            for (unsigned pageNo = std::min(from, last); pageNo >= std::max(to, 1u) && pageNo > 0; --pageNo)
                add(pageNo);
        }
    }
}

// The viewer's pages as the print loop's: each printer page is drawn here,
// the loop starts, ends and stops the job.
class DocumentPrintJob : public winkit::PrintJobInfo {
public:
    DocumentPrintJob(const PrintData& pd, PrintProgressSink* progress, int total)
        : pd(pd), progress(progress), total(total) {
        int pageCount = pd.engine->PageCount();
        if (pd.selection.Count() > 0) {
            for (const PageSelection& sel : pd.selection) {
                bool onPage = sel.pageNo >= 1 && sel.pageNo <= pageCount;
                pages.push_back({onPage ? sel.pageNo : 0, &sel});
            }
        } else {
            AddRangePages(pd, pageCount, pages);
        }
    }

    UINT PageCount() const { return static_cast<UINT>(pages.size()); }

    void BeginPrintJob(HDC hdc) override { m = MeasurePaper(hdc, pd.engine, pd.orientation); }

    bool PrintPage(UINT index, HDC) override {
        const PrintedPage& page = pages[index];
        if (page.selection) {
            if (page.pageNo > 0)
                DrawSelection(pd, m, *page.selection);
        } else {
            DrawDocumentPage(pd, m, page.pageNo);
        }
        return true;
    }

    bool PagePrinted(UINT printedCount) override {
        return !progress || progress->PrintProgress(static_cast<int>(printedCount), total);
    }

private:
    const PrintData& pd;
    PrintProgressSink* progress;
    int total;
    std::vector<PrintedPage> pages;
    PaperMeasures m = {};
};

}  // namespace

bool PrintPages(PrintData& pd, PrintProgressSink* progress) {
    if (!pd.engine || !pd.printerDC)
        return false;
    BaseEngine* engine = pd.engine;

    // Pages skipped by the odd/even option still count.
    int total = static_cast<int>(pd.selection.Count());
    for (const PrintPageRange& range : pd.ranges)
        total += std::abs(range.to - range.from) + 1;
    if (progress && !progress->PrintProgress(0, total))
        return false;
    // Page sizes of a fresh copy may still be estimates; the job can be
    // stopped while they are measured.
    while (!engine->WaitForPageSizes(250)) {
        if (progress && !progress->PrintProgress(0, total))
            return false;
    }

    // A document opened from memory has no path; a spooler may refuse a job
    // without a name (Wine's hand-over to CUPS does).
    const WCHAR* name = engine->SourcePath() ? engine->SourcePath() : UNNAMED_JOB;
    DocumentPrintJob job(pd, progress, total);
    return winkit::PrintDocument(pd.printerDC, name, job, 0, job.PageCount());
}

PrintData::PrintData(HDC printerDC, BaseEngine* engine, const Vec<PrintPageRange>& ranges,
                     const Vec<PageSelection>* selection, int rotation, PrintAdvancedOptions options,
                     short orientation)
    : printerDC(printerDC),
      engine(engine),
      rotation(rotation),
      range(options.range),
      scaling(options.scaling),
      orientation(orientation) {
    this->ranges.Append(ranges.LendData(), ranges.Count());
    if (selection)
        this->selection.Append(selection->LendData(), selection->Count());
}

PrintData::~PrintData() {
    delete engine;
    if (printerDC)
        DeleteDC(printerDC);
}

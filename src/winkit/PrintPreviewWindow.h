// The print preview: one page of a PrintJobInfo recorded as an enhanced
// metafile on the printer's device context and shown as a sheet of paper,
// fitted into the window, fitted to its width or at a zoom of its actual
// size (scrolled when larger than the window). UI thread only.
#pragma once
#include <windows.h>

#include "winkit/Window.h"

namespace winkit {

class DevModeBlock;
class Printer;
class PrintJobInfo;

enum class PreviewZoom { FitPage, FitWidth, Percent };

class PrintPreviewWindow : public WindowImpl {
public:
    PrintPreviewWindow() = default;
    ~PrintPreviewWindow() override;

    // The printer, device mode and page callbacks to preview pages `firstPage`
    // to `lastPage` with. They must outlive the preview's use of them.
    void SetPrintPreviewInfo(const Printer* printer, const DevModeBlock* devMode, PrintJobInfo* info,
                             int firstPage, int lastPage);
    // Records page `page` when it is a valid page in range; false (and nothing
    // changed) otherwise. The caller repaints.
    bool SetPage(int page);
    // One page forward or back within the range; true when the page changed.
    bool NextPage();
    bool PrevPage();

    int FirstPage() const { return firstPage_; }
    int LastPage() const { return lastPage_; }
    int CurrentPage() const { return currentPage_; }
    HENHMETAFILE Metafile() const { return metafile_; }
    // Where the paper is drawn in the client area (empty without a page).
    RECT PaperRect() const;

    // Fit page, fit width, or `percent` of the paper's actual size on screen
    // (kept within the zoom steps' range). Repaints.
    void SetZoom(PreviewZoom mode, int percent = 100);
    // The next zoom step above or below the zoom shown now.
    void ZoomIn();
    void ZoomOut();
    PreviewZoom ZoomMode() const { return zoomMode_; }
    // The zoom shown, in percent of the actual size (also in the fit modes).
    int ZoomPercent() const;
    POINT ScrollPosition() const { return scroll_; }

    bool ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                              LRESULT& result) override;

protected:
    const wchar_t* ClassName() const override { return L"TavrelPrintPreview"; }
    void AdjustClass(WNDCLASSEXW& wc) const override;

private:
    void Paint(HDC dc, const RECT& client) const;
    void DropMetafile();
    // The paper's size in pixels for this client area, by the zoom.
    SIZE PaperPixels(const RECT& client) const;
    SIZE ActualSizePixels() const;
    // Scroll ranges after a change of zoom, page or window size; the
    // position is kept within them.
    void UpdateScrollBars();
    void ScrollTo(int x, int y);
    void OnScroll(int bar, WORD code);

    const Printer* printer_ = nullptr;
    const DevModeBlock* devMode_ = nullptr;
    PrintJobInfo* info_ = nullptr;
    int firstPage_ = 0;
    int lastPage_ = 0;
    int currentPage_ = 0;
    HENHMETAFILE metafile_ = nullptr;
    SIZE paper_ = {};   // physical page size in device units
    POINT offset_ = {};  // physical offsets of the printable area in device units
    SIZE printerDpi_ = {};
    PreviewZoom zoomMode_ = PreviewZoom::FitPage;
    int zoomPercent_ = 100;  // in Percent mode
    POINT scroll_ = {};      // of the paper's area, in pixels
    bool updatingScrollBars_ = false;
};

}  // namespace winkit

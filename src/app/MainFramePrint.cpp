// Printing, print preview and page setup of text and image documents. The
// frame keeps one printer and device mode for both kinds, opened anew after
// every open and replaced whenever the user confirms a print dialog; the
// views draw the pages.
#include "app/MainFrame.h"

#include <cwchar>

#include "app/ResourceIds.h"
#include "app/Strings.h"
#include "base/StartTrace.h"
#include "winkit/Bars.h"
#include "winkit/PrintDialogs.h"

namespace {
// The job name tells the kind of document, not the file, so jobs from different text files carry
// the same name.
constexpr wchar_t TEXT_JOB_NAME[] = L"Tavrel Text Document";
constexpr wchar_t IMAGE_JOB_NAME[] = L"Tavrel Image Document";
}  // namespace

// Without a lookup, or with an empty name, m_printer and m_devMode stay as they were. The device
// mode is copied only after a successful open, so that it belongs to the printer just opened.
void CMainFrame::OpenDefaultPrinter() {
    std::wstring name = m_printerLookup ? m_printerLookup() : std::wstring();
    if (name.empty())
        return;
    if (m_printer.Open(name))
        m_printer.CopyDefaultDevMode(m_devMode);
}

// Carries out a postponed printer opening, once for each time m_printerOpenDue is set. Printing,
// preview and page setup call it first, in case the user gets there before the postponed opening
// has run.
void CMainFrame::OpenDuePrinter() {
    if (!m_printerOpenDue)
        return;
    // Cleared before the redraw and the slow open, so a call that comes in meanwhile returns at
    // once.
    m_printerOpenDue = false;
    if (!IsPrintableKind())
        return;  // the document went meanwhile
    // Posted messages come before paints: the page goes first, then the spooler.
    RedrawWindow(Hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    OpenDefaultPrinter();
    starttrace::Mark(starttrace::Milestone::PrinterOpened);
}

// Returns null when no printer is open. The caller owns the context and must free it with
// DeleteDC.
HDC CMainFrame::CreatePrinterDC() const {
    return m_printer.IsOpen() ? m_printer.CreatePrinterDC(m_devMode.Get()) : nullptr;
}

// The text is broken into pages against the printer's own context, so the breaks follow the
// printer and the settings in m_devMode. The context is freed on every path that obtained one.
bool CMainFrame::PaginateText() {
    HDC dc = CreatePrinterDC();
    if (!dc || !m_textView) {
        if (dc)
            DeleteDC(dc);
        return false;
    }
    bool paginated = m_textView->Paginate(dc);
    DeleteDC(dc);
    return paginated;
}

// The gate before a print job or a preview: for text it must return true before PageCount() is
// used, because it makes the page breaks. For an image it only proves that a printer context can
// be had.
bool CMainFrame::PreparePrintPages() {
    if (m_textView)
        return PaginateText();
    // An image has its one page; it needs the printer all the same.
    HDC dc = CreatePrinterDC();
    if (!dc)
        return false;
    DeleteDC(dc);
    return true;
}

// Kind and view are tested together, so callers may use the matching view pointer without a test
// of their own.
bool CMainFrame::IsPrintableKind() const {
    return (m_docKind == app::KindText && m_textView) || (m_docKind == app::KindImage && m_imageView);
}

// Pages count from 0, so a text of 5 pages ends at 4 and an image at 0. For text,
// PreparePrintPages must have run.
int CMainFrame::PreviewLastPage() const {
    return m_textView ? m_textView->PageCount() - 1 : 0;
}

// Pairs with PostPrintPage, where -1 restores the state saved last, so fonts, pens or mapping set
// while drawing a page do not leak into the next.
void CMainFrame::PrePrintPage(UINT, HDC dc) { SaveDC(dc); }

bool CMainFrame::PrintPage(UINT page, HDC dc) {
    if (m_docKind == app::KindText)
        return PrintTextPage(page, dc);
    if (m_docKind == app::KindImage)
        return PrintImagePage(page, dc);
    return false;
}

void CMainFrame::PostPrintPage(UINT, HDC dc) { RestoreDC(dc, -1); }

// For text every number passes, as the range is set by the first and last page given to the job or
// the preview. Other kinds have only page 0.
bool CMainFrame::IsValidPage(UINT page) { return m_docKind == app::KindText || page == 0; }

bool CMainFrame::PrintTextPage(UINT page, HDC dc) {
    return m_textView && m_textView->PrintPage(static_cast<int>(page), dc);
}

bool CMainFrame::PrintImagePage(UINT page, HDC dc) {
    return page == 0 && m_imageView && m_imageView->PrintPicture(dc);
}

// The user's settings go into m_devMode before the printer is opened, because Open is given that
// same device mode.
void CMainFrame::UsePrinterFromDialog(HGLOBAL devMode, const std::wstring& deviceName) {
    winkit::LockedDevMode chosen(devMode);
    m_devMode.CopyFrom(chosen.Get());
    m_printer.Open(deviceName, m_devMode.Get());
}

// Pagination comes before the dialog because the dialog needs the page count. After a confirmed
// dialog its printer replaces the frame's, and RunPrintJob calls back into this frame to draw each
// page.
void CMainFrame::PrintTextOrImage() {
    if (!IsPrintableKind())
        return;
    OpenDuePrinter();
    bool text = m_docKind == app::KindText;
    // Without a printer the dialog could only fail: the message says why.
    if (!PreparePrintPages()) {
        ShowError(app::LoadResString(IDS_PRINT_FAILED));
        return;
    }
    UINT pages = text ? static_cast<UINT>(m_textView->PageCount()) : 1;
    winkit::PrintDialog dialog(1, pages);
    // The dialog works on a duplicate, so cancelling it leaves m_devMode untouched.
    dialog.Take(m_devMode.Duplicate(), m_printer.CreateDevNames());
    if (!dialog.DoModal(GetActiveWindow()))
        return;
    UsePrinterFromDialog(dialog.DevMode(), dialog.DeviceName());
    // The page breaks stay those computed before the dialog.
    UINT first = 0, last = pages - 1;
    if (text && dialog.PrintRange()) {
        // The dialog counts from 1 and the job from 0: pages 2 to 4 become 1 to 3. A 0 stays 0,
        // since subtracting 1 would wrap to a huge UINT.
        first = dialog.FromPage() > 0 ? dialog.FromPage() - 1 : 0;
        last = dialog.ToPage() > 0 ? dialog.ToPage() - 1 : 0;
    }
    if (!winkit::RunPrintJob(m_printer, m_devMode.Get(), text ? TEXT_JOB_NAME : IMAGE_JOB_NAME, *this,
                             first, last))
        ShowError(app::LoadResString(IDS_PRINT_FAILED));
}

void CMainFrame::TogglePrintPreview() {
    if (!IsPrintableKind())
        return;
    if (m_previewMode)
        LeavePrintPreview();
    else
        EnterPrintPreview();
}

void CMainFrame::EnterPrintPreview() {
    OpenDuePrinter();
    HWND view = DocumentViewWindow();
    ShowWindow(view, SW_HIDE);
    if (!PreparePrintPages()) {
        ShowError(app::LoadResString(IDS_PREVIEW_FAILED));
        ShowWindow(view, SW_SHOW);
        return;
    }
    // Set only once the pages are ready, so a failure above leaves the frame in its normal mode
    // with the document window shown again.
    m_previewMode = true;
    m_preview.SetPrintPreviewInfo(&m_printer, &m_devMode, this, 0, PreviewLastPage());
    m_preview.SetZoom(winkit::PreviewZoom::FitPage);
    ShowPreviewPage(0);
    ShowWindow(m_preview.Hwnd(), SW_SHOW);
    if (m_toolbarVisible) {
        winkit::ShowReBarBand(m_hWndToolBar, BAND_MAIN_TOOL_BAR, false);
        winkit::ShowReBarBand(m_hWndToolBar, BAND_PREVIEW_TOOL_BAR, true);
    }
    SetClientWindow(m_preview.Hwnd());
    SetFocus(m_preview.Hwnd());
}

// Undoes EnterPrintPreview step by step. It may be called at any time, which OnFind,
// OnFindPrevious and OnTextCommand rely on.
void CMainFrame::LeavePrintPreview() {
    if (!m_previewMode)
        return;
    ShowWindow(m_preview.Hwnd(), SW_HIDE);
    m_previewMode = false;
    HWND view = DocumentViewWindow();
    ShowWindow(view, SW_SHOW);
    if (m_toolbarVisible) {
        winkit::ShowReBarBand(m_hWndToolBar, BAND_MAIN_TOOL_BAR, true);
        winkit::ShowReBarBand(m_hWndToolBar, BAND_PREVIEW_TOOL_BAR, false);
    }
    SetClientWindow(view);
    SetFocus(view);
}

void CMainFrame::ShowPreviewPage(int page) {
    m_preview.SetPage(page);
    RefreshPreview();
}

void CMainFrame::RefreshPreview() {
    InvalidateRect(m_preview.Hwnd(), nullptr, FALSE);
    std::wstring format = app::LoadResString(IDS_PREVIEW_PAGE_OF);
    wchar_t text[64] = {};
    // Pages are counted from 0 inside and shown from 1: current page 0 with last page 4 puts 1 and
    // 5 into the text.
    swprintf(text, sizeof(text) / sizeof(text[0]), format.c_str(), m_preview.CurrentPage() + 1,
             m_preview.LastPage() + 1);
    SetWindowTextW(m_previewPageLabel, text);
}

void CMainFrame::PreviewStep(bool next) {
    if (!m_previewMode || m_docKind != app::KindText)
        return;
    // The page label and window are refreshed only when the step reports that it took place.
    if (next ? m_preview.NextPage() : m_preview.PrevPage())
        RefreshPreview();
}

void CMainFrame::ZoomPreview(UINT id) {
    switch (id) {
    case ID_ZOOM_IN:
    case ID_TB_ZOOM_IN:
        m_preview.ZoomIn();
        break;
    case ID_ZOOM_OUT:
    case ID_TB_ZOOM_OUT:
        m_preview.ZoomOut();
        break;
    case ID_ACTUAL_SIZE:
    case ID_TB_ACTUAL_SIZE:
        m_preview.SetZoom(winkit::PreviewZoom::Percent, 100);
        break;
    case ID_FIT_PAGE:
    case ID_TB_FIT_PAGE:
        m_preview.SetZoom(winkit::PreviewZoom::FitPage);
        break;
    default:
        m_preview.SetZoom(winkit::PreviewZoom::FitWidth);
        break;
    }
}

void CMainFrame::PageSetup() {
    if (!IsPrintableKind())
        return;
    // The text view keeps its margins in thousandths of an inch, the image
    // view in hundredths of a millimetre; the dialog shows the regional unit.
    OpenDuePrinter();
    bool text = m_docKind == app::KindText;
    // A reference into the view itself: the assignment after the dialog changes the view's margins
    // directly, and a cancelled dialog leaves them alone.
    RECT& margins = text ? m_textView->Margins() : m_imageView->Margins();
    winkit::MarginUnit unit =
        text ? winkit::MarginUnit::ThousandthsOfInch : winkit::MarginUnit::HundredthsOfMillimetre;
    winkit::PageSetupDialog dialog(margins, unit);
    dialog.Take(m_devMode.Duplicate(), m_printer.CreateDevNames());
    if (!dialog.DoModal(GetActiveWindow()))
        return;
    UsePrinterFromDialog(dialog.DevMode(), dialog.DeviceName());
    margins = dialog.Margins(unit);
    if (!m_previewMode)
        return;
    // New margins or paper move the page breaks: the preview shows the pages
    // a print would give, each line on one page.
    if (!PreparePrintPages()) {
        ShowError(app::LoadResString(IDS_PREVIEW_FAILED));
        LeavePrintPreview();
        return;
    }
    // The number of pages may have changed, so the preview gets the new last page and starts again
    // at the first. After a drop from 5 pages to 3, the old page 4 would no longer exist.
    m_preview.SetPrintPreviewInfo(&m_printer, &m_devMode, this, 0, PreviewLastPage());
    ShowPreviewPage(0);
}

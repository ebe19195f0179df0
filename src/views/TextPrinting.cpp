// Printing of the text view: the rich-edit control breaks its text into pages
// for a printer and draws them (EM_FORMATRANGE), in twips on the paper. A
// control that cannot format for a device has its text laid out with GDI.
#include "views/TextView.h"

#include <richedit.h>

#include <memory>

#include "views/PlainTextPages.h"
#include "views/RichEditText.h"

namespace {

constexpr int TWIPS_PER_INCH = 1440;

struct PageFrame {
    RECT page;  // the paper, in twips
    RECT text;  // the paper less the margins
};

// The page and text rectangles of `dc`'s paper. The viewport's origin moves
// to the paper's corner, so that coordinates count from there and not from
// the printable area's corner.
PageFrame PreparePage(HDC dc, const RECT& margins) {
    int width = MulDiv(GetDeviceCaps(dc, PHYSICALWIDTH), TWIPS_PER_INCH, GetDeviceCaps(dc, LOGPIXELSX));
    int height = MulDiv(GetDeviceCaps(dc, PHYSICALHEIGHT), TWIPS_PER_INCH, GetDeviceCaps(dc, LOGPIXELSY));
    SetViewportOrgEx(dc, -GetDeviceCaps(dc, PHYSICALOFFSETX), -GetDeviceCaps(dc, PHYSICALOFFSETY),
                     nullptr);
    PageFrame frame;
    frame.page = RECT{0, 0, width, height};
    // Margins are thousandths of an inch.
    frame.text = RECT{MulDiv(margins.left, TWIPS_PER_INCH, 1000), MulDiv(margins.top, TWIPS_PER_INCH, 1000),
                      width - MulDiv(margins.right, TWIPS_PER_INCH, 1000),
                      height - MulDiv(margins.bottom, TWIPS_PER_INCH, 1000)};
    return frame;
}

FORMATRANGE RangeFrom(HDC dc, const PageFrame& frame, LONG start) {
    FORMATRANGE range = {};
    range.hdc = dc;
    range.hdcTarget = dc;
    range.rc = frame.text;
    range.rcPage = frame.page;
    range.chrg = CHARRANGE{start, -1};
    return range;
}

// The control's text with its own positions: one '\r' per paragraph end.
std::wstring ControlText(HWND hwnd, LONG length) {
    return views::RichEditText(hwnd, length > 0 ? static_cast<size_t>(length) : 0, GT_DEFAULT);
}

LONG TextLength(HWND hwnd) {
    // Character positions, as EM_FORMATRANGE counts them (a line break is one).
    GETTEXTLENGTHEX query = {GTL_NUMCHARS | GTL_PRECISE, 1200};
    return static_cast<LONG>(SendMessageW(hwnd, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&query), 0));
}

LONG MeasureByControl(HWND hwnd, HDC dc, const PageFrame& frame, LONG start) {
    FORMATRANGE range = RangeFrom(dc, frame, start);
    return static_cast<LONG>(SendMessageW(hwnd, EM_FORMATRANGE, FALSE, reinterpret_cast<LPARAM>(&range)));
}

}  // namespace

bool CTextView::Paginate(HDC printerDC) {
    m_pageStarts.clear();
    HWND hwnd = Hwnd();
    if (!hwnd || !printerDC)
        return false;
    PageFrame frame = PreparePage(printerDC, m_margins);
    LONG length = TextLength(hwnd);
    // A control that formats for devices fits something of a text on a whole page.
    m_formatsPages = length == 0 || MeasureByControl(hwnd, printerDC, frame, 0) > 0;
    std::unique_ptr<views::PlainTextPages> laidOut;
    if (!m_formatsPages)
        laidOut.reset(new views::PlainTextPages(printerDC, ControlText(hwnd, length), m_font, frame.text));
    LONG start = 0;
    for (;;) {
        m_pageStarts.push_back(start);
        LONG next = laidOut ? laidOut->FitFrom(start) : MeasureByControl(hwnd, printerDC, frame, start);
        // A page that takes nothing (margins leaving no room) would repeat forever.
        if (next < start || (next == start && start < length)) {
            m_pageStarts.pop_back();
            break;
        }
        start = next;
        if (start >= length)
            break;
    }
    SendMessageW(hwnd, EM_FORMATRANGE, FALSE, 0);
    // Even a text that fits nowhere prints as one (empty) page.
    if (m_pageStarts.empty())
        m_pageStarts.push_back(0);
    return true;
}

bool CTextView::PrintPage(int index, HDC dc) {
    HWND hwnd = Hwnd();
    if (!hwnd || index < 0 || static_cast<size_t>(index) >= m_pageStarts.size())
        return false;
    PageFrame frame = PreparePage(dc, m_margins);
    LONG start = m_pageStarts[static_cast<size_t>(index)];
    if (!m_formatsPages) {
        views::PlainTextPages(dc, ControlText(hwnd, TextLength(hwnd)), m_font, frame.text).Draw(start);
        return true;
    }
    // Formatted, then shown as one band: drawn once.
    MeasureByControl(hwnd, dc, frame, start);
    SendMessageW(hwnd, EM_DISPLAYBAND, 0, reinterpret_cast<LPARAM>(&frame.text));
    SendMessageW(hwnd, EM_FORMATRANGE, FALSE, 0);
    return true;
}

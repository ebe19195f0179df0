/*
 * Breaks text into lines and pages by measuring it with a printer-sized font selected into the
 * device context. Measuring and drawing share Walk, so a page drawn from a position ends where
 * FitFrom said it would. The font stays selected from constructor to destructor, so the device
 * context must outlive the object.
 */
#include "views/PlainTextPages.h"

#include <utility>

namespace views {

namespace {

constexpr int TWIPS_PER_INCH = 1440;

bool IsParagraphEnd(wchar_t c) { return c == L'\r' || c == L'\n'; }

// The screen font at the same point size for the printer's resolution.
HFONT PrinterFont(HDC dc, HFONT screenFont) {
    LOGFONTW font = {};
    if (!screenFont || !GetObjectW(screenFont, sizeof(font), &font))
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
    HDC screen = GetDC(nullptr);
    int screenDpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen)
        ReleaseDC(nullptr, screen);
    int printerDpi = GetDeviceCaps(dc, LOGPIXELSY);
    // MulDiv keeps the sign, and a negative height means character height: -16 at 96 dpi becomes
    // -100 at 600 dpi.
    font.lfHeight = MulDiv(font.lfHeight, printerDpi, screenDpi);
    font.lfWidth = MulDiv(font.lfWidth, printerDpi, screenDpi);
    return CreateFontIndirectW(&font);
}

}  // namespace

PlainTextPages::PlainTextPages(HDC dc, std::wstring text, HFONT screenFont, const RECT& textRect)
    : m_dc(dc), m_text(std::move(text)) {
    int dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    m_area = RECT{MulDiv(textRect.left, dpiX, TWIPS_PER_INCH), MulDiv(textRect.top, dpiY, TWIPS_PER_INCH),
                 MulDiv(textRect.right, dpiX, TWIPS_PER_INCH), MulDiv(textRect.bottom, dpiY, TWIPS_PER_INCH)};
    m_font = PrinterFont(dc, screenFont);
    if (m_font)
        m_oldFont = SelectObject(dc, m_font);
    TEXTMETRICW metrics = {};
    // Otherwise the height stays 1, so Walk still moves down the page and ends.
    if (GetTextMetricsW(dc, &metrics) && metrics.tmHeight > 0)
        m_lineHeight = metrics.tmHeight;
}

PlainTextPages::~PlainTextPages() {
    // The old font goes back first, since a font must not be deleted while selected.
    if (m_oldFont)
        SelectObject(m_dc, m_oldFont);
    if (m_font)
        DeleteObject(m_font);
}

LONG PlainTextPages::LineLength(LONG start, LONG paragraphEnd) {
    LONG available = paragraphEnd - start;
    if (available <= 0)
        return 0;
    int fit = 0;
    SIZE extent = {};
    GetTextExtentExPointW(m_dc, m_text.c_str() + start, available, m_area.right - m_area.left, &fit,
                          nullptr, &extent);
    if (fit >= available)
        return available;
    // Also taken when measuring fails and leaves 0; returning 1 keeps Walk advancing.
    if (fit < 1)
        return 1;  // a character wider than the line still takes a line of its own
    // Break after the last space that fits; text without one breaks where it must.
    for (LONG at = start + fit; at > start; --at) {
        // The space stays on the line it ends: "ab cd" with 4 fitting returns 3.
        if (m_text[static_cast<size_t>(at - 1)] == L' ')
            return at - start;
    }
    return fit;
}

LONG PlainTextPages::Walk(LONG start, bool draw) {
    LONG length = static_cast<LONG>(m_text.size());
    LONG position = start;
    int top = m_area.top;
    // A line is taken only if its full height fits; otherwise `start` comes back unchanged, and a
    // caller looping over pages must stop on that.
    while (position < length && top + m_lineHeight <= m_area.bottom) {
        LONG paragraphEnd = position;
        while (paragraphEnd < length && !IsParagraphEnd(m_text[static_cast<size_t>(paragraphEnd)]))
            ++paragraphEnd;
        LONG line = LineLength(position, paragraphEnd);
        if (draw && line > 0)
            ExtTextOutW(m_dc, m_area.left, top, 0, nullptr, m_text.c_str() + position,
                        static_cast<UINT>(line), nullptr);
        position += line;
        // An empty paragraph has line length 0 but still moves past its end and takes one line's
        // height. Each end character counts, so "\r\n" would add a blank line.
        if (position == paragraphEnd && paragraphEnd < length)
            ++position;  // the paragraph's end belongs to its last line
        top += m_lineHeight;
    }
    return position;
}

LONG PlainTextPages::FitFrom(LONG start) { return Walk(start, false); }

void PlainTextPages::Draw(LONG start) {
    int mode = SetBkMode(m_dc, TRANSPARENT);
    COLORREF colour = SetTextColor(m_dc, RGB(0, 0, 0));
    // TA_NOUPDATECP makes the text output use the coordinates Walk passes, not the current
    // position.
    UINT align = SetTextAlign(m_dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    Walk(start, true);
    SetTextAlign(m_dc, align);
    SetTextColor(m_dc, colour);
    SetBkMode(m_dc, mode);
}

}  // namespace views

/*
 * Breaks text into lines and pages on a printer DC. The constructor converts the text area to
 * device units and selects a scaled font, which must stay selected because both measuring and
 * drawing depend on it. FitFrom and Draw share Walk, so a page draws exactly the lines that were
 * measured for it, given the same text, font and area. Positions returned by FitFrom serve as the
 * next page's start.
 */
#include "views/PlainTextPages.h"

#include <utility>

namespace views {

namespace {

constexpr int kTwipsPerInch = 1440;

// Either character ends a paragraph by itself, so a "\r\n" pair would add an empty line.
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
    // Height -12 at 96 dpi becomes -75 at 600 dpi; the sign is kept, and a width of 0 stays 0.
    font.lfHeight = MulDiv(font.lfHeight, printerDpi, screenDpi);
    font.lfWidth = MulDiv(font.lfWidth, printerDpi, screenDpi);
    return CreateFontIndirectW(&font);
}

}  // namespace

PlainTextPages::PlainTextPages(HDC dc, std::wstring text, HFONT screenFont, const RECT& textRect)
    : dc_(dc), text_(std::move(text)) {
    int dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    area_ = RECT{MulDiv(textRect.left, dpiX, kTwipsPerInch), MulDiv(textRect.top, dpiY, kTwipsPerInch),
                 MulDiv(textRect.right, dpiX, kTwipsPerInch), MulDiv(textRect.bottom, dpiY, kTwipsPerInch)};
    font_ = PrinterFont(dc, screenFont);
    if (font_)
        oldFont_ = SelectObject(dc, font_);
    // Measured after the font is selected, since the metrics describe the DC's current font. On
    // failure lineHeight_ keeps its positive default.
    TEXTMETRICW metrics = {};
    if (GetTextMetricsW(dc, &metrics) && metrics.tmHeight > 0)
        lineHeight_ = metrics.tmHeight;
}

PlainTextPages::~PlainTextPages() {
    // The old font goes back first, because a font should not be deleted while a DC still has it
    // selected.
    if (oldFont_)
        SelectObject(dc_, oldFont_);
    if (font_)
        DeleteObject(font_);
}

LONG PlainTextPages::LineLength(LONG start, LONG paragraphEnd) {
    LONG available = paragraphEnd - start;
    if (available <= 0)
        return 0;
    int fit = 0;
    SIZE extent = {};
    GetTextExtentExPointW(dc_, text_.c_str() + start, available, area_.right - area_.left, &fit,
                          nullptr, &extent);
    if (fit >= available)
        return available;
    if (fit < 1)
        return 1;  // a character wider than the line still takes a line of its own
    // Break after the last space that fits; text without one breaks where it must.
    for (LONG at = start + fit; at > start; --at) {
        // The space stays on its line, so no position is skipped: "one two three" with 9
        // characters fitting breaks after 8.
        if (text_[static_cast<size_t>(at - 1)] == L' ')
            return at - start;
    }
    return fit;
}

LONG PlainTextPages::Walk(LONG start, bool draw) {
    LONG length = static_cast<LONG>(text_.size());
    LONG position = start;
    int top = area_.top;
    // A line is taken only if its full height fits above the bottom edge.
    while (position < length && top + lineHeight_ <= area_.bottom) {
        LONG paragraphEnd = position;
        while (paragraphEnd < length && !IsParagraphEnd(text_[static_cast<size_t>(paragraphEnd)]))
            ++paragraphEnd;
        LONG line = LineLength(position, paragraphEnd);
        if (draw && line > 0)
            ExtTextOutW(dc_, area_.left, top, 0, nullptr, text_.c_str() + position,
                        static_cast<UINT>(line), nullptr);
        position += line;
        if (position == paragraphEnd && paragraphEnd < length)
            ++position;  // the paragraph's end belongs to its last line
        top += lineHeight_;
    }
    return position;
}

LONG PlainTextPages::FitFrom(LONG start) { return Walk(start, false); }

void PlainTextPages::Draw(LONG start) {
    int mode = SetBkMode(dc_, TRANSPARENT);
    COLORREF colour = SetTextColor(dc_, RGB(0, 0, 0));
    // TA_NOUPDATECP makes ExtTextOutW use the coordinates Walk passes, not the DC's current
    // position.
    UINT align = SetTextAlign(dc_, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    Walk(start, true);
    SetTextAlign(dc_, align);
    SetTextColor(dc_, colour);
    SetBkMode(dc_, mode);
}

}  // namespace views

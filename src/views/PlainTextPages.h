// Plain text laid out on printer pages with GDI, for rich-edit controls that
// cannot format for a device themselves (EM_FORMATRANGE answers nothing, as
// under Wine). It follows the control's rules for plain text: paragraphs end
// at a carriage return, lines wrap at the last space that fits (anywhere in
// text without spaces), and lines stack at the font's height.
#pragma once
#include <windows.h>

#include <string>

namespace views {

class PlainTextPages {
public:
    // `text` as the control holds it (paragraphs ended by '\r', positions as
    // the control counts them); `screenFont` the control's font, made for the
    // screen; `textRect` the area for text on the page of `dc`, in twips.
    PlainTextPages(HDC dc, std::wstring text, HFONT screenFont, const RECT& textRect);
    ~PlainTextPages();
    PlainTextPages(const PlainTextPages&) = delete;
    PlainTextPages& operator=(const PlainTextPages&) = delete;

    // The position after the last character that fits on a page starting at
    // `start` (`start` itself when not even one line fits).
    LONG FitFrom(LONG start);
    // Draws, from `start`, the lines that fit on the page.
    void Draw(LONG start);

private:
    // Walks the lines that fit from `start`, calling draw(position, length, top)
    // for each when `draw` is set; returns the position after the last one.
    LONG Walk(LONG start, bool draw);
    // The length of the line starting at `start` (without its paragraph end).
    LONG LineLength(LONG start, LONG paragraphEnd);

    HDC m_dc;
    std::wstring m_text;
    RECT m_area;  // in device units
    HFONT m_font = nullptr;
    HGDIOBJ m_oldFont = nullptr;
    int m_lineHeight = 1;
};

}  // namespace views

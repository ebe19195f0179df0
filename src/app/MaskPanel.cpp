/*
 * Paints a box with a headline, a progress bar and two detail lines from the texts and the
 * progress value kept in the panel. PostProgress may be called from another thread: its message
 * comes back through ProcessWindowMessage to SetProgress, which stores the value on the window's
 * own thread and invalidates the window. The WM_PAINT that follows has PaintTo draw everything
 * into a bitmap, which is then copied to the screen.
 */
#include "app/MaskPanel.h"

#include <algorithm>

#include "app/ResourceIds.h"
#include "app/Strings.h"

namespace {

// Shown when the document names no creator.
const wchar_t ATTRIBUTION1[] = L"Tavrel Reader 文档阅读器";
const wchar_t ATTRIBUTION2[] = L"只读打开，文档内容不会被修改";

void FillSolid(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
    RECT rc = {left, top, right, bottom};
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rc, brush);
    DeleteObject(brush);
}

void DrawLine(HDC dc, int x, int y, int height, int width, int weight, COLORREF colour,
              const std::wstring& text) {
    HFONT font = CreateFontW(height, width, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_SWISS, L"Arial");
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    TextOutW(dc, x, y, text.c_str(), static_cast<int>(text.size()));
    SelectObject(dc, old);
    DeleteObject(font);
}

}  // namespace

void CMaskPanel::AdjustClass(WNDCLASSEXW& wc) const {
    wc.hbrBackground = nullptr;  // the panel paints every pixel itself
}

// Does not repaint: new lines show with the next paint, whatever causes it.
void CMaskPanel::SetLines(const std::wstring& creator, const std::wstring& contact) {
    m_creatorLine = creator;
    m_contactLine = contact;
}

void CMaskPanel::SetProgress(int permille) {
    // Negative values all become -1 and values above 1000 become 1000, so the filled part in
    // PaintTo cannot run past its track.
    m_progress = permille < 0 ? -1 : std::min(permille, 1000);
    if (Hwnd())
        InvalidateRect(Hwnd(), nullptr, FALSE);
}

void CMaskPanel::PostProgress(HWND panel, int permille) {
    PostMessageW(panel, PROGRESS_MESSAGE, static_cast<WPARAM>(permille), 0);
}

void CMaskPanel::PaintTo(HDC dc, int width, int height) const {
    const int boxWidth = 400;
    // Centred, and moved 30 further left only when more than 300 pixels are spare: width 1000
    // gives 300, then 270, while width 600 stays at 100.
    int left = (width - boxWidth) / 2;
    if (boxWidth + 300 < width)
        left -= 30;
    else if (boxWidth >= width)
        left = 0;
    int right = boxWidth + left;
    // The box is 150 high. Height 450 puts it at 150; height 1000 would give 425 and is held at
    // 280.
    int top = height <= 150 ? 0 : std::min((height - 150) / 2, 280);

    // Rectangles without outline: FillRect covers [left, right) like a null-pen Rectangle.
    FillSolid(dc, 0, 0, width, height, RGB(97, 139, 196));
    struct Frame {
        int inset, bottom;
        COLORREF colour;
    } const frames[] = {
        {1, 149, RGB(227, 239, 255)},
        {2, 148, RGB(173, 209, 255)},
        {7, 143, RGB(101, 147, 207)},
        {8, 142, RGB(255, 255, 255)},
    };
    // Order matters: each fill covers the inside of the one before and leaves only its rim
    // visible.
    for (const Frame& f : frames)
        FillSolid(dc, left + f.inset, top + f.inset, right - f.inset, top + f.bottom, f.colour);
    const COLORREF bar = RGB(101, 147, 207);
    if (m_progress < 0) {
        FillSolid(dc, left + 30, top + 60, right - 30, top + 64, bar);
    } else {
        // What is still to come in the frame's light blue, what is done in the bar's colour.
        int done = left + 30 + (right - left - 60) * m_progress / 1000;
        // The whole track is 340 pixels wide, so a progress of 500 then covers 170 of them.
        FillSolid(dc, left + 30, top + 60, right - 30, top + 64, RGB(173, 209, 255));
        FillSolid(dc, left + 30, top + 60, done, top + 64, bar);
    }

    DrawLine(dc, left + 32, top + 30, 24, 10, FW_BOLD, RGB(0, 0, 0), app::LoadResString(IDS_LOADING));
    // The creator alone decides for both lines: a contact without a creator gives way to the
    // attribution.
    bool named = !m_creatorLine.empty();
    const COLORREF grey = RGB(102, 102, 102);
    DrawLine(dc, left + 40, top + 80, 22, 9, FW_NORMAL, grey, named ? m_creatorLine : ATTRIBUTION1);
    DrawLine(dc, left + 40, top + 105, 22, 9, FW_NORMAL, grey, named ? m_contactLine : ATTRIBUTION2);
}

bool CMaskPanel::ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
    switch (msg) {
    case PROGRESS_MESSAGE:
        SetProgress(static_cast<int>(wParam));
        result = 0;
        return true;
    case WM_ERASEBKGND:
        result = 1;
        return true;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT rc;
        GetClientRect(hwnd, &rc);
        // One copy to the screen: no flicker while the document loads.
        HDC memory = CreateCompatibleDC(dc);
        // Made from the window's DC, because a new memory DC holds a monochrome bitmap and a
        // compatible one would lose the colours.
        HBITMAP bitmap = CreateCompatibleBitmap(dc, rc.right, rc.bottom);
        HGDIOBJ old = SelectObject(memory, bitmap);
        PaintTo(memory, rc.right, rc.bottom);
        BitBlt(dc, 0, 0, rc.right, rc.bottom, memory, 0, 0, SRCCOPY);
        // A bitmap cannot be deleted while it is selected into a DC.
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        EndPaint(hwnd, &ps);
        result = 0;
        return true;
    }
    default:
        return false;
    }
}

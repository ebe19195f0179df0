// The panel that covers the frame while a document is being prepared: a framed
// box with a headline, a bar and two detail lines (the document's creator and
// contact, or the reader's own attribution).
#pragma once
#include <string>

#include "winkit/Window.h"

class CMaskPanel : public winkit::WindowImpl {
public:
    void SetLines(const std::wstring& creator, const std::wstring& contact);

    // Paints the panel of the given size into `dc` (the window paints through
    // an off-screen bitmap with this).
    void PaintTo(HDC dc, int width, int height) const;

    bool ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                              LRESULT& result) override;

    std::wstring creatorLine;
    std::wstring contactLine;

protected:
    const wchar_t* ClassName() const override { return L"TavrelMaskPanel"; }
    void AdjustClass(WNDCLASSEXW& wc) const override;
};

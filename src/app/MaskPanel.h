// The panel that covers the frame while a document is being prepared: a framed
// box with a headline, a bar and two detail lines (the document's creator and
// contact, or the reader's own attribution). During a long read the bar fills
// with its progress.
#pragma once
#include <string>

#include "winkit/Window.h"

class CMaskPanel : public winkit::WindowImpl {
public:
    void SetLines(const std::wstring& creator, const std::wstring& contact);
    // Progress in thousandths, or -1 for none (the plain bar); repaints.
    void SetProgress(int permille);
    int Progress() const { return m_progress; }
    // The progress from another thread: posted to the panel's window.
    static void PostProgress(HWND panel, int permille);

    // Paints the panel of the given size into `dc` (the window paints through
    // an off-screen bitmap with this).
    void PaintTo(HDC dc, int width, int height) const;

    bool ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                              LRESULT& result) override;

    std::wstring m_creatorLine;
    std::wstring m_contactLine;

protected:
    const wchar_t* ClassName() const override { return L"TavrelMaskPanel"; }
    void AdjustClass(WNDCLASSEXW& wc) const override;

private:
    static constexpr UINT PROGRESS_MESSAGE = WM_APP + 0x51;
    int m_progress = -1;
};

// The read-only view of a plain-text document: a rich-edit control with the
// document's text, a font of the user's choice, word wrap on demand and a
// modeless find dialog. It also keeps the page margins and page breaks that
// printing uses.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "winkit/PrivateHeap.h"
#include "winkit/Window.h"

namespace winkit {
class FindReplaceDialog;
}
namespace views {
class TextDecoder;
}

class CTextView : public winkit::WindowImpl, public winkit::PrivateHeapObject {
public:
    static constexpr int FIND_TEXT_CAPACITY = 128;  // characters, with the terminating zero

    CTextView();
    ~CTextView() override;

    // Creates the control as a visible child of `parent`, read-only, with the
    // system's icon-title font and without word wrap. Null on failure.
    HWND Create(HWND parent, const RECT& rect = RECT{0, 0, 0, 0});

    // Replaces the text by the document's bytes in the encoding they look like
    // (UTF-16 or the ANSI code page), up to the first zero.
    void SetDocumentText(const BYTE* bytes, size_t size);
    // Replaces the text by bytes known to be UTF-16: size / 2 code units, up to
    // the first zero.
    void SetUtf16Text(const BYTE* bytes, size_t size);
    // Replaces the text by text already decoded, up to its first zero. A long
    // text goes in as its first screens at once and the rest right after they
    // are first painted; a message that needs the whole text (reading,
    // searching, selecting, scrolling, input) has the rest put in first.
    void SetText(std::wstring text);
    // The rest of the text set last is still to go into the control.
    bool TextPending() const { return m_restAt < m_rest.size(); }
    // Puts the rest of the text into the control now, keeping the selection
    // and the scroll position.
    void CompleteText();

    void ToggleWordWrap();
    bool WordWrap() const { return m_wordWrap; }

    // The font dialog; the chosen font becomes the font of the whole text.
    void ChooseTextFont();
    // Makes a font from `font` the font of the whole text.
    bool ApplyFont(const LOGFONTW& font);
    HFONT Font() const { return m_font; }

    // Opens the find dialog or, when it is open, gives it the keyboard focus.
    void ShowFindDialog();
    // Searches once for the stored text with the stored options from the
    // selection's far end, without wrapping around; selects the match.
    // `reverse` searches against the stored direction (find previous).
    bool FindNextMatch(bool reverse = false);
    // The find-next (or, reversed, find-previous) command: the find dialog
    // when nothing was searched for yet, otherwise one search, with a beep
    // when it finds nothing.
    void FindNextCommand(bool reverse = false);
    bool HasSearchText() const { return m_findWhat[0] != L'\0'; }
    // The find dialog's window, or null while it is closed.
    HWND FindDialogWindow() const;

    // Puts the selected text on the clipboard as Unicode text, paragraphs
    // ended by "\r\n", exactly as long as the selection (the control's own
    // copy leaves stray zeros at the end of the block). WM_COPY does this.
    void CopySelection();

    // Lets the find dialog handle its keyboard navigation (Tab, Enter, Escape,
    // arrows); true when the message was meant for the dialog and is consumed.
    bool PreTranslate(MSG* msg);

    // Search text and options as the find dialog last reported them.
    const wchar_t* FindWhat() const { return m_findWhat; }
    bool MatchCase() const { return m_matchCase; }
    bool WholeWord() const { return m_wholeWord; }
    bool SearchDown() const { return m_searchDown; }
    // Sets the search text (cut to FIND_TEXT_CAPACITY - 1 characters) and options.
    void SetSearch(const wchar_t* text, bool matchCase, bool wholeWord, bool searchDown);

    // Page margins for printing in thousandths of an inch (left, top, right, bottom).
    RECT& Margins() { return m_margins; }
    // Character position at which each printed page starts.
    std::vector<LONG>& PageStarts() { return m_pageStarts; }
    int PageCount() const { return static_cast<int>(m_pageStarts.size()); }

    // Printing (TextPrinting.cpp). Breaks the text into pages for a printer's
    // device context with the current margins; false without a context.
    bool Paginate(HDC printerDC);
    // Draws page `index` of the last pagination on a page of `dc` (a printer
    // or a recording on one); false when there is no such page.
    bool PrintPage(int index, HDC dc);

    bool ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                              LRESULT& result) override;

protected:
    const wchar_t* ClassName() const override;

private:
    void StreamText(views::TextDecoder& decoder);
    void StreamIn(views::TextDecoder& decoder, WPARAM format);
    size_t LinesOnScreen() const;
    void ApplyWordWrap();
    void OnFindNotification(LPARAM lParam);
    void CloseFindDialog();

    wchar_t m_findWhat[FIND_TEXT_CAPACITY];
    bool m_matchCase = false;
    bool m_wholeWord = false;
    bool m_wordWrap = false;
    bool m_searchDown = true;
    HFONT m_font = nullptr;
    winkit::FindReplaceDialog* m_findDialog = nullptr;
    RECT m_margins = {1000, 1000, 1000, 1000};
    std::vector<LONG> m_pageStarts;
    bool m_formatsPages = true;  // the control formats pages itself (else PlainTextPages)
    bool m_textIn = false;  // the document's text has been set
    bool m_firstPaintReported = false;
    std::wstring m_rest;  // the text set last, of which m_rest[m_restAt...] is not yet in the control
    size_t m_restAt = 0;
};

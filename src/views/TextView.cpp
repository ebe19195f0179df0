#include "views/TextView.h"

#include <commdlg.h>
#include <richedit.h>

#include <cwchar>
#include <new>
#include <utility>

#include "winkit/WinUtil.h"
#include "views/RichEditLibrary.h"
#include "views/RichEditText.h"
#include "views/TextDecoding.h"
#include "views/TextFirstScreens.h"
#include "views/WholeTextMessages.h"
#include "base/StartTrace.h"
#include "winkit/AppModule.h"
#include "winkit/FindReplaceDialog.h"

namespace {

constexpr DWORD WINDOW_STYLE = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VSCROLL |
                         WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL;
// The control's own limit would cut a long document off (its default is 32K characters).
constexpr LPARAM TEXT_LIMIT = 0x7FFFFFFE;
// Told to the debugger once a new text is first painted; the benchmark times
// the opening of texts by it.
constexpr char FIRST_PAINT_MESSAGE[] = "TavrelReader: first text lines painted\n";

// Posted by the first paint of a text whose rest is still to go in.
UINT CompleteTextMessage() {
    static const UINT message = RegisterWindowMessageW(L"TavrelReader.CompleteText");
    return message;
}

views::TextDecoder Utf16Decoder(const wchar_t* text, size_t units) {
    return views::TextDecoder::Utf16(reinterpret_cast<const BYTE*>(text), units * sizeof(wchar_t));
}

void SimpleBeep() {
    MessageBeep(0xFFFFFFFF);
}

// Feeds the control the decoder's text, one buffer at a time.
DWORD CALLBACK ReadTextPiece(DWORD_PTR cookie, LPBYTE buffer, LONG bytes, LONG* written) {
    auto* decoder = reinterpret_cast<views::TextDecoder*>(cookie);
    size_t units = decoder->Read(reinterpret_cast<wchar_t*>(buffer),
                                 static_cast<size_t>(bytes) / sizeof(wchar_t));
    *written = static_cast<LONG>(units * sizeof(wchar_t));
    return 0;
}

}  // namespace

CTextView::CTextView() : m_findWhat() {}

CTextView::~CTextView() {
    // The window goes first, while this object can still handle its last messages.
    DestroyWindow();
    if (m_font)
        DeleteObject(m_font);
}

const wchar_t* CTextView::ClassName() const {
    return RICHEDIT_CLASSW;  // the control is created with the system's class and subclassed
}

HWND CTextView::Create(HWND parent, const RECT& rect) {
    if (!views::LoadRichEdit())
        return nullptr;
    HWND hwnd = CreateWindowExW(WS_EX_CLIENTEDGE, RICHEDIT_CLASSW, nullptr, WINDOW_STYLE, rect.left,
                                rect.top, rect.right - rect.left, rect.bottom - rect.top, parent,
                                nullptr, winkit::Module().Instance(), nullptr);
    if (!hwnd)
        return nullptr;
    if (!SubclassWindow(hwnd)) {
        ::DestroyWindow(hwnd);
        return nullptr;
    }
    // One format for the whole text and no undo history: the view only shows
    // plain text, and a large document loads much faster without them.
    SendMessageW(hwnd, EM_SETTEXTMODE, TM_PLAINTEXT, 0);
    SendMessageW(hwnd, EM_SETUNDOLIMIT, 0, 0);
    SendMessageW(hwnd, EM_EXLIMITTEXT, 0, TEXT_LIMIT);
    SendMessageW(hwnd, EM_SETREADONLY, TRUE, 0);
    LOGFONTW iconTitle = {};
    if (SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof(iconTitle), &iconTitle, 0))
        ApplyFont(iconTitle);
    ApplyWordWrap();
    return hwnd;
}

void CTextView::SetDocumentText(const BYTE* bytes, size_t size) {
    views::TextDecoder decoder = views::TextDecoder::Detect(bytes, size);
    StreamText(decoder);
}

void CTextView::SetUtf16Text(const BYTE* bytes, size_t size) {
    views::TextDecoder decoder = views::TextDecoder::Utf16(bytes, size);
    StreamText(decoder);
}

void CTextView::SetText(std::wstring text) {
    text.resize(std::wcslen(text.c_str()));
    size_t first = views::FirstScreensLength(text, LinesOnScreen());
    views::TextDecoder decoder = Utf16Decoder(text.c_str(), first);
    StreamText(decoder);
    if (first < text.size()) {
        m_rest = std::move(text);
        m_restAt = first;
    }
}

size_t CTextView::LinesOnScreen() const {
    // The height of the screen the view is on, in lines of its font: the
    // frame can grow no larger before the rest of a text is in.
    constexpr size_t FALLBACK_LINES = 200;
    HWND hwnd = Hwnd();
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    HDC dc = hwnd ? GetDC(hwnd) : nullptr;
    if (!dc)
        return FALLBACK_LINES;
    HGDIOBJ old = m_font ? SelectObject(dc, m_font) : nullptr;
    TEXTMETRICW metrics = {};
    bool measured = GetTextMetricsW(dc, &metrics) && metrics.tmHeight > 0 &&
                    GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor);
    if (old)
        SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    if (!measured)
        return FALLBACK_LINES;
    LONG height = monitor.rcMonitor.bottom - monitor.rcMonitor.top;
    return static_cast<size_t>(height > 0 ? height : 0) / static_cast<size_t>(metrics.tmHeight) + 1;
}

void CTextView::StreamIn(views::TextDecoder& decoder, WPARAM format) {
    // Streamed as plain text: never taken for rich text, whatever it starts with,
    // and never held as one more complete copy on the way in.
    EDITSTREAM stream = {};
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&decoder);
    stream.pfnCallback = ReadTextPiece;
    SendMessageW(Hwnd(), EM_STREAMIN, format, reinterpret_cast<LPARAM>(&stream));
}

void CTextView::StreamText(views::TextDecoder& decoder) {
    std::wstring().swap(m_rest);  // a new text replaces what was left of the last
    m_restAt = 0;
    HWND hwnd = Hwnd();
    if (!hwnd)
        return;
    StreamIn(decoder, SF_TEXT | SF_UNICODE);
    CHARRANGE start = {0, 0};
    SendMessageW(hwnd, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&start));
    // The control may have painted the first part while taking the text in:
    // the document is on screen at the next paint, which this asks for.
    m_textIn = true;
    InvalidateRect(hwnd, nullptr, FALSE);
}

void CTextView::CompleteText() {
    if (!TextPending())
        return;
    // Taken out first: the messages below pass through this view again.
    std::wstring text = std::move(m_rest);
    size_t at = m_restAt;
    std::wstring().swap(m_rest);
    m_restAt = 0;
    HWND hwnd = Hwnd();
    if (!hwnd)
        return;
    CHARRANGE selection = {};
    POINT scroll = {};
    // Not drawn meanwhile: the move of the selection to the end would scroll
    // the view there until the rest is in.
    SendMessageW(hwnd, WM_SETREDRAW, FALSE, 0);
    SendMessageW(hwnd, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    SendMessageW(hwnd, EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll));
    // Positions as the control counts them: one per paragraph end.
    GETTEXTLENGTHEX length = {GTL_NUMCHARS | GTL_PRECISE, 1200};
    LONG units = static_cast<LONG>(SendMessageW(hwnd, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0));
    CHARRANGE end = {units, units};
    SendMessageW(hwnd, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&end));
    // Replacing the empty selection at the end appends (a stream into the
    // selection replaces the whole text under Wine). Read-only keeps the user
    // from changing the text, and some versions of the control the program too.
    SendMessageW(hwnd, EM_SETREADONLY, FALSE, 0);
    SendMessageW(hwnd, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str() + at));
    SendMessageW(hwnd, EM_SETREADONLY, TRUE, 0);
    SendMessageW(hwnd, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    SendMessageW(hwnd, EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll));
    SendMessageW(hwnd, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
}

void CTextView::ToggleWordWrap() {
    m_wordWrap = !m_wordWrap;
    ApplyWordWrap();
}

void CTextView::ApplyWordWrap() {
    // No target device; line width 0 wraps at the window's width, 1 does not wrap.
    if (Hwnd())
        SendMessageW(Hwnd(), EM_SETTARGETDEVICE, 0, m_wordWrap ? 0 : 1);
}

void CTextView::ChooseTextFont() {
    LOGFONTW font = {};
    if (m_font)
        GetObjectW(m_font, sizeof(font), &font);
    CHOOSEFONTW choose = {};
    choose.lStructSize = sizeof(choose);
    choose.hwndOwner = GetAncestor(Hwnd(), GA_ROOT);
    choose.lpLogFont = &font;
    choose.Flags = CF_SCREENFONTS | CF_EFFECTS | (m_font ? CF_INITTOLOGFONTSTRUCT : 0);
    // The colour the dialog offers with the effects is not applied.
    if (ChooseFontW(&choose))
        ApplyFont(font);
}

bool CTextView::ApplyFont(const LOGFONTW& font) {
    HFONT created = CreateFontIndirectW(&font);
    if (!created)
        return false;
    SendMessageW(Hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(created), TRUE);
    if (m_font)
        DeleteObject(m_font);
    m_font = created;
    return true;
}

void CTextView::ShowFindDialog() {
    if (m_findDialog) {
        ::SetFocus(m_findDialog->Hwnd());
        return;
    }
    DWORD flags = (m_matchCase ? FR_MATCHCASE : 0) | (m_wholeWord ? FR_WHOLEWORD : 0) |
                  (m_searchDown ? FR_DOWN : 0);
    auto* dialog = new (std::nothrow) winkit::FindReplaceDialog();
    HWND window = dialog ? dialog->Create(true, m_findWhat, nullptr, flags, Hwnd()) : nullptr;
    if (!window) {
        delete dialog;
        SimpleBeep();
        return;
    }
    m_findDialog = dialog;
    ShowWindow(window, SW_SHOW);
}

HWND CTextView::FindDialogWindow() const {
    return m_findDialog ? m_findDialog->Hwnd() : nullptr;
}

void CTextView::SetSearch(const wchar_t* text, bool matchCase, bool wholeWord, bool searchDown) {
    m_findWhat[0] = L'\0';
    if (text)
        lstrcpynW(m_findWhat, text, FIND_TEXT_CAPACITY);
    m_matchCase = matchCase;
    m_wholeWord = wholeWord;
    m_searchDown = searchDown;
}

bool CTextView::FindNextMatch(bool reverse) {
    if (!Hwnd() || !HasSearchText())
        return false;
    bool down = m_searchDown != reverse;
    CHARRANGE selection = {};
    SendMessageW(Hwnd(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    FINDTEXTEXW find = {};
    find.lpstrText = m_findWhat;
    // Down: from the selection's end to the end of the text; up: from its start
    // back to the beginning. Either way the search never wraps around.
    find.chrg = down ? CHARRANGE{selection.cpMax, -1} : CHARRANGE{selection.cpMin, 0};
    WPARAM flags = (down ? FR_DOWN : 0) | (m_matchCase ? FR_MATCHCASE : 0) |
                   (m_wholeWord ? FR_WHOLEWORD : 0);
    if (SendMessageW(Hwnd(), EM_FINDTEXTEXW, flags, reinterpret_cast<LPARAM>(&find)) < 0)
        return false;
    SendMessageW(Hwnd(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&find.chrgText));
    SendMessageW(Hwnd(), EM_SCROLLCARET, 0, 0);
    return true;
}

void CTextView::FindNextCommand(bool reverse) {
    if (!HasSearchText())
        ShowFindDialog();
    else if (!FindNextMatch(reverse))
        SimpleBeep();
}

bool CTextView::PreTranslate(MSG* msg) {
    HWND dialog = FindDialogWindow();
    return dialog && msg && IsDialogMessageW(dialog, msg);
}

void CTextView::OnFindNotification(LPARAM lParam) {
    winkit::FindReplaceDialog* dialog = winkit::FindReplaceDialog::FromNotification(lParam);
    if (!dialog) {
        SimpleBeep();
        return;
    }
    if (dialog->FindNext()) {
        SetSearch(dialog->FindString(), dialog->MatchCase(), dialog->MatchWholeWord(),
                  dialog->SearchDown());
        if (!FindNextMatch())
            SimpleBeep();
    } else if (dialog->IsTerminating() && !dialog->ReplaceCurrent() && !dialog->ReplaceAll()) {
        if (dialog == m_findDialog)
            m_findDialog = nullptr;  // its window is going; the object goes with it
    }
}

void CTextView::CloseFindDialog() {
    if (!m_findDialog)
        return;
    HWND dialog = m_findDialog->Hwnd();
    m_findDialog = nullptr;
    if (dialog)
        ::DestroyWindow(dialog);  // deletes the dialog object
}

void CTextView::CopySelection() {
    HWND hwnd = Hwnd();
    CHARRANGE selection = {};
    if (hwnd)
        SendMessageW(hwnd, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    // Nothing selected: the clipboard keeps what it has, as the control's own copy does.
    if (selection.cpMax <= selection.cpMin)
        return;
    // A paragraph end becomes "\r\n": at most twice the selection's length.
    std::wstring text =
        views::RichEditText(hwnd, 2 * static_cast<size_t>(selection.cpMax - selection.cpMin), GT_SELECTION | GT_USECRLF);
    if (!OpenClipboard(hwnd))
        return;
    EmptyClipboard();
    CopyTextToClipboard(text.c_str());
    CloseClipboard();
}

bool CTextView::ProcessWindowMessage(HWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (msg == WM_PAINT && m_textIn && !m_firstPaintReported) {
        result = DefaultProc(msg, wParam, lParam);
        m_firstPaintReported = true;
        starttrace::ReportFirstPagePainted();
        // For the benchmark of long texts, which waits for this line.
        OutputDebugStringA(FIRST_PAINT_MESSAGE);
        // The rest follows at once: posted, it comes before any input.
        if (TextPending())
            PostMessageW(Hwnd(), CompleteTextMessage(), 0, 0);
        return true;
    }
    if (msg == CompleteTextMessage()) {
        CompleteText();
        result = 0;
        return true;
    }
    if (TextPending() && views::NeedsWholeText(msg))
        CompleteText();
    if (msg == winkit::FindReplaceDialog::NotificationMessage()) {
        OnFindNotification(lParam);
        result = 0;
        return true;
    }
    if (msg == WM_COPY) {
        CopySelection();
        result = 0;
        return true;
    }
    if (msg == WM_DESTROY)
        CloseFindDialog();  // the dialog belongs to the frame's window, not to this child
    return false;
}

// Opening and closing documents. A new document is read, told and (PDF and
// XPS) opened by its engine before it replaces the one on screen: an open
// that fails, or whose password the user cancels, leaves the current
// document as it was.
#include "app/MainFrame.h"

#include <commdlg.h>

#include "app/AboutDlg.h"
#include "app/DocumentSource.h"
#include "app/ProcessList.h"
#include "app/PropertyDlg.h"
#include "app/ResourceIds.h"
#include "app/ShownText.h"
#include "app/TextShownPart.h"
#include "app/Strings.h"
#include "TvPdfViewer/Viewer.h"
#include "base/StartTrace.h"
#include "winkit/MessageLoop.h"

namespace {

constexpr DWORD WORD_RESTART_DELAY_MS = 500;
// Reads of at least this many bytes show their progress on the loading panel.
constexpr uint64_t PROGRESS_FROM_BYTES = 16u << 20;
// An open that is over sooner shows no loading panel: the frame goes straight
// to the document, without a flash.
constexpr DWORD LOADING_PANEL_DELAY_MS = 150;
// Texts and images from these sizes on take their view a while to take in.
constexpr uint32_t LONG_TEXT_BYTES = 256u << 10;
constexpr uint32_t LONG_IMAGE_BYTES = 4u << 20;

// Whether the view will take long over the document's bytes. The UI thread
// cannot show the loading panel while the view takes them in, so it shows
// before, however quick the read was: for an Office document, whose server
// has to start, and for a large text (the rich-edit control is slow to take
// text in) or image. PDF and XPS views render on their own thread.
bool ViewTakesLong(int kind, uint32_t size) {
    if (kind == app::KindText)
        return size >= LONG_TEXT_BYTES;
    if (kind == app::KindImage)
        return size >= LONG_IMAGE_BYTES;
    return app::IsOfficeKind(kind);
}

class WaitCursor {
public:
    WaitCursor() : m_previous(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { SetCursor(m_previous); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR m_previous;
};

}  // namespace

void CMainFrame::ShowError(const std::wstring& text) {
    MessageBoxW(Hwnd(), text.c_str(), m_errorCaption.c_str(), MB_OK | MB_ICONERROR);
}

void CMainFrame::OpenDocument() {
    // Messages are pumped while the loading panel shows and while the worker
    // reads; commands arriving then are refused or held (see OnCommand and
    // WM_CLOSE), and an open never nests.
    if (m_opening)
        return;
    m_opening = true;
    m_openStartTick = GetTickCount();
    starttrace::Mark(starttrace::Milestone::OpenStarted);
    {
        WaitCursor wait;
        m_incoming = new app::DocumentRecord;
        if (m_incoming && ReadIncomingDocument())
            ReplaceDocument();
        else
            DiscardIncomingDocument();
    }
    m_opening = false;
    RunHeldRequests();
}

void CMainFrame::ReplaceDocument() {
    bool panel = IsWindowVisible(m_loadingPanel.Hwnd()) != FALSE;
    m_prevDocKind = m_docKind;
    CloseCurrentDocument();
    // The panel stays over the frame while the new view takes the document.
    if (panel)
        ShowWindow(m_loadingPanel.Hwnd(), SW_SHOWNA);
    m_document = m_incoming;
    m_incoming = nullptr;
    bool shown = ShowDocument();
    // An engine the view did not take (it could not be made) goes too.
    viewer::DiscardDocument(m_incomingEngine);
    m_incomingEngine = nullptr;
    if (shown)
        UpdateMenusForKind();
    else
        CloseCurrentDocument();
}

void CMainFrame::DiscardIncomingDocument() {
    delete m_incoming;
    m_incoming = nullptr;
    viewer::DiscardDocument(m_incomingEngine);
    m_incomingEngine = nullptr;
    ShowWindow(m_loadingPanel.Hwnd(), SW_HIDE);
}

void CMainFrame::RunHeldRequests() {
    bool closeDocument = m_closeDocumentAfterOpen;
    bool closeWindow = m_closeWindowAfterOpen;
    bool resize = m_resizeOfficeAfterCall;
    bool open = m_openDialogAfterCall;
    m_closeDocumentAfterOpen = m_closeWindowAfterOpen = m_resizeOfficeAfterCall = m_openDialogAfterCall = false;
    // Posted: the open or the call may itself run inside a handler of this window.
    if (closeWindow) {
        PostMessageW(Hwnd(), WM_CLOSE, 0, 0);
        return;
    }
    if (closeDocument)
        CloseCurrentDocument();
    else if (resize)
        OnBackViewSized();
    if (open)
        PostMessageW(Hwnd(), WM_COMMAND, ID_FILE_OPEN, 0);
}

bool CMainFrame::ReadIncomingDocument() {
    app::LoadResult loaded = PrepareDocument();
    if (loaded != app::LoadResult::Loaded) {
        ShowWindow(m_loadingPanel.Hwnd(), SW_HIDE);
        ShowError(app::LoadResString(LoadErrorMessage(loaded)));
        return false;
    }
    starttrace::Mark(starttrace::Milestone::KindKnown);
    if (app::IsOfficeKind(m_incoming->kind) && !ConfirmDownloadedOfficeDocument())
        return false;
    if (app::IsPagedKind(m_incoming->kind)) {
        // The engine's parse is the last check, and the password is asked
        // here, naming the document; a cancelled password is no failure.
        bool cancelled = false;
        std::wstring shownName = app::ShownText(m_incoming->displayName);
        viewer::DocumentSource source;
        source.data = m_incoming->bytes.get();
        source.size = m_incoming->size;
        source.kind = m_incoming->kind == app::KindXps ? viewer::DocumentKind::Xps : viewer::DocumentKind::Pdf;
        source.displayName = shownName.c_str();
        m_incomingEngine = viewer::OpenDocument(source, Hwnd(), &cancelled);
        if (!m_incomingEngine) {
            ShowWindow(m_loadingPanel.Hwnd(), SW_HIDE);
            if (!cancelled)
                ShowError(app::LoadResString(IDS_FORMAT_ERROR));
            return false;
        }
        // A PDF's author is read by the one parse of the open, the engine's
        // (an XPS package's was read with its kind).
        if (m_incoming->kind == app::KindPdf)
            m_incoming->creator = viewer::DocumentAuthor(m_incomingEngine);
    }
    return true;
}

bool CMainFrame::ShowDocument() {
    // The creator is known once the document is read.
    m_loadingPanel.SetLines(app::ShownText(m_document->creator), app::ShownText(m_document->contact));
    RedrawWindow(m_loadingPanel.Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // Word may still be shutting down the previous document's server.
    if (m_document->kind == app::KindWord && m_prevDocKind == app::KindWord &&
        app::IsProcessRunning(L"winword.exe"))
        Sleep(WORD_RESTART_DELAY_MS);

    if (ViewTakesLong(m_document->kind, m_document->size) && !IsWindowVisible(m_loadingPanel.Hwnd()))
        ShowLoadingPanel();
    m_docKind = m_document->kind;
    m_printEnabled = true;
    bool shown = Dispatch();
    starttrace::Mark(starttrace::Milestone::DocumentInView);
    // Texts and pictures print, paginate and preview on the default printer,
    // opened once their first page is on screen; Office and PDF/XPS documents
    // ask for theirs when they print.
    if (shown && IsPrintableKind()) {
        m_printerOpenDue = true;
        PostMessageW(Hwnd(), OPEN_DEFAULT_PRINTER, 0, 0);
    }
    m_document->ReleaseBytes();  // every view keeps what it needs
    if (!shown)
        return false;

    std::wstring title = app::ShownText(m_document->displayName) + L" - " + app::LoadResString(IDR_MAINFRAME);
    std::wstring creator = app::ShownText(m_document->creator);
    if (!creator.empty())
        title += L"（" + creator + L"）";
    title += app::PartialTextTitle(*m_document);
    SetWindowTextW(Hwnd(), title.c_str());
    ShowWindow(m_loadingPanel.Hwnd(), SW_HIDE);
    SetFocus(DocumentViewWindow());
    // A long text is shown in part: the user hears how much, once.
    std::wstring notice = app::PartialTextNotice(*m_document);
    if (!notice.empty()) {
        // The first page shows, and the rest of the text goes in, before the
        // box: it would stay blank while the rest goes in.
        if (m_textView) {
            RedrawWindow(Hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            m_textView->CompleteText();
        }
        MessageBoxW(Hwnd(), notice.c_str(), app::LoadResString(IDS_WARNING_CAPTION).c_str(), MB_OK | MB_ICONWARNING);
    }
    return true;
}

UINT CMainFrame::LoadErrorMessage(app::LoadResult result) {
    switch (result) {
    case app::LoadResult::Unreadable:
        return IDS_DATA_ERROR;
    case app::LoadResult::OutOfMemory:
        return IDS_OUT_OF_MEMORY;
    case app::LoadResult::NotFound:
        return IDS_FILE_NOT_FOUND;
    case app::LoadResult::AccessDenied:
        return IDS_FILE_ACCESS_DENIED;
    case app::LoadResult::IsFolder:
        return IDS_FILE_IS_FOLDER;
    default:
        return IDS_FORMAT_ERROR;
    }
}

void CMainFrame::ShowLoadingPanel() {
    RECT rc;
    GetClientRect(Hwnd(), &rc);
    HWND panel = m_loadingPanel.Hwnd();
    // While the new document is read it is not yet the frame's document.
    const app::DocumentRecord* document = m_incoming ? m_incoming : m_document;
    if (document)
        m_loadingPanel.SetLines(app::ShownText(document->creator), app::ShownText(document->contact));
    m_loadingPanel.SetProgress(-1);
    SetWindowPos(panel, HWND_TOP, 0, 0, rc.right, rc.bottom, SWP_NOACTIVATE);
    InvalidateRect(panel, nullptr, TRUE);
    ShowWindow(panel, SW_SHOW);
    winkit::PumpPendingMessages();
    UpdateWindow(panel);
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    starttrace::Mark(starttrace::Milestone::LoadingPanelShown);
}

DWORD WINAPI CMainFrame::PrepareWorker(void* param) {
    auto* frame = static_cast<CMainFrame*>(param);
    HWND panel = frame->m_loadingPanel.Hwnd();
    // Only a long read shows its progress; the panel hears of it by messages.
    app::ReadProgress progress = [panel](uint64_t done, uint64_t total) {
        if (total >= PROGRESS_FROM_BYTES)
            CMaskPanel::PostProgress(panel, static_cast<int>(done * 1000 / total));
    };
    app::DocumentRecord& record = *frame->m_incoming;
    frame->m_loadResult = frame->m_provider->LoadDocument(frame->m_docPath, record, progress);
    // A text is decoded here too, not on the UI thread.
    if (frame->m_loadResult == app::LoadResult::Loaded && record.kind == app::KindText)
        frame->m_loadResult = app::PrepareShownText(record);
    starttrace::Mark(starttrace::Milestone::BytesRead);
    return 0;
}

app::LoadResult CMainFrame::PrepareDocument() {
    // The worker alone touches the record and the result meanwhile: everything
    // that could reach them from the UI thread is held while m_opening is set,
    // so the UI thread keeps pumping (the panel repaints, and a keyboard hook
    // of this thread never makes the desktop wait).
    m_loadResult = app::LoadResult::Unreadable;
    HANDLE worker = CreateThread(nullptr, 0, PrepareWorker, this, 0, nullptr);
    if (!worker)
        return app::LoadResult::Unreadable;
    // The loading panel once the open has lasted LOADING_PANEL_DELAY_MS.
    bool panelShown = false;
    for (;;) {
        DWORD elapsed = GetTickCount() - m_openStartTick;
        DWORD timeout = panelShown ? INFINITE : elapsed < LOADING_PANEL_DELAY_MS ? LOADING_PANEL_DELAY_MS - elapsed : 0;
        DWORD woken = MsgWaitForMultipleObjects(1, &worker, FALSE, timeout, QS_ALLINPUT);
        if (woken == WAIT_OBJECT_0 + 1) {
            winkit::PumpPendingMessages();
        } else if (woken == WAIT_TIMEOUT) {
            ShowLoadingPanel();
            panelShown = true;
        } else {
            break;
        }
    }
    CloseHandle(worker);
    winkit::PumpPendingMessages();  // the worker's last progress, before the next open's panel
    return m_loadResult;
}

void CMainFrame::CloseCurrentDocument() {
    HWND hwnd = Hwnd();
    LeavePrintPreview();
    SetWindowTextW(hwnd, app::LoadResString(IDR_MAINFRAME).c_str());
    m_printEnabled = false;
    DestroyViews();
    m_docKind = app::KindNone;
    delete m_document;
    m_document = nullptr;
    KillTimer(hwnd, OPEN_TIMER);
    m_startupOpenPending = false;
    ShowWindow(m_backView.Hwnd(), SW_SHOW);
    ShowWindow(m_loadingPanel.Hwnd(), SW_HIDE);
    SetClientWindow(m_backView.Hwnd());
    UpdateMenusForKind();
}

void CMainFrame::ShowOpenDialog() {
    std::wstring filter = app::OpenDialogFilter();
    std::wstring file(32768, L'\0');
    OPENFILENAMEW ofn = {};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = GetActiveWindow();
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = &file[0];
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_HIDEREADONLY | OFN_FILEMUSTEXIST |
                OFN_PATHMUSTEXIST;
    if (!GetOpenFileNameW(&ofn))
        return;
    m_docPath = file.c_str();
    OpenDocument();
}

void CMainFrame::ShowProperties() {
    if (!m_document)
        return;
    CPropertyDlg dialog(m_document);
    dialog.DoModal(GetActiveWindow());
}

void CMainFrame::ShowAbout() {
    CAboutDlg dialog;
    dialog.DoModal(GetActiveWindow());
}

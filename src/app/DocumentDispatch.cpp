// The view for the open document's kind. Each kind has one small seam here;
// a kind whose view the reader does not have fails like a kind with no view.
#include "app/MainFrame.h"

#include <cstdlib>
#include <new>
#include <string>
#include <utility>

#include "TvOfficeFrame/BoundedCall.h"
#include "TvPdfViewer/Viewer.h"
#include "base/StartTrace.h"
#include "app/ResourceIds.h"
#include "app/Strings.h"
#include "winkit/AppModule.h"

bool CMainFrame::Dispatch() {
    if (m_docKind == app::KindText)
        return DispatchText();
    if (m_docKind == app::KindImage)
        return DispatchImage();
    if (app::IsOfficeKind(m_docKind))
        return DispatchOffice();
    if (app::IsPagedKind(m_docKind))
        return DispatchPaged();
    return false;
}

bool CMainFrame::DispatchText() {
    ShowWindow(m_backView.Hwnd(), SW_HIDE);
    m_textView = new CTextView;
    // The view makes itself read-only and takes the icon-title font.
    if (!m_textView || !m_textView->Create(Hwnd()))
        return false;
    starttrace::Mark(starttrace::Milestone::ViewCreated);
    SetClientWindow(m_textView->Hwnd());
    // Decoded on the preparation worker (PrepareWorker).
    m_textView->SetText(std::move(m_document->shownText));
    return true;
}

bool CMainFrame::DispatchImage() {
    ShowWindow(m_backView.Hwnd(), SW_HIDE);
    m_imageView = new CImageView;
    if (!m_imageView || !m_imageView->Create(Hwnd()))
        return false;
    starttrace::Mark(starttrace::Milestone::ViewCreated);
    SetClientWindow(m_imageView->Hwnd());
    // A picture that cannot be decoded is a document that cannot be opened.
    if (!m_imageView->LoadImageBytes(m_document->bytes.get(), m_document->size)) {
        ShowError(app::LoadResString(IDS_FORMAT_ERROR));
        return false;
    }
    return true;
}

bool CMainFrame::DispatchOffice() {
    // The background view stays the client window and hosts the document.
    ShowWindow(m_backView.Hwnd(), SW_SHOW);
    m_officeFrame = new COfficeFrame;
    if (!m_officeFrame)
        return false;
    m_officeFrame->m_hwnd = m_backView.Hwnd();
    HRESULT hr = m_officeFrame->Open(m_document->bytes.get(), m_document->size, m_docKind,
                                     m_document->textFormat);
    if (SUCCEEDED(hr) && m_officeFrame->Resize() == office::SERVER_TIMEOUT)
        hr = office::SERVER_TIMEOUT;
    if (FAILED(hr)) {
        ShowError(OfficeInstallationMessage());
        return false;
    }
    m_backView.SetSizeHandler([this] { OnBackViewSized(); });
    return true;
}

bool CMainFrame::ConfirmDownloadedOfficeDocument() {
    // The document's application runs whatever the document holds: a file
    // from the Internet reaches it only when the user says so, as a browser
    // asks before it opens a download.
    if (!app::source::IsUntrustedZone(m_zoneReader(m_docPath)))
        return true;
    return MessageBoxW(Hwnd(), app::LoadResString(IDS_DOWNLOADED_QUESTION).c_str(),
                       app::LoadResString(IDS_WARNING_CAPTION).c_str(),
                       MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

std::wstring CMainFrame::OfficeInstallationMessage() const {
    return L"请确认您已经正确安装 Microsoft Office " + std::wstring(app::OfficeApplicationName(m_docKind)) + L" 软件！";
}

void CMainFrame::CallOffice(const std::function<void(COfficeFrame&)>& command) {
    if (!m_officeFrame || Busy())
        return;
    ++m_officeCalls;
    command(*m_officeFrame);
    --m_officeCalls;
    CloseIfOfficeServerHung();
    RunHeldRequests();
}

void CMainFrame::OnBackViewSized() {
    if (!m_officeFrame)
        return;
    if (Busy()) {
        m_resizeOfficeAfterCall = true;
        return;
    }
    ++m_officeCalls;
    HRESULT hr = m_officeFrame->Resize();
    --m_officeCalls;
    // Inside a size change of our own windows: the rest waits for the queue.
    if (hr == office::SERVER_TIMEOUT)
        PostMessageW(Hwnd(), OFFICE_SERVER_HUNG, 0, 0);
    if (HasHeldRequests())
        PostMessageW(Hwnd(), RUN_HELD_REQUESTS, 0, 0);
}

void CMainFrame::CloseIfOfficeServerHung() {
    if (!m_officeFrame || !m_officeFrame->ServerHung())
        return;
    ShowError(OfficeInstallationMessage());
    CloseCurrentDocument();
}

bool CMainFrame::DispatchPaged() {
    ShowWindow(m_backView.Hwnd(), SW_HIDE);
    m_viewer = viewer::Create(Hwnd(), winkit::Module().Instance());
    if (!m_viewer) {
        ShowError(L"创建对象窗口实例失败");
        return false;
    }
    starttrace::Mark(starttrace::Milestone::ViewCreated);
    // The frame's own menus and toolbar carry the viewer's commands.
    viewer::ShowToolbar(false);
    SetClientWindow(m_viewer->hwndFrame);
    // The engine was opened before the previous document went.
    ViewerEngine* engine = m_incomingEngine;
    m_incomingEngine = nullptr;
    return viewer::ShowDocument(engine);
}

HWND CMainFrame::DocumentViewWindow() const {
    if (m_textView)
        return m_textView->Hwnd();
    if (m_imageView)
        return m_imageView->Hwnd();
    if (m_viewer)
        return m_viewer->hwndFrame;
    if (m_officeFrame && m_officeFrame->DocumentWindow())
        return m_officeFrame->DocumentWindow();
    return m_backView.Hwnd();
}

void CMainFrame::DestroyViews() {
    if (m_officeFrame) {
        m_backView.SetSizeHandler(nullptr);
        // The close calls the server too: what arrives meanwhile is held.
        ++m_officeCalls;
        m_officeFrame->Close();
        --m_officeCalls;
        delete m_officeFrame;
        m_officeFrame = nullptr;
        InvalidateRect(m_backView.Hwnd(), nullptr, TRUE);
        if (!Busy() && HasHeldRequests())
            PostMessageW(Hwnd(), RUN_HELD_REQUESTS, 0, 0);
    }
    if (m_viewer) {
        // A presentation ends with its document, and the frame's full
        // screen with it.
        if (viewer::QueryState().presentation)
            LeaveFullScreen();
        viewer::Destroy();
        free(m_viewer);
        m_viewer = nullptr;
    }
    // The views' destructors destroy their windows first.
    delete m_textView;
    m_textView = nullptr;
    delete m_imageView;
    m_imageView = nullptr;
}

// The reader's only top-level window: command bar and toolbars in a rebar, one
// view below them, command routing by document kind, full screen, help.
#pragma once
#include <windows.h>
#include <shellapi.h>

#include <functional>
#include <string>

#include "TvOfficeFrame/OfficeFrame.h"
#include "app/BackView.h"
#include "app/DocumentKinds.h"
#include "app/DocumentProvider.h"
#include "app/DocumentRecord.h"
#include "app/MaskPanel.h"
#include "app/source/DownloadZone.h"
#include "views/ImageView.h"
#include "views/TextView.h"

#include "TvPdfViewer/Viewer.h"
#include "winkit/CommandBar.h"
#include "winkit/FrameWindow.h"
#include "winkit/MessageLoop.h"
#include "winkit/PrintJob.h"
#include "winkit/PrintPreviewWindow.h"
#include "winkit/Printer.h"
#include "winkit/UpdateUI.h"

class CMainFrame : public winkit::FrameWindowImpl,
                   public winkit::UpdateUI,
                   public winkit::MessageFilter,
                   public winkit::IdleHandler,
                   public winkit::PrintJobInfo {
public:
    CMainFrame();
    ~CMainFrame() override;

    // Creates the frame window (title string 128, menu 128, accelerators 128).
    HWND CreateEx();
    // Before the first show: a window the system placed smaller than 80 % of
    // its monitor's work area gets that share, centred.
    void PlaceFirstWindow();

    void SetDocPath(const std::wstring& path) { m_docPath = path; }
    const std::wstring& DocPath() const { return m_docPath; }
    int DocKind() const { return m_docKind; }
    bool IsFullScreen() const { return m_fullScreen; }
    bool IsToolbarVisible() const { return m_toolbarVisible; }
    bool IsStatusBarVisible() const { return m_statusBarVisible; }
    // The status bar's text of a part: 0 the document's place, 1 the zoom.
    std::wstring StatusText(int part) const;
    bool IsPreviewMode() const { return m_previewMode; }
    HWND HintWindow() const { return m_hintButton; }
    // The Escape hook is installed only while full screen is on.
    bool HasEscapeHook() const { return m_escapeHook != nullptr; }
    HWND MainToolBar() const { return m_mainToolBar; }
    HWND PreviewToolBar() const { return m_previewToolBar; }
    HWND PreviewPageLabel() const { return m_previewPageLabel; }
    HMENU Menu() const { return m_cmdBar.GetMenu(); }
    HWND BackViewWindow() const { return m_backView.Hwnd(); }
    HWND LoadingPanelWindow() const { return m_loadingPanel.Hwnd(); }
    CTextView* TextView() const { return m_textView; }
    CImageView* ImageView() const { return m_imageView; }
    const ViewerWindows* Viewer() const { return m_viewer; }
    COfficeFrame* OfficeFrame() const { return m_officeFrame; }
    const app::DocumentRecord* Document() const { return m_document; }
    bool IsPrintEnabled() const { return m_printEnabled; }
    // Where OpenDocument gets documents from (plain files unless changed).
    void SetDocumentProvider(app::DocumentProvider* provider) { m_provider = provider; }
    // Where the zone a file was downloaded from is read (its zone mark unless
    // changed); an Office document from the Internet is hosted only when the
    // user agrees.
    using ZoneReader = int (*)(const std::wstring& path);
    void SetZoneReader(ZoneReader reader) { m_zoneReader = reader; }

    // Printing and print preview of text and image documents (MainFramePrint.cpp).
    void PrintTextOrImage();
    void TogglePrintPreview();
    void PageSetup();
    const winkit::PrintPreviewWindow& Preview() const { return m_preview; }
    bool HasPrinter() const { return m_printer.IsOpen(); }
    // The default printer of the open text or picture is still to be opened.
    bool PrinterOpenDue() const { return m_printerOpenDue; }
    const DEVMODEW* PrinterDevMode() const { return m_devMode.Get(); }
    // Where OpenDefaultPrinter takes the default printer's name from (the
    // user's profile settings unless changed).
    using PrinterNameLookup = std::wstring (*)();
    void SetDefaultPrinterLookup(PrinterNameLookup lookup) { m_printerLookup = lookup; }

    // The pages of text and image documents for print jobs and the preview.
    void PrePrintPage(UINT page, HDC dc) override;
    bool PrintPage(UINT page, HDC dc) override;
    void PostPrintPage(UINT page, HDC dc) override;
    bool IsValidPage(UINT page) override;

    // Rebuilds the File and View menus and the toolbar buttons for m_docKind.
    void UpdateMenusForKind();
    // Full screen is the frame's: with a PDF or XPS document the viewer
    // takes its full-screen or presentation look for as long as it lasts.
    void LeaveFullScreen();
    void ToggleFullScreen();
    void TogglePresentation();

    // Opens m_docPath (the open command, the start-up timer): the previous
    // document is closed first, whatever becomes of the new one.
    void OpenDocument();
    void CloseCurrentDocument();
    // The open dialog; a confirmed file becomes m_docPath and is opened.
    void ShowOpenDialog();
    void ShowProperties();
    void ShowAbout();

    bool PreTranslateMessage(MSG* msg) override;
    void OnIdle() override;
    bool ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                              LRESULT& result) override;

    // The file the help command opens: beside the executable.
    static std::wstring HelpFilePath();
    // The support page the online-support command opens.
    static std::wstring SupportPageAddress();

protected:
    const wchar_t* ClassName() const override { return L"TavrelReaderMainFrame"; }
    void AdjustClass(WNDCLASSEXW& wc) const override;

private:
    static constexpr UINT_PTR OPEN_TIMER = 1;  // waits to open the command-line path
    static constexpr UINT STARTUP_OPEN_MESSAGE = WM_APP + 42;  // posted by the frame's first paint
    static constexpr UINT_PTR HINT_TIMER = 5;  // starts the full-screen hint animation
    static constexpr UINT_PTR HINT_STEP_TIMER = 6;  // one step of that animation
    // Posted to itself: the hosted document's server stopped answering while
    // it was resized; requests held during such a call are to be run.
    static constexpr UINT OFFICE_SERVER_HUNG = WM_APP + 40;
    static constexpr UINT RUN_HELD_REQUESTS = WM_APP + 41;
    static constexpr UINT OPEN_DEFAULT_PRINTER = WM_APP + 43;  // posted by the open of a text or picture
    // Rebar bands, top to bottom: the menu, toolbar 128, the preview's toolbar 201.
    static constexpr int BAND_COMMAND_BAR = 0;
    static constexpr int BAND_MAIN_TOOL_BAR = 1;
    static constexpr int BAND_PREVIEW_TOOL_BAR = 2;
    // Room for "第 999 页 / 共 999 页" in the message font.
    static constexpr int PREVIEW_PAGE_LABEL_WIDTH = 150;

    // Creation and the window's own messages.
    void OnCreate();
    void OnDestroy();
    void OnTimer(UINT_PTR id);
    // The command-line path, trimmed, is opened once, from the message loop:
    // as soon as the empty frame has been painted. Until then the open timer
    // waits; it opens itself when the frame is not painted (hidden,
    // minimised) and retries while a command keeps the frame busy.
    void OnFramePainted();
    void OnOpenTimer();
    void OpenStartupDocument();
    void OnInitMenuPopup(HMENU popup);
    void SetClientWindow(HWND view);

    // Opening: the document read on a worker thread and (PDF and XPS) its
    // engine opened, all before it replaces the current one; then its view.
    bool ReadIncomingDocument();
    void ReplaceDocument();
    void DiscardIncomingDocument();
    bool ShowDocument();
    // Closing, resizing and opening held while a document opened or the
    // Office server was called, carried out now.
    void RunHeldRequests();
    bool HasHeldRequests() const {
        return m_closeDocumentAfterOpen || m_closeWindowAfterOpen || m_resizeOfficeAfterCall || m_openDialogAfterCall;
    }
    // Commands that arrive while a document opens, or while the Office server
    // is called (COM pumps messages meanwhile): held or refused.
    bool HoldCommandDuringOpen(UINT id);
    bool Busy() const { return m_opening || m_officeCalls > 0; }
    // An Office document from the Internet or a restricted zone: the user's answer.
    bool ConfirmDownloadedOfficeDocument();
    // The document read, and told, on a worker thread while this one pumps.
    app::LoadResult PrepareDocument();
    static DWORD WINAPI PrepareWorker(void* frame);
    static UINT LoadErrorMessage(app::LoadResult result);
    void ShowLoadingPanel();
    bool Dispatch();
    bool DispatchText();
    bool DispatchImage();
    bool DispatchOffice();
    bool DispatchPaged();
    HWND DocumentViewWindow() const;
    void ShowError(const std::wstring& text);

    void DestroyViews();

    // Commands (routing by kind).
    void OnCommand(UINT id);
    void OnZoom(UINT id);
    void OnFind(bool next);
    void OnFindPrevious();
    void OnTextCommand(UINT id);
    void OnPageCommand(UINT id);
    void OnOfficeZoom(UINT id);
    // Runs a command of the hosted Office document (see m_officeCalls); a
    // server that stopped answering ends with the installation message and
    // the document closed.
    void CallOffice(const std::function<void(COfficeFrame&)>& command);
    // The background view changed size: the hosted document follows, now or
    // once the running call or open is over.
    void OnBackViewSized();
    void CloseIfOfficeServerHung();
    std::wstring OfficeInstallationMessage() const;
    void OnViewerCommand(UINT id);
    bool HasViewerModel() const;
    void OnPageSetup();
    void OnPrintCommand();
    void OnPreviewCommand();
    void ToggleToolbar();
    void ToggleStatusBar();
    // The status bar's texts for the open document, refreshed when idle
    // (MainFrameStatus.cpp).
    void UpdateStatusBar();
    void OnStatusBarClick(int part);
    // The viewer's table of contents, layouts, presentation and history.
    void OnViewerViewCommand(UINT id);
    void UpdateViewerViewItems();
    // A file dropped from Explorer opens as if chosen in the open dialog.
    void OnDropFiles(HDROP drop);
    void ShowHelp();
    void ShowOnlineSupport();

    // Printing (MainFramePrint.cpp).
    void OpenDefaultPrinter();
    // Opens the default printer if the open left it due, after painting what
    // is waiting to be painted (the document's first page).
    void OpenDuePrinter();
    HDC CreatePrinterDC() const;
    bool PaginateText();
    // Text: the page breaks; any kind: false when there is no printer to print on.
    bool PreparePrintPages();
    bool PrintTextPage(UINT page, HDC dc);
    bool PrintImagePage(UINT page, HDC dc);
    bool IsPrintableKind() const;
    int PreviewLastPage() const;
    // Takes the printer and device mode the user confirmed in a print dialog.
    void UsePrinterFromDialog(HGLOBAL devMode, const std::wstring& deviceName);
    void EnterPrintPreview();
    void LeavePrintPreview();
    void PreviewStep(bool next);
    void ZoomPreview(UINT id);
    // Records page `page` of the preview, then RefreshPreview.
    void ShowPreviewPage(int page);
    // Repaints the preview and its page field.
    void RefreshPreview();

    // The commands whose enabled and checked states the frame drives.
    void UIAddEntries();

    // Full screen.
    void EnterFullScreen();
    // The frame alone grows so that the view covers the screen.
    void EnterFrameFullScreen();
    // The viewer's keys and commands ask the frame.
    void OnViewerFullScreenRequest(viewer::FullScreenRequest request);
    HWND CurrentViewWindow() const;
    void StartHintAnimation();
    void StepHintAnimation();
    void SetEscapeHookTarget();
    void ClearEscapeHookTarget();
    void InstallEscapeHook();
    void RemoveEscapeHook();
    static LRESULT CALLBACK EscapeHookProc(int code, WPARAM wParam, LPARAM lParam);

    int m_docKind = app::KindNone;
    int m_prevDocKind = app::KindNone;
    bool m_printEnabled = false;
    std::wstring m_docPath;
    std::wstring m_errorCaption;
    bool m_toolbarVisible = true;
    bool m_statusBarVisible = true;
    int m_statusBarWidth = -1;  // the client width its parts were laid out for
    bool m_fullScreen = false;
    bool m_previewMode = false;
    WINDOWPLACEMENT m_savedPlacement = {};
    RECT m_fullScreenRect = {};

    winkit::CommandBarCtrl m_cmdBar;
    HWND m_mainToolBar = nullptr;
    HWND m_previewToolBar = nullptr;
    HWND m_previewPageLabel = nullptr;  // on the preview toolbar
    HWND m_hintButton = nullptr;
    HFONT m_messageFont = nullptr;  // the full-screen hint's and the preview page field's
    CBackView m_backView;
    CMaskPanel m_loadingPanel;
    winkit::PrintPreviewWindow m_preview;
    winkit::Printer m_printer;
    bool m_printerOpenDue = false;
    winkit::DevModeBlock m_devMode;
    PrinterNameLookup m_printerLookup = winkit::DefaultPrinterName;
    app::DocumentRecord* m_document = nullptr;
    // The document being opened, until it replaces m_document, and its engine.
    app::DocumentRecord* m_incoming = nullptr;
    ViewerEngine* m_incomingEngine = nullptr;
    CTextView* m_textView = nullptr;
    CImageView* m_imageView = nullptr;
    ViewerWindows* m_viewer = nullptr;
    COfficeFrame* m_officeFrame = nullptr;
    app::DocumentProvider* m_provider = &app::FileDocuments();
    app::LoadResult m_loadResult = app::LoadResult::Unreadable;
    bool m_opening = false;
    DWORD m_openStartTick = 0;  // when the running open began
    // Calls into the Office server under way: COM pumps messages while the
    // server works, and the host's objects must stay as they are.
    int m_officeCalls = 0;
    bool m_closeDocumentAfterOpen = false;
    bool m_closeWindowAfterOpen = false;
    bool m_resizeOfficeAfterCall = false;
    bool m_openDialogAfterCall = false;
    ZoneReader m_zoneReader = app::source::DownloadZoneOf;
    HACCEL m_accel = nullptr;
    HHOOK m_escapeHook = nullptr;
    int m_hintStep = 0;
    bool m_filterRegistered = false;
    bool m_startupOpenPending = false;
    bool m_framePainted = false;
    int m_openTimerTicks = 0;
};

// The reader's only top-level window: command bar and toolbars in a rebar, one
// view below them, command routing by document kind, full screen, help.
#pragma once
#include <functional>
#include <string>

#include "app/BackView.h"
#include "app/DocumentKinds.h"
#include "app/DocumentProvider.h"
#include "app/DocumentRecord.h"
#include "app/MaskPanel.h"
#include "views/ImageView.h"
#include "views/TextView.h"

struct ViewerWindows;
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

    void SetDocPath(const std::wstring& path) { m_docPath = path; }
    const std::wstring& DocPath() const { return m_docPath; }
    int DocKind() const { return m_docKind; }
    bool IsFullScreen() const { return m_fullScreen; }
    bool IsToolbarVisible() const { return m_toolbarVisible; }
    bool IsPreviewMode() const { return m_previewMode; }
    HWND HintWindow() const { return m_hintButton; }
    // The Escape hook is installed only while full screen is on.
    bool HasEscapeHook() const { return m_escapeHook != nullptr; }
    HWND MainToolBar() const { return m_mainToolBar; }
    HWND PreviewToolBar() const { return m_previewToolBar; }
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

    // Printing and print preview of text and image documents (MainFramePrint.cpp).
    void PrintTextOrImage();
    void TogglePrintPreview();
    void PageSetup();
    const winkit::PrintPreviewWindow& Preview() const { return m_preview; }
    bool HasPrinter() const { return m_printer.IsOpen(); }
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
    void LeaveFullScreen();
    void ToggleFullScreen();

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
    static constexpr UINT_PTR kOpenTimer = 1;  // waits to open the command-line path
    static constexpr UINT kStartupOpenMessage = WM_APP + 41;  // posted by the frame's first paint
    static constexpr UINT_PTR kHintTimer = 5;  // starts the full-screen hint animation
    static constexpr UINT_PTR kHintStepTimer = 6;  // one step of that animation
    // Rebar bands, top to bottom: the menu, toolbar 128, the preview's toolbar 201.
    static constexpr int kBandCommandBar = 0;
    static constexpr int kBandMainToolBar = 1;
    static constexpr int kBandPreviewToolBar = 2;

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

    // Opening: information, the bytes on a worker thread, the view for the kind.
    bool LoadAndDispatch();
    void RunClosesHeldDuringOpen();
    // Commands that arrive while a document opens, or while the Office server
    // is called: held or refused.
    bool HoldCommandDuringOpen(UINT id);
    bool Busy() const { return m_opening || m_callingOffice; }
    bool PrepareBytes();
    static DWORD WINAPI PrepareWorker(void* frame);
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
    void OnTextCommand(UINT id);
    void OnPageCommand(UINT id);
    void OnOfficeZoom(UINT id);
    // Runs a command of the hosted Office document (see m_callingOffice); a
    // server that stopped answering ends with the installation message and
    // the document closed.
    void CallOffice(const std::function<void(COfficeFrame&)>& command);
    void CloseIfOfficeServerHung();
    std::wstring OfficeInstallationMessage() const;
    void OnViewerCommand(UINT id);
    bool HasViewerModel() const;
    void OnPageSetup();
    void OnPrintCommand();
    void OnPreviewCommand();
    void ToggleToolbar();
    void ShowHelp();
    void ShowOnlineSupport();

    // Printing (MainFramePrint.cpp).
    void OpenDefaultPrinter();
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

    // The commands whose enabled and checked states the frame drives.
    void UIAddEntries();

    // Full screen.
    void EnterFullScreen();
    // The viewer entered (1) or left (0) its own full screen or
    // presentation; 2: the check, posted on leaving, whether it is still out.
    void OnViewerFullScreen(int change);
    // Escape while full screen: the viewer's own mode ends first.
    void OnEscape();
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
    bool m_fullScreen = false;
    // Full screen and the viewer's mode go together: leaving the viewer's
    // mode ends the frame's full screen.
    bool m_fullScreenForViewer = false;
    bool m_previewMode = false;
    WINDOWPLACEMENT m_savedPlacement = {};
    RECT m_fullScreenRect = {};

    winkit::CommandBarCtrl m_cmdBar;
    HWND m_mainToolBar = nullptr;
    HWND m_previewToolBar = nullptr;
    HWND m_hintButton = nullptr;
    HFONT m_hintFont = nullptr;
    CBackView m_backView;
    CMaskPanel m_loadingPanel;
    winkit::PrintPreviewWindow m_preview;
    winkit::Printer m_printer;
    winkit::DevModeBlock m_devMode;
    PrinterNameLookup m_printerLookup = winkit::DefaultPrinterName;
    app::DocumentRecord* m_document = nullptr;
    CTextView* m_textView = nullptr;
    CImageView* m_imageView = nullptr;
    ViewerWindows* m_viewer = nullptr;
    COfficeFrame* m_officeFrame = nullptr;
    app::DocumentProvider* m_provider = &app::FileDocuments();
    bool m_prepared = false;
    bool m_opening = false;
    DWORD m_openStartTick = 0;  // when the running open began
    // COM pumps messages while the Office server works on a command.
    bool m_callingOffice = false;
    bool m_closeDocumentAfterOpen = false;
    bool m_closeWindowAfterOpen = false;
    HACCEL m_accel = nullptr;
    HHOOK m_escapeHook = nullptr;
    int m_hintStep = 0;
    bool m_filterRegistered = false;
    bool m_startupOpenPending = false;
    bool m_framePainted = false;
    int m_openTimerTicks = 0;
};

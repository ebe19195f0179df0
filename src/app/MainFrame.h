// The reader's only top-level window: command bar and toolbars in a rebar, one
// view below them, command routing by document kind, full screen, help.
#pragma once
#include <string>

#include "app/BackView.h"
#include "app/DocumentKinds.h"
#include "winkit/CommandBar.h"
#include "winkit/FrameWindow.h"
#include "winkit/MessageLoop.h"
#include "winkit/UpdateUI.h"

class CMainFrame : public winkit::FrameWindowImpl,
                   public winkit::UpdateUI,
                   public winkit::MessageFilter,
                   public winkit::IdleHandler {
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
    HWND MainToolBar() const { return m_mainToolBar; }
    HWND PreviewToolBar() const { return m_previewToolBar; }
    HMENU Menu() const { return m_cmdBar.GetMenu(); }
    HWND BackViewWindow() const { return m_backView.Hwnd(); }

    // Rebuilds the File and View menus and the toolbar buttons for m_docKind.
    void UpdateMenusForKind();
    void LeaveFullScreen();
    void ToggleFullScreen();

    // Opens m_docPath (the open command, the start-up timer).
    void OpenDocument();
    void CloseCurrentDocument();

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
    static constexpr UINT_PTR kOpenTimer = 1;  // opens the command-line path once
    static constexpr UINT_PTR kHintTimer = 5;  // starts the full-screen hint animation
    // Rebar bands, top to bottom: the menu, toolbar 128, the preview's toolbar 201.
    static constexpr int kBandCommandBar = 0;
    static constexpr int kBandMainToolBar = 1;
    static constexpr int kBandPreviewToolBar = 2;

    // Creation and the window's own messages.
    void OnCreate();
    void OnDestroy();
    void OnTimer(UINT_PTR id);
    void OnInitMenuPopup(HMENU popup);
    void SetClientWindow(HWND view);

    // Commands (routing by kind).
    void OnCommand(UINT id);
    void OnPageSetup();
    void ToggleToolbar();
    void ShowHelp();
    void ShowOnlineSupport();

    // The commands whose enabled and checked states the frame drives.
    void UIAddEntries();

    // Full screen.
    void EnterFullScreen();
    HWND CurrentViewWindow() const;
    void AnimateHint();
    void SetEscapeHookTarget();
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
    bool m_previewMode = false;
    WINDOWPLACEMENT m_savedPlacement = {};
    RECT m_fullScreenRect = {};

    winkit::CommandBarCtrl m_cmdBar;
    HWND m_mainToolBar = nullptr;
    HWND m_previewToolBar = nullptr;
    HWND m_hintButton = nullptr;
    HFONT m_hintFont = nullptr;
    CBackView m_backView;
    HACCEL m_accel = nullptr;
    HHOOK m_escapeHook = nullptr;
    bool m_filterRegistered = false;
};

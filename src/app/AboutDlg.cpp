#include "app/AboutDlg.h"

#include "app/ResourceIds.h"
#include "app/SupportLinks.h"
#include "app/VersionText.h"
#include "winkit/WinUtil.h"

CAboutDlg::CAboutDlg() : DialogImpl(IDD_ABOUTBOX) {}

BOOL CAboutDlg::OnInitDialog() {
    HWND dlg = Hwnd();
    HWND title = GetDlgItem(dlg, IDC_ABOUT_TITLE);
    LOGFONTW lf = {};
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(title, WM_GETFONT, 0, 0));
    if (GetObjectW(font ? font : GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf)) {
        lf.lfWeight = FW_BOLD;
        m_boldFont = CreateFontIndirectW(&lf);
        SendMessageW(title, WM_SETFONT, reinterpret_cast<WPARAM>(m_boldFont), TRUE);
    }
    SetDlgItemTextW(dlg, IDC_ABOUT_VERSION, app::VersionLabel(app::BuildVersion()).c_str());
    m_link.Attach(GetDlgItem(dlg, IDC_ABOUT_LINK), app::MAKER_WEB_ADDRESS);
    CenterDialog(dlg);
    return TRUE;
}

void CAboutDlg::OnDestroy() {
    // The controls are gone; the font they used can go too.
    if (m_boldFont)
        DeleteObject(m_boldFont);
    m_boldFont = nullptr;
}

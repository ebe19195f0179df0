// The about box: the reader's name in bold, its version and the maker's web
// address as a link.
#pragma once
#include "winkit/Dialog.h"
#include "winkit/HyperLink.h"

class CAboutDlg : public winkit::DialogImpl {
public:
    CAboutDlg();

protected:
    BOOL OnInitDialog() override;
    void OnDestroy() override;

private:
    winkit::HyperLink m_link;
    HFONT m_boldFont = nullptr;
};

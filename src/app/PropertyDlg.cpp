/*
 * Fills the dialog's fields once, when it opens, from the document record; texts that come from
 * the document pass through ShownText first.
 */
#include "app/PropertyDlg.h"

#include "app/PropertyText.h"
#include "app/ResourceIds.h"
#include "app/ShownText.h"
#include "winkit/WinUtil.h"

// The record is not copied, so it must stay alive until OnInitDialog has read it.
CPropertyDlg::CPropertyDlg(const app::DocumentRecord* document)
    : DialogImpl(IDD_PROPERTIES), m_document(document) {}

BOOL CPropertyDlg::OnInitDialog() {
    HWND dlg = Hwnd();
    CenterDialog(dlg);
    // Without a document the dialog still opens, with its fields left as the template has them.
    if (!m_document)
        return TRUE;
    SetDlgItemTextW(dlg, IDC_PROP_NAME, app::ShownText(m_document->displayName).c_str());
    SetDlgItemTextW(dlg, IDC_PROP_SIZE, app::SizeText(m_document->size).c_str());
    SetDlgItemTextW(dlg, IDC_PROP_TIME, app::CreationTimeText(m_document->creationTime).c_str());
    SetDlgItemTextW(dlg, IDC_PROP_CREATOR,
                    app::CreatorText(app::ShownText(m_document->creator), app::ShownText(m_document->creatorEmail)).c_str());
    SetDlgItemTextW(dlg, IDC_PROP_CONTACT, app::ShownText(m_document->contact).c_str());
    return TRUE;
}

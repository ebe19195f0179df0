// The properties of the open document: name, size, creation time, creator and
// contact, read-only.
#pragma once
#include "app/DocumentRecord.h"
#include "winkit/Dialog.h"

class CPropertyDlg : public winkit::DialogImpl {
public:
    explicit CPropertyDlg(const app::DocumentRecord* document);

protected:
    BOOL OnInitDialog() override;

private:
    const app::DocumentRecord* m_document;
};

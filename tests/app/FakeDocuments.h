// A document provider for tests: documents of any kind and content, with the
// failures and the observations the frame's opening is tested for.
#pragma once
#include <windows.h>

#include <cstring>
#include <string>

#include "app/DocumentProvider.h"

class FakeDocuments : public app::DocumentProvider {
public:
    bool infoOk = true;
    bool bytesOk = true;
    uint16_t kind = 0x0001;
    uint16_t textFormat = 0;
    std::wstring displayName = L"报告.txt";
    std::wstring creator;
    std::wstring contact;
    std::string bytes = "plain text";
    HWND loadingPanel = nullptr;  // checked while the bytes are prepared

    int infoCalls = 0;
    int prepareCalls = 0;
    bool panelShownWhilePreparing = false;
    bool preparedOnOtherThread = false;

    bool ReadDocumentInfo(const std::wstring&, app::DocumentRecord& record) override {
        ++infoCalls;
        record.kind = kind;
        record.textFormat = textFormat;
        record.size = static_cast<uint32_t>(bytes.size());
        record.displayName = displayName;
        record.creator = creator;
        record.contact = contact;
        return infoOk;
    }

    bool PrepareDocumentBytes(const std::wstring&, app::DocumentRecord& record) override {
        ++prepareCalls;
        preparedOnOtherThread = GetCurrentThreadId() != uiThread_;
        panelShownWhilePreparing = loadingPanel && IsWindowVisible(loadingPanel);
        if (!bytesOk)
            return false;
        record.bytes.reset(static_cast<unsigned char*>(std::malloc(bytes.size() + 1)));
        std::memcpy(record.bytes.get(), bytes.data(), bytes.size());
        return true;
    }

private:
    DWORD uiThread_ = GetCurrentThreadId();
};

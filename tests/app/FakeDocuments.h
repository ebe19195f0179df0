// A document provider for tests: documents of any kind and content, with the
// failures and the observations the frame's opening is tested for.
#pragma once
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/DocumentProvider.h"

class FakeDocuments : public app::DocumentProvider {
public:
    bool infoOk = true;
    bool bytesOk = true;
    uint16_t kind = 0x0001;
    uint16_t textFormat = 0;
    std::wstring displayName = L"报告.txt";
    std::wstring creator;
    std::string bytes = "plain text";
    HWND loadingPanel = nullptr;  // checked while the bytes are prepared
    // A slow read: preparing the bytes lasts until the loading panel shows (5 s at most).
    bool slowUntilPanel = false;
    // Windows that must have been painted when the open begins.
    std::vector<HWND> paintedBeforeOpen;

    int infoCalls = 0;
    int prepareCalls = 0;
    bool panelShownWhilePreparing = false;
    bool preparedOnOtherThread = false;
    int unpaintedAtOpen = -1;  // of paintedBeforeOpen, when the information was read

    bool ReadDocumentInfo(const std::wstring&, app::DocumentRecord& record) override {
        ++infoCalls;
        unpaintedAtOpen = 0;
        for (HWND hwnd : paintedBeforeOpen)
            unpaintedAtOpen += GetUpdateRect(hwnd, nullptr, FALSE) ? 1 : 0;
        record.kind = kind;
        record.textFormat = textFormat;
        record.size = static_cast<uint32_t>(bytes.size());
        record.displayName = displayName;
        record.creator = creator;
        return infoOk;
    }

    bool PrepareDocumentBytes(const std::wstring&, app::DocumentRecord& record) override {
        ++prepareCalls;
        preparedOnOtherThread = GetCurrentThreadId() != uiThread_;
        for (DWORD start = GetTickCount(); slowUntilPanel && !IsWindowVisible(loadingPanel) &&
                                           GetTickCount() - start < 5000;)
            Sleep(5);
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

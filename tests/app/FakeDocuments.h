// A document provider for tests: documents of any kind and content, with the
// failures and the observations the frame's opening is tested for.
#pragma once
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/DocumentProvider.h"
#include "support/MessagePump.h"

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
    // A slow read: loading lasts until the loading panel shows (5 s at most).
    bool slowUntilPanel = false;
    // Windows that must have been painted when the open begins.
    std::vector<HWND> paintedBeforeOpen;

    int loadCalls = 0;
    bool panelShownWhileLoading = false;
    bool loadedOnOtherThread = false;
    int unpaintedAtOpen = -1;  // of paintedBeforeOpen, when the load began

    // infoOk false: no document; bytesOk false: the read fails.
    app::LoadResult LoadDocument(const std::wstring&, app::DocumentRecord& record,
                                 const app::ReadProgress& progress) override {
        ++loadCalls;
        loadedOnOtherThread = GetCurrentThreadId() != uiThread_;
        unpaintedAtOpen = 0;
        for (HWND hwnd : paintedBeforeOpen)
            unpaintedAtOpen += GetUpdateRect(hwnd, nullptr, FALSE) ? 1 : 0;
        if (slowUntilPanel)
            testsupport::PumpUntil([this] { return IsWindowVisible(loadingPanel) != FALSE; }, 5000,
                                   testsupport::PumpedMessages::None);
        panelShownWhileLoading = loadingPanel && IsWindowVisible(loadingPanel);
        if (!bytesOk)
            return app::LoadResult::Unreadable;
        if (!infoOk)
            return app::LoadResult::NotADocument;
        record.kind = kind;
        record.textFormat = textFormat;
        record.size = static_cast<uint32_t>(bytes.size());
        record.displayName = displayName;
        record.creator = creator;
        record.contact = contact;
        record.bytes.reset(static_cast<unsigned char*>(std::malloc(bytes.size() + 1)));
        std::memcpy(record.bytes.get(), bytes.data(), bytes.size());
        if (progress)
            progress(bytes.size(), bytes.size());
        return app::LoadResult::Loaded;
    }

private:
    DWORD uiThread_ = GetCurrentThreadId();
};

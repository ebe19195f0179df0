// The reader's frame with documents from a fake provider, for the tests of
// Office documents in it.
#pragma once
#include <string>

#include "app/FakeDocuments.h"
#include "app/FrameFixture.h"

class OfficeInFrameTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        frame_->SetDocumentProvider(&documents_);
    }

    // The document's path is C:\docs\NAME unless given.
    void Open(int kind, const std::string& bytes, const wchar_t* name = L"报告.doc",
              const std::wstring& path = std::wstring()) {
        documents_.kind = static_cast<uint16_t>(kind);
        documents_.bytes = bytes;
        documents_.displayName = name;
        frame_->SetDocPath(path.empty() ? std::wstring(L"C:\\docs\\") + name : path);
        frame_->OpenDocument();
    }

    void ExpectNoDocument() {
        EXPECT_EQ(frame_->DocKind(), app::KindNone);
        EXPECT_EQ(frame_->OfficeFrame(), nullptr);
        wchar_t title[128] = {};
        GetWindowTextW(Frame(), title, 128);
        EXPECT_STREQ(title, L"Tavrel Reader");
        EXPECT_EQ(frame_->ClientWindow(), frame_->BackViewWindow());
        EXPECT_TRUE(IsWindowVisible(frame_->BackViewWindow()));
        EXPECT_EQ(GetWindow(frame_->BackViewWindow(), GW_CHILD), nullptr) << "nothing is left in the view";
    }

    FakeDocuments documents_;
};

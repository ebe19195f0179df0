// Loading from files, and the file's bytes.
#include <gtest/gtest.h>

#include "EngineTestUtil.h"
#include "TestDocuments.h"
#include "support/TestSupport.h"

namespace {

// Writes generated documents into a temporary folder, opens them by path and checks what the
// engine and its copy give back. The folder object is declared first in each test, so the engines
// are destroyed before it.
TEST(LoadFile, FileAndStreamGiveTheSameDocument) {
    testsupport::TempDir dir;
    std::string pdf = NumberedPagesPdf(3);
    std::wstring path = dir.Write(L"three.pdf", pdf);
    std::unique_ptr<PdfEngine> engine(CreatePdfEngineFromFile(path.c_str(), nullptr));
    ASSERT_TRUE(engine);
    EXPECT_EQ(3, engine->PageCount());
    EXPECT_EQ(path, engine->SourcePath());
    size_t len = 0;
    unsigned char* data = engine->CopyFileData(&len);
    ASSERT_TRUE(data);
    EXPECT_EQ(pdf, std::string(reinterpret_cast<char*>(data), len));
    free(data);
    std::unique_ptr<BaseEngine> copy(engine->CreateCopy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(path, copy->SourcePath());
}

// Files of 10 MiB and more are read on demand instead of at once.
TEST(LoadFile, LargeFileIsReadOnDemand) {
    testsupport::TempDir dir;
    std::string pdf = NumberedPagesPdf(2);
    // The newlines follow the complete document, so its two pages stay as they were while the file
    // passes the limit: 11 * 1024 * 1024 is 11,534,336 bytes, against 10,485,760 for 10 MiB.
    std::string padded = pdf + std::string(11 * 1024 * 1024, '\n');
    std::wstring path = dir.Write(L"large.pdf", padded);
    std::unique_ptr<PdfEngine> engine(CreatePdfEngineFromFile(path.c_str(), nullptr));
    ASSERT_TRUE(engine);
    EXPECT_EQ(2, engine->PageCount());
    EXPECT_GT(InkPixels(RenderWithEngine(engine.get(), 2, 0.5f, 0)), size_t(50));
    std::unique_ptr<BaseEngine> copy(engine->CreateCopy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(0, CompareImages(RenderWithEngine(engine.get(), 1, 0.5f, 0), RenderWithEngine(copy.get(), 1, 0.5f, 0), 0)
                     .maxDiff);
}

}  // namespace

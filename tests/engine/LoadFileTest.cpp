// Loading from files, documents embedded in documents, and the file's bytes.
#include <gtest/gtest.h>

#include "EngineTestUtil.h"
#include "PdfBuilder.h"
#include "TestDocuments.h"
#include "support/TestSupport.h"

namespace {

// A PDF whose object 2 is a stream holding `inner`.
std::string Carrier(const std::string& inner) {
    // The order of these calls fixes the object numbers: the reserved catalog is 1, the stream 2,
    // the page 3 and the page tree 4. The page has to name its parent before that object is added,
    // hence root + 3. The marks in the tests below rely on the stream being 2.
    PdfBuilder b;
    int root = b.Reserve();
    b.AddStream("/Type /EmbeddedFile", inner);
    int pages = b.Add("<< /Type /Pages /Kids [" + Ref(b.Add("<< /Type /Page /Parent " + std::to_string(root + 3) +
                                                         " 0 R /MediaBox [0 0 100 100] >>")) +
                      "] /Count 1 >>");
    // The catalog is filled last because it needs the number of the page tree.
    b.Set(root, "<< /Type /Catalog /Pages " + Ref(pages) + " >>");
    return b.Build(root);
}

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
    // Compares with an explicit length, since a PDF may contain zero bytes. The caller owns the
    // buffer and releases it with free.
    EXPECT_EQ(pdf, std::string(reinterpret_cast<char*>(data), len));
    free(data);
    std::unique_ptr<BaseEngine> copy(engine->CreateCopy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(path, copy->SourcePath());
}

TEST(LoadFile, MarksOpenADocumentEmbeddedInADocument) {
    testsupport::TempDir dir;
    std::string inner = NumberedPagesPdf(2);
    std::string middle = Carrier(inner);
    std::string outer = Carrier(middle);
    std::wstring path = dir.Write(L"outer.pdf", outer);
    // The mark selects object 2 of the outer file, and the engine's file data is then that
    // stream's content, not the file on disk.
    std::unique_ptr<PdfEngine> once(CreatePdfEngineFromFile((path + L":2:0").c_str(), nullptr));
    ASSERT_TRUE(once);
    size_t len = 0;
    unsigned char* data = once->CopyFileData(&len);
    ASSERT_TRUE(data);
    EXPECT_EQ(middle, std::string(reinterpret_cast<char*>(data), len));
    free(data);
    // Marks apply from left to right: the first reaches the middle document, the second the inner
    // one. Both carriers have one page, so a count of 2 shows that the innermost document was
    // opened.
    std::unique_ptr<PdfEngine> twice(CreatePdfEngineFromFile((path + L":2:0:2:0").c_str(), nullptr));
    ASSERT_TRUE(twice);
    EXPECT_EQ(2, twice->PageCount());
    // The copy has to arrive at the same embedded document; opening just the path would give the
    // outer file with its single page.
    std::unique_ptr<BaseEngine> copy(twice->CreateCopy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(2, copy->PageCount());
    // Object 3 is no stream, object 9 does not exist; ":12" alone is no mark.
    EXPECT_EQ(nullptr, CreatePdfEngineFromFile((path + L":3:0").c_str(), nullptr));
    EXPECT_EQ(nullptr, CreatePdfEngineFromFile((path + L":9:0").c_str(), nullptr));
    EXPECT_EQ(nullptr, CreatePdfEngineFromFile((path + L":12").c_str(), nullptr));
}

// Files of 10 MiB and more are read on demand instead of at once.
TEST(LoadFile, LargeFileIsReadOnDemand) {
    testsupport::TempDir dir;
    std::string pdf = NumberedPagesPdf(2);
    // The line feeds come after the complete document, so the size passes 10 MiB while the offsets
    // inside the PDF stay valid.
    std::string padded = pdf + std::string(11 * 1024 * 1024, '\n');
    std::wstring path = dir.Write(L"large.pdf", padded);
    std::unique_ptr<PdfEngine> engine(CreatePdfEngineFromFile(path.c_str(), nullptr));
    ASSERT_TRUE(engine);
    EXPECT_EQ(2, engine->PageCount());
    // The page count alone could come from the page tree; ink on page 2 shows that its content was
    // read too.
    EXPECT_GT(InkPixels(RenderWithEngine(engine.get(), 2, 0.5f, 0)), size_t(50));
    std::unique_ptr<BaseEngine> copy(engine->CreateCopy());
    ASSERT_TRUE(copy);
    // The engine draws again after the copy was made, so neither may disturb the other's reading
    // of the file.
    EXPECT_EQ(0, CompareImages(RenderWithEngine(engine.get(), 1, 0.5f, 0), RenderWithEngine(copy.get(), 1, 0.5f, 0), 0)
                     .maxDiff);
}

}  // namespace

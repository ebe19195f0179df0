// Opening a PDF or an XPS file: one read, and one parse of the document by
// MuPDF, the engine's, whose properties give the title its author.
#include <string>

#include "app/DocumentKinds.h"
#include "app/FrameFixture.h"
#include "TvPdfViewer/engine/PdfBuilder.h"
#include "TvPdfViewer/engine/XpsBuilder.h"
#include "support/TestSupport.h"
#include "TvPdfViewer/engine/MuPdfDocumentOpen.h"
#include "TvPdfViewer/PdfXpsFrame.h"

namespace {

// One page, and an information dictionary naming the author in UTF-16.
std::string PdfByAuthor() {
    PdfBuilder pdf;
    int info = pdf.Add("<< /Title (T) /Author <FEFF5F204E09> >>");
    int pages = pdf.Reserve();
    int page = pdf.Add("<< /Type /Page /Parent " + Ref(pages) + " /MediaBox [0 0 200 200] >>");
    pdf.Set(pages, "<< /Type /Pages /Kids [" + Ref(page) + "] /Count 1 >>");
    int root = pdf.Add("<< /Type /Catalog /Pages " + Ref(pages) + " >>");
    return pdf.Build(root, "/Info " + Ref(info));
}

TEST_F(FrameTest, OpeningAFileParsesItsDocumentOnce) {
    struct Case {
        const wchar_t* name;
        std::string bytes;
        int kind;
        const wchar_t* title;
    } cases[] = {
        {L"作者.pdf", PdfByAuthor(), app::KindPdf, L"作者.pdf - Tavrel Reader（张三）"},
        {L"page.xps", ZipParts(PagesXpsParts({SquarePage("400", "300")})), app::KindXps,
         L"page.xps - Tavrel Reader"},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        frame_->SetDocPath(dir.Write(c.name, c.bytes));
        long before = MuPdfDocumentsOpened();
        frame_->OpenDocument();
        ASSERT_EQ(frame_->DocKind(), c.kind) << c.title;
        ASSERT_TRUE(gWindow && gWindow->dm) << c.title;
        EXPECT_EQ(MuPdfDocumentsOpened() - before, 1) << c.title;
        wchar_t title[128] = {};
        GetWindowTextW(Frame(), title, 128);
        EXPECT_STREQ(title, c.title);
    }
}

}  // namespace

// Damaged and hostile files: every one fails cleanly or loads and then
// renders, extracts and draws without crashing or hanging.
#include <windows.h>

#include <psapi.h>

#include <gtest/gtest.h>

#include <memory>

#include <string>

#include "EngineTestUtil.h"
#include "PdfBuilder.h"
#include "TestDocuments.h"
#include "TvPdfViewer/engine/PdfPageCount.h"
#include "TvPdfViewer/device/PixmapBudget.h"

namespace {

enum class Expect { Fails, Loads, Either };

struct BadFile {
    const char* name;
    std::string bytes;
    Expect expect;
};

// The memory the process has committed now.
SIZE_T CommittedBytes() {
    PROCESS_MEMORY_COUNTERS memory = {};
    memory.cb = sizeof(memory);
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof(memory));
    return memory.PagefileUsage;
}

std::string Replace(std::string s, const std::string& from, const std::string& to) {
    size_t at = s.find(from);
    if (at != std::string::npos)
        s.replace(at, from.size(), to);
    return s;
}

std::string WithPageTree(const std::string& pages) {
    PdfBuilder b;
    int root = b.Reserve();
    b.Set(root, "<< /Type /Catalog /Pages " + pages + " >>");
    return b.Build(root);
}

// One page object listed `leaves` times under a root whose /Count is
// `count`; the cross-reference offsets are right, so no repair hides a lie.
std::string ListedPagePdf(int leaves, const std::string& count) {
    PdfBuilder b;
    int root = b.Reserve(), tree = b.Reserve();
    int page = b.Add("<< /Type /Page /Parent " + Ref(tree) + " /MediaBox [0 0 100 100] >>");
    std::string kids;
    kids.reserve(static_cast<size_t>(leaves) * 6);
    for (int i = 0; i < leaves; i++)
        kids += Ref(page) + " ";
    b.Set(tree, "<< /Type /Pages /Kids [" + kids + "] /Count " + count + " >>");
    b.Set(root, "<< /Type /Catalog /Pages " + Ref(tree) + " >>");
    return b.Build(root);
}

std::string ImagePage(const std::string& imageDict, const std::string& data) {
    PdfBuilder b;
    int image = b.AddStream(imageDict, data);
    return b.BuildPages({TestPage{"q 500 0 0 500 50 150 cm /Im Do Q", "<< /XObject << /Im " + Ref(image) + " >> >>"}});
}

std::vector<BadFile> BadFiles() {
    std::string good = DrawingPdf();
    std::string text = TextPdf();
    std::vector<BadFile> files = {
        {"empty", "", Expect::Fails},
        {"not a pdf", "Hello, this is plain text and no PDF at all.\n", Expect::Fails},
        {"header only", "%PDF-1.7\n", Expect::Fails},
        {"truncated to 10%", good.substr(0, good.size() / 10), Expect::Either},
        {"truncated to 50%", good.substr(0, good.size() / 2), Expect::Either},
        {"truncated before the trailer", good.substr(0, good.rfind("xref")), Expect::Loads},
        {"xref offsets wrong", Replace(good, "0000000015 00000 n", "0000099999 00000 n"), Expect::Loads},
        {"startxref wrong", Replace(good, "startxref\n", "startxref\n9"), Expect::Loads},
        {"no pages", WithPageTree("<< /Type /Pages /Kids [] /Count 0 >>"), Expect::Fails},
        {"pages not a dictionary", WithPageTree("42"), Expect::Fails},
        {"page tree loop", Replace(OnePagePdf(TestPage{"0 g 0 0 9 9 re f"}), "/Kids [", "/Kids [1 0 R "),
         Expect::Either},
        {"content throws", OnePagePdf(TestPage{"q q q 1 0 0 rg 0 0 10 10 re f /Nope Do BT /F9 12 Tf (x) Tj ET 1 2 "
                                               "3 4 5 6 7 cm ] >> Q Q Q Q Q"}),
         Expect::Loads},
        {"content not a stream", Replace(OnePagePdf(TestPage{"0 g"}), "/Contents 2 0 R", "/Contents 99 0 R"),
         Expect::Loads},
        {"broken flate", Replace(ImagePage("/Type /XObject /Subtype /Image /Width 50 /Height 50 /ColorSpace "
                                           "/DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode",
                                           std::string(40, '\x78')),
                                 "", ""),
         Expect::Loads},
        {"huge image, little data", ImagePage("/Type /XObject /Subtype /Image /Width 100000 /Height 100000 "
                                              "/ColorSpace /DeviceRGB /BitsPerComponent 8",
                                              std::string(300, '\x40')),
         Expect::Loads},
        {"absurd page size", OnePagePdf(TestPage{"0 g 0 0 1e9 1e9 re f", "<< >>", "/MediaBox [0 0 1e12 1e12]"}),
         Expect::Loads},
        {"negative page size", OnePagePdf(TestPage{"0 g 0 0 9 9 re f", "<< >>", "/MediaBox [0 0 -300 -300]"}),
         Expect::Loads},
        {"nan in matrix", OnePagePdf(TestPage{"1e38 1e38 1e38 1e38 0 0 cm 0 g 0 0 1 1 re f"}), Expect::Loads},
        {"deep nesting", OnePagePdf(TestPage{std::string(5000, 'q') + " 0 g 0 0 9 9 re f"}), Expect::Loads},
        {"encrypted without key", Replace(text, "/Root", "/Encrypt << /Filter /Standard /V 1 /R 2 /O (x) /U (y) "
                                                         "/P -4 >> /Root"),
         Expect::Either},
    };
    return files;
}

// Each page is an object of its own: a page tree claiming more pages than
// the file lists objects is damaged, and the document has the pages the tree
// really holds. The claimed count once sized the page tables at gigabytes,
// also when a far cross-reference section made a file of a few hundred bytes
// seem to hold millions of objects.
TEST(Robustness, PageCountsBeyondTheFileAreTheTreesOwn) {
    struct Case {
        const char* what;
        int pages;
        std::string count;
        int expected;
        bool farObject = false;  // a free entry for the highest object number
    };
    const Case cases[] = {
        {"fourteen digits", 1, "99999999999999", 1},
        {"a million over one kid", 1, "1000000", 1},
        {"twice the objects", 3, "40", 3},
        {"eight million over a far cross-reference", 1, "8388606", 1, true},
        {"the truth", 3, "3", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string pdf = Replace(NumberedPagesPdf(c.pages), "/Count " + std::to_string(c.pages) + " ",
                                  "/Count " + c.count + " ");
        ASSERT_NE(std::string::npos, pdf.find("/Count " + c.count));
        if (c.farObject) {
            pdf = Replace(ListedPagePdf(c.pages, c.count), "trailer", "8388606 1\n0000000000 00000 f \ntrailer");
            size_t size = pdf.find("/Size ");
            ASSERT_NE(std::string::npos, size);
            pdf.replace(size, pdf.find_first_of(" />", size + 6) - size, "/Size 8388607");
        }
        SIZE_T committedBefore = CommittedBytes();
        auto engine = LoadPdf(pdf);
        ASSERT_TRUE(engine);
        EXPECT_EQ(c.expected, engine->PageCount());
        // MuPDF's index of object numbers takes 32 MB for the far section;
        // its cross-reference table copied for every number took 700 MB.
        EXPECT_LT(CommittedBytes() - committedBefore, SIZE_T{64} << 20);
        delete engine->RenderPageBitmap(engine->PageCount(), 0.5f, 0);
    }
}

// A document above the page maximum is refused rather than given tables of
// that size; one at the maximum loads.
TEST(Robustness, DocumentsAboveThePageMaximumAreRefused) {
    for (int pages : {MAX_PAGE_COUNT, MAX_PAGE_COUNT + 1}) {
        SCOPED_TRACE(pages);
        // Not waiting for a million page sizes to be measured.
        IStream* stream = NewStreamOnBytes(ListedPagePdf(pages, std::to_string(pages)));
        ASSERT_TRUE(stream);
        std::unique_ptr<PdfEngine> engine(CreatePdfEngine(stream, nullptr));
        stream->Release();
        if (pages > MAX_PAGE_COUNT) {
            EXPECT_FALSE(engine);
        } else {
            ASSERT_TRUE(engine);
            EXPECT_EQ(pages, engine->PageCount());
        }
    }
}

TEST(Robustness, BadFilesFailCleanly) {
    for (const BadFile& f : BadFiles()) {
        SCOPED_TRACE(f.name);
        auto engine = LoadPdf(f.bytes);
        if (f.expect != Expect::Either) {
            EXPECT_EQ(f.expect == Expect::Loads, engine != nullptr);
        }
        if (!engine)
            continue;
        EXPECT_GE(engine->PageCount(), 1);
        int pages = engine->PageCount() < 4 ? engine->PageCount() : 4;
        for (int p = 1; p <= pages; p++) {
            delete engine->RenderPageBitmap(p, 0.5f, 0);
            RectD part(0, 0, 10, 10);
            delete engine->RenderPageBitmap(p, 50.0f, 90, &part);
            WCHAR* text = engine->PageText(p, L"\n");
            free(text);
            engine->PageContentBounds(p);
            engine->PageIsSingleImage(p);
            Image drawn = DrawWithEngine(engine.get(), p, 0.25f, 0);
            (void)drawn;
        }
        engine->TrimMemory();
        delete engine->CreateCopy();
    }
}

// A page far larger than any pixmap may be: the render runs out of memory
// with the limit warning, and says so with a bitmap without a handle (the
// render cache then asks for smaller tiles); nothing stays counted.
TEST(Robustness, HugePageStaysWithinThePixmapLimit) {
    auto engine = LoadPdf(OnePagePdf(TestPage{"0 g 0 0 100 100 re f", "<< >>", "/MediaBox [0 0 200000 200000]"}));
    ASSERT_TRUE(engine);
    uint64_t before = PixmapMemoryInUse();
    WarningCapture warnings;
    std::unique_ptr<PageBitmap> refused(engine->RenderPageBitmap(1, 1.0f, 0));
    ASSERT_NE(nullptr, refused);
    EXPECT_EQ(nullptr, refused->bitmap);
    EXPECT_EQ(200000, refused->size.dx);
    EXPECT_TRUE(warnings.Contains("pixmap memory exceeds soft limit"));
    EXPECT_EQ(before, PixmapMemoryInUse());
    // A tile of it renders.
    RectD tile(0, 0, 200, 200);
    PageBitmap* bmp = engine->RenderPageBitmap(1, 1.0f, 0, &tile);
    ASSERT_TRUE(bmp);
    EXPECT_EQ(200, bmp->size.dx);
    delete bmp;
    EXPECT_EQ(before, PixmapMemoryInUse());
}

TEST(Robustness, PixmapLimitComesFromTheEnvironmentOrTheMachine) {
    const uint64_t MiB = 1024 * 1024, GiB = 1024 * MiB;
    EXPECT_EQ(1000 * MiB, ComputePixmapMemoryLimit("1000", 24 * GiB));
    EXPECT_EQ(24 * GiB / 5 * 3, ComputePixmapMemoryLimit(nullptr, 24 * GiB));
    EXPECT_EQ(24 * GiB / 5 * 3, ComputePixmapMemoryLimit("0", 24 * GiB));
    EXPECT_EQ(24 * GiB / 5 * 3, ComputePixmapMemoryLimit("lots", 24 * GiB));
    EXPECT_EQ(512 * MiB, ComputePixmapMemoryLimit("100", 24 * GiB));
    EXPECT_EQ(512 * MiB, ComputePixmapMemoryLimit(nullptr, 256 * MiB));
    EXPECT_GE(PixmapMemoryLimit(), 512 * MiB);
    // Values whose byte count does not fit 64 bits: no limit, never a wrapped one.
    EXPECT_EQ(UINT64_MAX, ComputePixmapMemoryLimit("17592186044416", 24 * GiB));  // 2^44 MiB = 2^64 bytes
    EXPECT_EQ(UINT64_MAX, ComputePixmapMemoryLimit("17592186044418", 24 * GiB));  // would wrap to 2 MiB
    EXPECT_EQ(UINT64_MAX, ComputePixmapMemoryLimit("99999999999999999999", 24 * GiB));
    EXPECT_EQ(17592186044415 * MiB, ComputePixmapMemoryLimit("17592186044415", 24 * GiB));
}

TEST(Robustness, MissingFileAndBadEmbeddedMarksFail) {
    EXPECT_EQ(nullptr, CreatePdfEngineFromFile(L"C:\\no\\such\\file.pdf", nullptr));
    EXPECT_EQ(nullptr, CreatePdfEngine(nullptr, nullptr));
}

}  // namespace

/*
 * Checks which kind the loader gives a file, from its content and, where that does not settle it,
 * from its name. Tables pair a file name and bytes with the expected kind and text format;
 * ExpectKinds writes each row to a temporary directory, loads it through Sniff and compares.
 * Compound files have a loop of their own, because the system writes them straight to a path. Some
 * names mislead on purpose and are part of the test.
 */
#include <gtest/gtest.h>

#include "DocumentFixtures.h"
#include "DocumentTestUtil.h"
#include "app/DocumentKinds.h"
#include "support/TestSupport.h"

using namespace fixtures;
using docsource_test::Sniff;

namespace {

// Marks a table row whose file must not load. It is never compared with a loaded kind; it just
// switches the expectation from success to refusal.
const int REFUSED_KIND = -1;  // ReadDocumentInfo refuses the file

struct KindCase {
    const wchar_t* name;
    std::string bytes;
    int kind;
    // Expected to be 1 just for UTF-16 text with a byte order mark; UTF-16 without one expects 0,
    // like the other rows.
    int textFormat;
};

void ExpectKinds(const testsupport::TempDir& dir, const std::vector<KindCase>& cases) {
    for (const KindCase& c : cases) {
        docsource_test::Sniffed result = Sniff(dir.Write(c.name, c.bytes));
        EXPECT_EQ(c.kind != REFUSED_KIND, result.ok) << c.name;
        // The second condition avoids two more failures for a file that was unexpectedly refused
        // and has no kind to compare.
        if (c.kind != REFUSED_KIND && result.ok) {
            EXPECT_EQ(c.kind, result.kind) << c.name;
            EXPECT_EQ(c.textFormat, result.textFormat) << c.name;
        }
    }
}

std::string MinimalPdf(const std::string& prefix = std::string()) {
    PdfWriter pdf(prefix);
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.Object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    pdf.ClassicSection("/Root 1 0 R");
    return pdf.Bytes();
}

}  // namespace

TEST(KindDetection, PdfAndPackagesByTheirContent) {
    testsupport::TempDir dir;
    // OpenXPS known by its start part's relationship alone.
    ZipBuilder oxps;
    oxps.AddStored("_rels/.rels", RelationshipsXml({{"http://schemas.openxps.org/oxps/v1.0/fixedrepresentation",
                                                     "/Documents/Sequence.xml"}}));
    oxps.AddStored("Documents/Sequence.xml", "<FixedDocumentSequence/>");
    // A package writer may split a part into pieces.
    std::string types = ContentTypesXml({{"word/document.xml", WORD_MAIN_TYPE}});
    ZipBuilder pieces;
    // The pieces joined in order give the whole content types part. No document part is added, and
    // archive.docx below shows that the extension alone does not suffice, so the kind must come
    // from the joined text. The split needs a text of at least 100 characters, or substr would
    // throw.
    pieces.AddStored("[Content_Types].xml/[0].piece", types.substr(0, 100));
    pieces.AddStored("[Content_Types].xml/[1].last.piece", types.substr(100));
    ZipBuilder plainArchive;
    plainArchive.AddStored("readme.txt", "just a file");
    std::string docx = WordPackage().Build();

    // Two rows bound where a PDF header may start: after 301 bytes of junk it counts, after 1101
    // bytes the file is just text. The truncated package keeps its first 60 percent and so loses
    // the central directory at the end. The empty archive is a bare end record of 4 + 18 = 22
    // bytes.
    ExpectKinds(dir, {
        {L"doc.pdf", MinimalPdf(), app::KindPdf, 0},
        {L"junk-first.pdf", MinimalPdf(std::string(300, '#') + "\n"), app::KindPdf, 0},
        {L"pdf-named.txt", MinimalPdf(), app::KindPdf, 0},
        {L"late-header.pdf", std::string(1100, 'x') + "\n%PDF-1.4 is mentioned too late\n", app::KindText, 0},
        {L"report.docx", docx, app::KindWord, 0},
        {L"sheet.xlsx", OfficePackage("xl/workbook.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml").Build(), app::KindExcel, 0},
        {L"macros.xlsm", OfficePackage("xl/workbook.xml", "application/vnd.ms-excel.sheet.macroEnabled.main+xml").Build(), app::KindExcel, 0},
        {L"slides.pptx", OfficePackage("ppt/presentation.xml", "application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml").Build(), app::KindPowerPoint, 0},
        {L"drawing.vsdx", OfficePackage("visio/document.xml", "application/vnd.ms-visio.drawing.main+xml").Build(), app::KindVisio, 0},
        {L"docx-named.zip", docx, app::KindWord, 0},
        {L"zip64.docx", WordPackage().Build(true), app::KindWord, 0},
        {L"commented.docx", WordPackage().Build(false, "archive comment"), app::KindWord, 0},
        {L"pieces.docx", pieces.Build(), app::KindWord, 0},
        {L"paper.xps", XpsPackage().Build(), app::KindXps, 0},
        {L"paper.oxps", oxps.Build(), app::KindXps, 0},
        {L"archive.zip", plainArchive.Build(), REFUSED_KIND, 0},
        {L"archive.docx", plainArchive.Build(), REFUSED_KIND, 0},
        {L"truncated.docx", docx.substr(0, docx.size() * 6 / 10), REFUSED_KIND, 0},
        {L"empty-archive.zip", std::string("PK\x05\x06", 4) + std::string(18, '\0'), REFUSED_KIND, 0},
    });
}

TEST(KindDetection, ImagesBySignature) {
    testsupport::TempDir dir;
    std::vector<KindCase> cases = {
        {L"picture.png", EncodeImage(L"image/png"), app::KindImage, 0},
        {L"picture.jpg", EncodeImage(L"image/jpeg"), app::KindImage, 0},
        {L"picture.gif", EncodeImage(L"image/gif"), app::KindImage, 0},
        {L"picture.bmp", EncodeImage(L"image/bmp"), app::KindImage, 0},
        {L"picture.tif", EncodeImage(L"image/tiff"), app::KindImage, 0},
        {L"icon.ico", Icon(), app::KindImage, 0},
        {L"drawing.emf", EnhancedMetafile(), app::KindImage, 0},
        {L"drawing.wmf", WindowsMetafile(false), app::KindImage, 0},
        {L"placeable.wmf", WindowsMetafile(true), app::KindImage, 0},
        {L"png-named.txt", EncodeImage(L"image/png"), app::KindImage, 0},
        {L"png-unnamed", EncodeImage(L"image/png"), app::KindImage, 0},
        // "BM" starts texts too; a bitmap needs a known header size after it.
        {L"bmw.dat", "BMW service notes: oil changed, tyres rotated.\r\n", app::KindText, 0},
    };
    // EncodeImage returns an empty string on failure. Stopping here names the missing fixture
    // instead of reporting a detection failure.
    for (const KindCase& c : cases)
        ASSERT_FALSE(c.bytes.empty()) << c.name << " could not be made";
    ExpectKinds(dir, cases);
}

TEST(KindDetection, TextByContentOrByName) {
    testsupport::TempDir dir;
    // Holds each byte value once, NUL and the other control characters included, so the content
    // does not pass as text. The rows below expect it to load under .log and .TXT, whatever the
    // case of the letters, and to be refused under .bin.
    std::string allBytes;
    for (int i = 0; i < 256; ++i)
        allBytes.push_back(static_cast<char>(i));
    // In long-utf8, 30000 characters of three bytes make 90000 bytes. The leading a in long-gbk
    // moves two-byte characters to odd offsets, so a sample of even length ends in the middle of
    // one. Characters that the system's ANSI code page lacks turn into its default character, so
    // what the two Ansi rows test depends on the machine. An empty file loads as .txt but not as
    // .pdf or without an extension.
    ExpectKinds(dir, {
        {L"hello.txt", "Hello\r\nWorld\r\n", app::KindText, 0},
        {L"text-named.pdf", "Just some notes, no PDF at all.\r\n", app::KindText, 0},
        {L"notes", Utf8(L"中文文本\n第二行\tTab\n"), app::KindText, 0},
        {L"gbk-notes", Ansi(L"中文文本，第二行。\r\n"), app::KindText, 0},
        {L"utf8-bom", "\xEF\xBB\xBFwith a mark", app::KindText, 0},
        {L"bom.txt", Utf16Le(L"Hello, UTF-16\r\n", true), app::KindText, 1},
        {L"bom-chinese.dat", Utf16Le(L"中文文本没有空格", true), app::KindText, 1},
        {L"no-bom", Utf16Le(L"Hello without a byte order mark\r\nSecond line\r\n", false), app::KindText, 0},
        {L"no-bom-chinese.txt", Utf16Le(L"中文文本没有空格", false), app::KindText, 0},
        // The system's test takes these for UTF-16; control characters say otherwise.
        {L"utf16-controls", Utf16Le(L"Hello\x01\x02 world\r\n", false), REFUSED_KIND, 0},
        // Longer than the sample, which ends inside a character.
        {L"long-utf8", Utf8(std::wstring(30000, L'中')), app::KindText, 0},
        {L"long-gbk", "a" + Ansi(std::wstring(40000, L'中')), app::KindText, 0},
        {L"data.csv", "a,b,c\n1,2,3\n", app::KindText, 0},
        {L"settings.ini", "[main]\nkey=value\n", app::KindText, 0},
        {L"data.json", "{\"key\": [1, 2]}", app::KindText, 0},
        {L"feed.xml", "<?xml version=\"1.0\"?><feed/>", app::KindText, 0},
        {L"readme.md", "# Title\n\nBody.\n", app::KindText, 0},
        {L"escapes.log", "\x1B[1mbold\x1B[0m\f\v\x1A", app::KindText, 0},
        // A text file's name decides where the content is no text.
        {L"binary.log", allBytes, app::KindText, 0},
        {L"BINARY.TXT", allBytes, app::KindText, 0},
        {L"binary.bin", allBytes, REFUSED_KIND, 0},
        {L"controls.dat", "abc\x01\x02\x03 def", REFUSED_KIND, 0},
        {L"empty.txt", "", app::KindText, 0},
        {L"empty.pdf", "", REFUSED_KIND, 0},
        {L"empty", "", REFUSED_KIND, 0},
    });
}

TEST(KindDetection, CompoundFilesByStreamsClassOrName) {
    testsupport::TempDir dir;
    // The result of the conversion is not looked at; a mistyped class would show up as a failing
    // row, since .bin names no application.
    auto clsid = [](const wchar_t* text) {
        CLSID value = CLSID_NULL;
        CLSIDFromString(text, &value);
        return value;
    };
    // A stream name or class outweighs the file name, as in word-named.pdf. Without either, an
    // Office extension decides, but .txt does not help here, unlike for the bytes of binary.log.
    struct Case {
        const wchar_t* name;
        // The order is root class, streams, storages, author. With the author empty no summary
        // property set is written, so the kind cannot come from there.
        CompoundSpec layout;
        int kind;
    } cases[] = {
        {L"report.doc", {CLSID_NULL, {L"WordDocument", L"1Table"}, {}, ""}, app::KindWord},
        {L"book.xls", {CLSID_NULL, {L"Workbook"}, {}, ""}, app::KindExcel},
        {L"book95.xls", {CLSID_NULL, {L"Book"}, {}, ""}, app::KindExcel},
        {L"slides.ppt", {CLSID_NULL, {L"Current User", L"PowerPoint Document"}, {}, ""}, app::KindPowerPoint},
        {L"plan.mpp", {CLSID_NULL, {L"Props14"}, {L"   114"}, ""}, app::KindProject},
        {L"drawing.vsd", {CLSID_NULL, {L"VisioDocument"}, {}, ""}, app::KindVisio},
        {L"word-class.bin", {clsid(L"{00020906-0000-0000-C000-000000000046}"), {L"Contents"}, {}, ""}, app::KindWord},
        {L"project-class.bin", {clsid(L"{74B78F3A-C8C8-11D1-BE11-00C04FB6FAF1}"), {}, {}, ""}, app::KindProject},
        {L"visio-class.bin", {clsid(L"{00021A14-0000-0000-C000-000000000046}"), {}, {}, ""}, app::KindVisio},
        {L"word-named.pdf", {CLSID_NULL, {L"WordDocument"}, {}, ""}, app::KindWord},
        // Nothing in the file names an application: the Office name does.
        {L"unknown.doc", {CLSID_NULL, {L"Contents"}, {}, ""}, app::KindWord},
        {L"encrypted.xlsx", {CLSID_NULL, {L"EncryptionInfo", L"EncryptedPackage"}, {}, ""}, app::KindExcel},
        {L"unknown.bin", {CLSID_NULL, {L"Contents"}, {}, ""}, REFUSED_KIND},
        {L"unknown.txt", {CLSID_NULL, {L"Contents"}, {}, ""}, REFUSED_KIND},
    };
    for (const Case& c : cases) {
        std::wstring path = dir.Path() + L"\\" + c.name;
        ASSERT_TRUE(WriteCompoundFile(path, c.layout)) << c.name;
        docsource_test::Sniffed result = Sniff(path);
        EXPECT_EQ(c.kind != REFUSED_KIND, result.ok) << c.name;
        if (c.kind != REFUSED_KIND) {
            EXPECT_EQ(c.kind, result.kind) << c.name;
        }
    }
}

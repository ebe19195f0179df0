/*
 * Builds a set of small documents in memory and writes each to its own file in one folder. Many
 * come straight from the shared fixture builders; the local functions add shapes those lack, such
 * as a huge page count or very deep nesting. A builder returns the whole file as a byte string,
 * and an empty string means there is no document, which the writing loop skips. WriteFileBytes
 * also serves the mutation loop, which stores each mutant with it before running it.
 */
#include "FuzzSeeds.h"

#include <windows.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "app/source/DocumentFixtures.h"
#include "TvPdfViewer/engine/TestDocuments.h"
#include "TvPdfViewer/engine/XpsBuilder.h"
#include "TvPdfViewer/engine/links/LinkDocuments.h"

namespace {

// A PDF whose cross-references are a stream, with objects inside an object
// stream: the parser's other way of finding objects.
std::string CrossReferenceStreamPdf() {
    fixtures::PdfWriter w;
    // The labels come out as i, ii and A-1: lower-case roman from page index 0, then the prefix
    // with decimal numbers from index 2.
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R /PageLabels << /Nums [0 << /S /r >> 2 << /P (A-) /S /D >>] >> >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R 5 0 R 6 0 R] /Count 3 >>");
    w.Object(4, "<< /Length 44 >>\nstream\n0 0 1 rg 50 50 200 100 re f 1 0 0 RG 10 w\nendstream");
    w.Object(7, fixtures::ObjectStream(
                    {{3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R >>"},
                     {5, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 400] /Rotate 90 /Contents 4 0 R >>"},
                     {6, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 200] /Contents 4 0 R >>"}}));
    // Repeats the container number 7 and the objects 3, 5 and 6 packed into it above; change both
    // places together.
    w.StreamSection(8, "/Root 1 0 R", 7, {3, 5, 6});
    return w.Bytes();
}

// Hostile shapes, so that mutations explore around them: a page tree whose
// /Count lies over a far cross-reference section, a long page label prefix,
// an outline one level deeper per entry, markup nested far past the limits.
std::string LyingCountPdf() {
    std::string pdf = NumberedPagesPdf(2);
    size_t count = pdf.find("/Count 2");
    size_t trailer = pdf.find("trailer");
    size_t size = pdf.find("/Size ");
    // The edits depend on the exact text of the generated PDF. If a marker is gone, the empty
    // result keeps this seed from being written.
    if (count == std::string::npos || trailer == std::string::npos || size == std::string::npos)
        return std::string();
    // The edits run from the back of the file to the front, so each leaves the offsets still to be
    // used valid. This needs /Count before the trailer and /Size after it. The replaced part runs
    // up to the next space: "/Size 7" is 7 characters. /Size must be one above the highest object
    // number, hence 8388607 for object 8388606.
    pdf.replace(size, pdf.find(' ', size + 6) - size, "/Size 8388607");
    pdf.insert(trailer, "8388606 1\n0000000000 00000 f \n");
    pdf.replace(count, 8, "/Count 8388606");
    return pdf;
}

std::string LongLabelPrefixPdf() {
    fixtures::PdfWriter w;
    // A range with /P but no /S has no number, so the first two pages share one label of 4096
    // letters. The third gets 300 letters followed by the roman I.
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R /PageLabels << /Nums [0 << /P (" + std::string(4096, 'P') +
                    ") >> 2 << /S /R /P (" + std::string(300, 'Q') + ") >>] >> >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>");
    for (int page = 3; page <= 5; page++)
        w.Object(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    w.ClassicSection("/Root 1 0 R");
    return w.Bytes();
}

std::string DeepOutlineXps() {
    std::string entries;
    // Each level is one more than the last, so every entry is the child of the one before it, 2000
    // deep.
    for (int i = 1; i <= 2000; i++)
        entries += "<OutlineEntry OutlineLevel=\"" + std::to_string(i) +
                   "\" OutlineTarget=\"../FixedDocument.fdoc#T0\" Description=\"E\"/>";
    return ZipParts(OutlinedXpsParts(SquarePage("400", "300"), 3, entries));
}

std::string NestedXps(const std::string& open, const std::string& close) {
    // close must end the elements of open in reverse order, or the markup is not well formed. An
    // open with two elements gives 2000 levels around the single path.
    std::string body;
    for (int i = 0; i < 1000; i++)
        body += open;
    body += "<Path Fill=\"#FFFF0000\" Data=\"M 10,10 L 90,10 90,90 Z\"/>";
    for (int i = 0; i < 1000; i++)
        body += close;
    return ZipParts(PagesXpsParts({PageMarkup(400, 300, body)}));
}

}  // namespace

bool WriteFileBytes(const std::wstring& path, const std::string& bytes) {
    FILE* f = _wfopen(path.c_str(), L"wb");
    if (!f)
        return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first so that the file is closed even after a short write. It also flushes the
    // buffer, so a full disk may show up only here. Empty bytes count as success and leave an
    // empty file.
    return fclose(f) == 0 && ok;
}

int WriteGeneratedSeeds(const std::wstring& folder, const std::wstring& fontPath) {
    // The result is not checked, since the call also fails when the folder already exists. Parent
    // folders are not created; without them the writes below fail and are not counted.
    CreateDirectoryW(folder.c_str(), nullptr);
    std::string font = fixtures::ReadFileBytes(fontPath);
    // The same text goes into four seeds that differ only in encoding.
    const std::wstring text = L"Tavrel 阅读器 测试文本 https://example.com/路径?q=1 mailto:a@b.cn www.example.org\n"
                              L"第二行：中文标点，全角字符ＡＢＣ and user@example.net.\n";
    std::vector<std::pair<const wchar_t*, std::string>> seeds = {
        {L"drawing.pdf", DrawingPdf()},
        {L"text.pdf", TextPdf()},
        {L"numbered.pdf", NumberedPagesPdf(12)},
        {L"colors.pdf", ColorsPdf(40)},
        {L"outline.pdf", OutlinePdf()},
        {L"links.pdf", LinksPdf(NumberedPagesPdf(1))},
        {L"xrefstream.pdf", CrossReferenceStreamPdf()},
        {L"image.png", fixtures::EncodeImage(L"image/png")},
        {L"image.jpg", fixtures::EncodeImage(L"image/jpeg")},
        {L"image.gif", fixtures::EncodeImage(L"image/gif")},
        {L"image.bmp", fixtures::EncodeImage(L"image/bmp")},
        {L"image.tif", fixtures::EncodeImage(L"image/tiff")},
        {L"picture.emf", fixtures::EnhancedMetafile()},
        {L"picture.wmf", fixtures::WindowsMetafile(true)},
        {L"icon.ico", fixtures::Icon()},
        {L"utf16-bom.txt", fixtures::Utf16Le(text, true)},
        {L"utf16.txt", fixtures::Utf16Le(text, false)},
        {L"utf8.txt", fixtures::Utf8(text)},
        {L"ansi.txt", fixtures::Ansi(text)},
        {L"word.docx", fixtures::WordPackage().Build()},
        {L"package.zip", fixtures::XpsPackage("Fuzz").Build(true, "comment")},
        {L"lying-count.pdf", LyingCountPdf()},
        {L"label-prefix.pdf", LongLabelPrefixPdf()},
        {L"deep-outline.xps", DeepOutlineXps()},
        {L"nested-alternate-content.xps",
         NestedXps("<mc:AlternateContent><mc:Fallback>", "</mc:Fallback></mc:AlternateContent>")},
        {L"nested-canvas.xps", NestedXps("<Canvas><Canvas.Resources><ResourceDictionary><SolidColorBrush "
                                         "x:Key=\"B\" Color=\"#FF00FF00\"/></ResourceDictionary></Canvas.Resources>",
                                         "</Canvas>")},
    };
    // These two embed the font, so an unreadable font file costs only them; the other XPS seeds do
    // not use it.
    if (!font.empty()) {
        seeds.push_back({L"test.xps", ZipParts(TestXpsParts(font))});
        seeds.push_back({L"test.oxps", ZipParts(TestXpsParts(font, true))});
    }
    int written = 0;
    for (const auto& [name, bytes] : seeds)
        if (!bytes.empty() && WriteFileBytes(folder + L"\\" + name, bytes))
            written++;
    // This builder writes to a path itself instead of returning bytes, so it stays out of the
    // table and is counted on its own.
    fixtures::CompoundSpec word;
    word.streams = {L"WordDocument", L"1Table"};
    word.author = "Fuzz Author";
    if (fixtures::WriteCompoundFile(folder + L"\\compound.doc", word))
        written++;
    return written;
}

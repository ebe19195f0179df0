// The author the title shows for a PDF: the /Author of the information
// dictionary, as the viewer's engine reads it once it has opened the file.
#include <cstdlib>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "DocumentFixtures.h"
#include "DocumentTestUtil.h"
#include "app/DocumentKinds.h"
#include "support/TestSupport.h"
#include "TvPdfViewer/engine/PdfEngine.h"

using namespace fixtures;

namespace {

// Objects 1, 2 and 8 are the same in each file built here: the catalog points to 2, and 2 to the
// page as 8. Numbers 3 to 7 are left for the objects of a test.
const char CATALOG_OBJECT[] = "<< /Type /Catalog /Pages 2 0 R >>";
const char PAGES[] = "<< /Type /Pages /Kids [8 0 R] /Count 1 >>";
const char PAGE_OBJECT[] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>";

// The catalog, its one page and these objects in one classic section.
std::string Classic(const std::vector<std::pair<int, std::string>>& objects, const std::string& trailer) {
    // The given objects must not reuse 1, 2 or 8, since all of them go into one section and a
    // number would then be listed twice.
    PdfWriter pdf;
    pdf.Object(1, CATALOG_OBJECT);
    pdf.Object(2, PAGES);
    pdf.Object(8, PAGE_OBJECT);
    for (const auto& object : objects)
        pdf.Object(object.first, object.second);
    pdf.ClassicSection("/Root 1 0 R " + trailer);
    return pdf.Bytes();
}

// The information dictionary as object 3 in a first section, then an update
// that writes one object.
std::string WithUpdate(const std::string& info, int number, const std::string& body) {
    PdfWriter pdf;
    pdf.Object(1, CATALOG_OBJECT);
    pdf.Object(2, PAGES);
    pdf.Object(8, PAGE_OBJECT);
    pdf.Object(3, info);
    // Closing the first section empties the writer's list of pending objects, so the second
    // section lists only the object written after it.
    pdf.ClassicSection("/Root 1 0 R /Info 3 0 R");
    pdf.Object(number, body);
    // The argument is evaluated before the call starts, so LastSectionOffset still gives the first
    // section here, which is what /Prev must point to.
    pdf.ClassicSection("/Root 1 0 R /Info 3 0 R /Prev " + std::to_string(pdf.LastSectionOffset()));
    return pdf.Bytes();
}

// Catalog, pages and the information dictionary as object 3, in one classic section.
std::string ClassicWithInfo(const std::string& info, const std::string& entryEnd = " \n",
                            const std::string& prefix = std::string()) {
    // The prefix stands before the PDF header and is not counted in the offsets. The entry end
    // sets the length of a cross-reference entry: 18 bytes plus " \n" make the regular 20, plus
    // "\n" only 19.
    PdfWriter pdf(prefix);
    pdf.Object(1, CATALOG_OBJECT);
    pdf.Object(2, PAGES);
    pdf.Object(8, PAGE_OBJECT);
    pdf.Object(3, info);
    pdf.ClassicSection("/Root 1 0 R /Info 3 0 R", entryEnd);
    return pdf.Bytes();
}

// The literal's bytes, NULs included.
template <size_t N>
std::string B(const char (&literal)[N]) {
    // N counts the terminator the compiler adds, hence N - 1. Building from a plain pointer would
    // stop at the first NUL: B("trailing\0\0") has 10 bytes, not 8.
    return std::string(literal, N - 1);
}

// The bytes as a PDF hexadecimal string.
std::string Hex(const std::string& bytes) {
    static const char HEX_DIGITS[] = "0123456789ABCDEF";
    std::string hex = "<";
    // The bytes are read as unsigned so that the shift gives an index from 0 to 15 for values
    // above 0x7F too: 0xE9 becomes "E9". No bytes give "<>", an empty string object.
    for (unsigned char c : bytes) {
        hex += HEX_DIGITS[c >> 4];
        hex += HEX_DIGITS[c & 15];
    }
    return hex + ">";
}

// The author of the opened file; empty when it names none or cannot be opened.
std::wstring AuthorOf(const std::string& bytes) {
    // A null engine and a null property both end as an empty text, so a case that expects L"" does
    // not tell the two apart.
    std::unique_ptr<PdfEngine> engine(CreatePdfEngineFromBytes(bytes.data(), bytes.size(), nullptr));
    WCHAR* author = engine ? engine->DocumentProperty("Author") : nullptr;
    std::wstring text = author ? author : L"";
    // The property is a buffer the caller has to free, so the text is copied out first. Freeing
    // null does nothing, which covers a file without an author.
    free(author);
    return text;
}

}  // namespace

TEST(PdfAuthor, FromTheTrailersInformationDictionary) {
    struct Case {
        const char* label;
        // A function rather than finished bytes, so that a case can build its file in several
        // steps and does so only when the loop reaches it.
        std::function<std::string()> make;
        std::wstring author;
    } cases[] = {
        {"literal with escapes",
         [] { return ClassicWithInfo("<< /Title (T) /Author (Jane \\(J.\\) Doe\\\\ \\\nline) >>"); },
         L"Jane (J.) Doe\\ line"},
        {"UTF-16BE hex string", [] { return ClassicWithInfo("<< /Author <FEFF 5F20 4E09> >>"); }, L"张三"},
        {"UTF-16BE with octal escapes",
         [] { return ClassicWithInfo("<< /Author (\\376\\377\\000A\\000\\142\\116\\011) >>"); }, L"Ab三"},
        {"PDFDocEncoding", [] { return ClassicWithInfo("<< /Author (Caf\\351 \\200 \\226uvre \\240) >>"); },
         L"Café • Œuvre €"},
        {"nested parentheses, a key with a hex escape",
         [] { return ClassicWithInfo("<< /Auth#6Fr (a \\(b\\) (c)) >>"); }, L"a (b) (c)"},
        {"indirect string",
         [] { return Classic({{3, "<< /Author 7 0 R >>"}, {7, "(Indirect Author)"}}, "/Info 3 0 R"); },
         L"Indirect Author"},
        {"entries of 19 bytes, read one by one", [] { return ClassicWithInfo("<< /Author (Short Lines) >>", "\n"); },
         L"Short Lines"},
        {"offsets counted from a late header",
         [] { return ClassicWithInfo("<< /Author (Shifted) >>", " \n", std::string(200, 'J') + "\n"); }, L"Shifted"},
        {"information left in the older section of an update",
         [] { return WithUpdate("<< /Author (Original) >>", 2, PAGES); }, L"Original"},
        {"information replaced by an update",
         [] { return WithUpdate("<< /Author (Old) >>", 3, "<< /Author (New) >>"); }, L"New"},
        {"cross-reference stream, information in an object stream",
         [] {
             PdfWriter pdf;
             pdf.Object(1, CATALOG_OBJECT);
             pdf.Object(2, PAGES);
             pdf.Object(8, PAGE_OBJECT);
             // Object 3 refers to object 4 for the author, and both lie inside object stream 5.
             // The engine has to unpack the stream and then follow the reference within it.
             pdf.Object(5, ObjectStream({{3, "<< /Author 4 0 R /Producer (p) >>"}, {4, "<FEFF0058005300740072>"}}));
             // The list {3, 4} must have the order in which ObjectStream got the objects, because
             // the section stores each one's position in it as an index.
             pdf.StreamSection(6, "/Root 1 0 R /Info 3 0 R", 5, {3, 4});
             return pdf.Bytes();
         },
         L"XStr"},
        {"classic update over a cross-reference stream",
         [] {
             PdfWriter pdf;
             pdf.Object(1, CATALOG_OBJECT);
             pdf.Object(8, PAGE_OBJECT);
             pdf.Object(3, "<< /Author (From Stream Section) >>");
             pdf.StreamSection(4, "/Root 1 0 R /Info 3 0 R");
             // The page tree is written after the stream section, so only the classic section
             // lists object 2, while 1, 3 and 8 are listed only in the stream. The file opens
             // properly only if both kinds of section are joined through /Prev.
             pdf.Object(2, PAGES);
             pdf.ClassicSection("/Root 1 0 R /Info 3 0 R /Prev " + std::to_string(pdf.LastSectionOffset()));
             return pdf.Bytes();
         },
         L"From Stream Section"},
        {"encrypted: not opened without its password",
         [] {
             return Classic({{3, "<< /Author (encrypted bytes) >>"}, {4, "<< /Filter /Standard /V 1 /R 2 >>"}},
                            "/Info 3 0 R /Encrypt 4 0 R");
         },
         L""},
        {"no information dictionary", [] { return ClassicWithInfo("<< /Title (Only a title) >>"); }, L""},
        {"author not a string", [] { return ClassicWithInfo("<< /Author 42 >>"); }, L""},
        // The engine shows a repaired file, and its author with it.
        {"startxref pointing nowhere",
         [] {
             std::string bytes = ClassicWithInfo("<< /Author (Found) >>");
             size_t at = bytes.rfind("startxref\n");
             // The new offset 9 is the byte just after "%PDF-1.5\n", where a comment line starts
             // and no cross-reference section.
             return bytes.substr(0, at) + "startxref\n9\n%%EOF\n";
         },
         L"Found"},
        {"no startxref",
         [] {
             std::string bytes = ClassicWithInfo("<< /Author (Found) >>");
             // Cuts off everything from the last startxref on. The table and its trailer stay in
             // the file, but nothing says where they begin.
             return bytes.substr(0, bytes.rfind("startxref"));
         },
         L"Found"},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        std::string bytes = c.make();
        // The sniff reads the file from disk while AuthorOf below gets the same bytes from memory,
        // so both judge one and the same document.
        docsource_test::Sniffed result = docsource_test::Sniff(dir.Write(L"doc.pdf", bytes));
        EXPECT_TRUE(result.ok) << c.label << ": an unreadable author is no failure";
        EXPECT_EQ(app::KindPdf, result.kind) << c.label;
        // The creator must stay empty even where the file names an author, which keeps the sniff
        // from starting to parse PDF information itself.
        EXPECT_EQ(L"", result.creator) << c.label << ": the engine reads the author, not the sniff";
        EXPECT_EQ(c.author, AuthorOf(bytes)) << c.label;
    }
}

TEST(PdfAuthor, TextStringEncodings) {
    struct Case {
        // The first bytes choose the encoding: FE FF means UTF-16BE, EF BB BF means UTF-8, and
        // anything else is PDFDocEncoding, where a byte without a character gives U+FFFD. In
        // UTF-16 a surrogate pair counts as one character: D83D DE00 is 0x10000 + 0x3D * 0x400 +
        // 0x200 = U+1F600.
        std::string bytes;
        std::wstring text;
    } cases[] = {
        {B("Plain ASCII"), L"Plain ASCII"},
        {B("\xFE\xFF\x4E\x2D\x65\x87"), L"中文"},
        {B("\xFE\xFF\xD8\x3D\xDE\x00"), L"\U0001F600"},
        {B("\xFE\xFF\x00\x41\x00"), L"A"},  // an odd byte at the end is dropped
        {B("\xEF\xBB\xBF\xE4\xB8\xAD"), L"中"},
        {B("\x18\x19\x1F"), L"\u02D8\u02C7\u02DC"},
        {B("\x80\x84\x8D\x8E\x92\x93\x9E\xA0"), L"\u2022\u2014\u201C\u201D\u2122\uFB01\u017E\u20AC"},
        {B("\x9F\xAD\x7F"), L"\uFFFD\uFFFD\uFFFD"},
        {B("\xE9\xFC\xFF"), L"éüÿ"},
        {B("trailing\0\0"), L"trailing"},
        {B(""), L""},
    };
    // Passing the bytes in hexadecimal form keeps parentheses, backslashes and NULs from being
    // taken as PDF syntax, so only the decoding of the text is tested.
    for (const Case& c : cases)
        EXPECT_EQ(c.text, AuthorOf(ClassicWithInfo("<< /Author " + Hex(c.bytes) + " >>"))) << Hex(c.bytes);
}

/*
 * Feeds the document loader files whose structure contradicts itself and checks that each load
 * ends in an orderly answer. The first test compares acceptance, kind and creator with a table of
 * crafted cases. The second damages valid files at random and takes either answer, as long as a
 * loaded record reports the file's true size. Both write the bytes to a temporary directory and
 * load them from there.
 */
#include <random>

#include <gtest/gtest.h>

#include "DocumentFixtures.h"
#include "DocumentTestUtil.h"
#include "app/DocumentKinds.h"
#include "support/TestSupport.h"

using namespace fixtures;
using docsource_test::Sniff;

namespace {

// Writes four bytes in little-endian order over the old ones, so offsets elsewhere stay valid.
// Needs at to be no more than size - 4, or the string would grow.
void Put32At(std::string& bytes, size_t at, uint32_t value) {
    std::string field;
    PutLe32(field, value);
    bytes.replace(at, 4, field);
}

// The position of the central directory record of that entry.
size_t CentralRecord(const std::string& zip, const std::string& name) {
    for (size_t at = zip.find("PK\x01\x02"); at != std::string::npos; at = zip.find("PK\x01\x02", at + 4)) {
        // The name follows the 46 fixed bytes of a central record. Just name.size() bytes are
        // compared, so an entry whose longer name begins the same way would match too.
        if (zip.compare(at + 46, name.size(), name) == 0)
            return at;
    }
    return std::string::npos;
}

// The position of the entry's data behind its local header.
size_t LocalData(const std::string& zip, const std::string& name) {
    for (size_t at = zip.find("PK\x03\x04"); at != std::string::npos; at = zip.find("PK\x03\x04", at + 4)) {
        // A local header has 30 fixed bytes, then the name, then an extra field. The returned
        // position is the start of the data only when the extra field is empty.
        if (zip.compare(at + 30, name.size(), name) == 0)
            return at + 30 + name.size();
    }
    return std::string::npos;
}

// The field is a byte offset within the central record: 20 is the compressed size, 24 the
// uncompressed size, 42 the offset of the local header. The entry must exist in the package.
std::string PatchedPackage(const std::string& entry, size_t field, uint32_t value) {
    std::string zip = WordPackage().Build();
    Put32At(zip, CentralRecord(zip, entry) + field, value);
    return zip;
}

std::string PdfWithInfo(const std::string& info, const std::string& extraTrailer = std::string()) {
    PdfWriter pdf;
    pdf.Object(1, "<< /Type /Catalog >>");
    pdf.Object(3, info);
    pdf.ClassicSection("/Root 1 0 R /Info 3 0 R " + extraTrailer);
    return pdf.Bytes();
}

}  // namespace

TEST(HostileInput, CraftedStructuresEndCleanly) {
    std::string corruptCore = WordPackage().Build();
    // 0x07 is binary 111: bit 0 marks the last block, and bits 1 and 2 give block type 3.
    corruptCore[LocalData(corruptCore, "docProps/core.xml")] = '\x07';  // last block, of the reserved type
    std::string manyEntries = WordPackage().Build();
    // The end record is 22 bytes when no archive comment follows, and its total entry count is at
    // offset 10: 22 - 10 = 12 bytes from the end.
    manyEntries[manyEntries.size() - 12] = '\x60';  // 0xEA60 entries in a directory of four

    PdfWriter selfLoop;
    selfLoop.Object(1, "<< /Type /Catalog >>");
    // The length before the section is written is the offset where it will start, so /Prev leads
    // the section back to itself.
    selfLoop.ClassicSection("/Root 1 0 R /Info 9 0 R /Prev " + std::to_string(selfLoop.Bytes().size()));
    PdfWriter hugeObjectStream;
    hugeObjectStream.Object(1, "<< /Type /Catalog >>");
    hugeObjectStream.Object(5, "<< /Type /ObjStm /N 2000000000 /First 4 /Length 8 >>\nstream\n3 0 (x)\nendstream");
    hugeObjectStream.StreamSection(6, "/Root 1 0 R /Info 3 0 R", 5, {3});

    // Compound files: one cut short, one whose directory's sector chain
    // leads back to its start.
    testsupport::TempDir dir;
    std::wstring compoundPath = dir.Path() + L"\\original.doc";
    ASSERT_TRUE(WriteCompoundFile(compoundPath, {CLSID_NULL, {L"WordDocument"}, {}, "Author"}));
    std::string compound = ReadFileBytes(compoundPath);
    std::string looping = compound;
    // Header offset 76 holds the number of the first allocation table sector, offset 48 that of
    // the first directory sector. One byte of each suffices for numbers below 256.
    uint32_t fatSector = static_cast<unsigned char>(compound[76]);
    uint32_t directorySector = static_cast<unsigned char>(compound[48]);
    // Sector n starts at (n + 1) * 512, behind the header, and a table entry takes 4 bytes. With
    // the table in sector 0 and the directory in sector 1, the patch lands at 512 + 4 = 516 and
    // makes sector 1 its own successor.
    Put32At(looping, (fatSector + 1) * 512 + 4 * directorySector, directorySector);

    struct Case {
        const char* label;
        std::string bytes;
        const wchar_t* name;
        int kind;  // 0: refused
        std::wstring creator;
    } cases[] = {
        {"directory of more entries than it holds", manyEntries, L"a.docx", 0, L""},
        {"directory beyond the end", PatchedPackage("word/document.xml", 0, 0), L"a.docx", 0, L""},
        {"entry data beyond the end", PatchedPackage("docProps/core.xml", 42, 0x7FFFFFF0), L"a.docx", app::KindWord, L""},
        // MuPDF reads no directory with such an entry: a package that cannot be
        // checked for controls and outside links goes to no Office application.
        {"entry claiming 3 GB", PatchedPackage("docProps/core.xml", 24, 0xC0000000), L"a.docx", 0, L""},
        {"entry compressed size beyond the end", PatchedPackage("docProps/core.xml", 20, 0xFFFFFFF0), L"a.docx", 0, L""},
        {"corrupt deflate data", corruptCore, L"a.docx", app::KindWord, L""},
        {"compound file as written", compound, L"a.doc", app::KindWord, L"Author"},
        {"compound file cut short", compound.substr(0, compound.size() - 700), L"a.doc", 0, L""},
        {"compound file with a looping sector chain", looping, L"a.doc", 0, L""},
        {"trailer chain looping", selfLoop.Bytes(), L"a.pdf", app::KindPdf, L""},
        {"object stream claiming 2e9 objects", hugeObjectStream.Bytes(), L"a.pdf", app::KindPdf, L""},
        {"nesting 100000 deep", PdfWithInfo("<< /Author " + std::string(100000, '[') + " >>"), L"a.pdf", app::KindPdf, L""},
        {"reference cycle", PdfWithInfo("<< /Author 3 0 R >>"), L"a.pdf", app::KindPdf, L""},
        {"unterminated string", PdfWithInfo("<< /Author (never closed"), L"a.pdf", app::KindPdf, L""},
        {"string of 2 MB", PdfWithInfo("<< /Author (" + std::string(2 << 20, 'x') + ") >>"), L"a.pdf", app::KindPdf, L""},
        {"startxref far beyond the end", "%PDF-1.4\nstartxref\n99999999999\n%%EOF\n", L"a.pdf", app::KindPdf, L""},
        {"negative startxref", "%PDF-1.4\nstartxref\n-5\n%%EOF\n", L"a.pdf", app::KindPdf, L""},
    };
    for (const Case& c : cases) {
        docsource_test::Sniffed result = Sniff(dir.Write(c.name, c.bytes));
        EXPECT_EQ(c.kind != 0, result.ok) << c.label;
        if (c.kind != 0) {
            EXPECT_EQ(c.kind, result.kind) << c.label;
            EXPECT_EQ(c.creator, result.creator) << c.label;
        }
    }
}

TEST(HostileInput, DamagedCopiesOfEveryContainerEndCleanly) {
    testsupport::TempDir dir;
    PdfWriter streams;
    streams.Object(1, "<< /Type /Catalog >>");
    streams.Object(5, ObjectStream({{3, "<< /Author 4 0 R >>"}, {4, "(Author)"}}));
    streams.StreamSection(6, "/Root 1 0 R /Info 3 0 R", 5, {3, 4});
    PdfWriter classic;
    classic.Object(1, "<< /Type /Catalog >>");
    classic.Object(3, "<< /Author <FEFF00410042> >>");
    classic.ClassicSection("/Root 1 0 R /Info 3 0 R");
    std::wstring compoundPath = dir.Path() + L"\\original.doc";
    ASSERT_TRUE(WriteCompoundFile(compoundPath, {CLSID_NULL, {L"WordDocument", L"1Table"}, {L"ObjectPool"}, "Author"}));

    struct Original {
        const wchar_t* name;
        std::string bytes;
    } originals[] = {
        {L"damaged.docx", WordPackage().Build()},
        {L"damaged64.docx", WordPackage().Build(true)},
        {L"damaged.pdf", streams.Bytes()},
        {L"damaged-classic.pdf", classic.Bytes()},
        {L"damaged.doc", ReadFileBytes(compoundPath)},
        {L"damaged.png", EncodeImage(L"image/png")},
    };
    // The fixed seed repeats the same sequence of damage in each run, so a failure can be
    // reproduced.
    std::mt19937 random(20240301);
    for (const Original& original : originals) {
        // An empty original means its fixture failed, and the remainders below would divide by
        // zero.
        ASSERT_FALSE(original.bytes.empty());
        for (int round = 0; round < 150; ++round) {
            std::string bytes = original.bytes;
            switch (round % 3) {
            case 0:  // a few bytes changed
                for (int i = 0; i < 4; ++i)
                    bytes[random() % bytes.size()] = static_cast<char>(random());
                break;
            case 1:  // a 32-bit field made very large or zero
                // Subtracting 3 keeps the whole field inside: with 100 bytes the last start is 96,
                // covering 96 to 99.
                Put32At(bytes, random() % (bytes.size() - 3), (random() & 1) ? 0xFFFFFFF0u : 0u);
                break;
            default:  // cut short
                bytes.resize(random() % bytes.size());
                break;
            }
            std::wstring path = dir.Write(original.name, bytes);
            app::DocumentRecord record;
            if (app::LoadDocumentFile(path, record) == app::LoadResult::Loaded) {
                EXPECT_EQ(bytes.size(), record.size);
            }
        }
    }
}

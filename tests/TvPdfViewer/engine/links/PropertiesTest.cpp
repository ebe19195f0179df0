// Document properties (text in every encoding, dates, the PDF version) and
// the preferred layout.
#include <gtest/gtest.h>

#include <mupdf/fitz.h>

#include "LinkTestUtil.h"
#include "StructuredPdf.h"
#include "TvPdfViewer/engine/PdfEngine.h"
#include "TvPdfViewer/engine/EngineTestUtil.h"

namespace {

// Writes bytes as a PDF hexadecimal string, high nibble first: 0x41 0x0F becomes <410F>. No byte
// order mark is added, so it suits binary entries such as /U, while Utf16Hex is for text.
std::string Hex(const unsigned char* bytes, size_t len) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex = "<";
    for (size_t i = 0; i < len; i++) {
        hex += digits[bytes[i] >> 4];
        hex += digits[bytes[i] & 15];
    }
    return hex + ">";
}

// A document protected by the revision 5 security handler with an empty
// user password; its strings and streams are left unencrypted (identity
// filters), so only the handler's revision matters.
std::string Revision5Pdf() {
    // The first 32 bytes stay zero until fz_sha256_final writes the digest over them. The salts
    // behind them, bytes 0x41 to 0x50, have to be in place before the hash is taken, because it
    // reads them from this same array.
    unsigned char u[48] = {};
    for (int i = 0; i < 16; i++)
        u[32 + i] = static_cast<unsigned char>(0x41 + i);  // validation and key salts
    fz_sha256 sha;
    fz_sha256_init(&sha);
    // An empty password adds no bytes, so the hash covers the validation salt alone, bytes 32 to
    // 39. A reader trying the empty password computes the same digest and finds it at the start of
    // /U, which is how the document opens without asking.
    fz_sha256_update(&sha, u + 32, 8);  // empty password, validation salt
    fz_sha256_final(&sha, u);
    // One ramp of 0 to 47 gives /O its 48 bytes and /OE and /UE their 32. Their lengths matter
    // here, not their contents, since the Identity filters apply the file key to no string or
    // stream.
    unsigned char filler[48];
    for (int i = 0; i < 48; i++)
        filler[i] = static_cast<unsigned char>(i);
    StructuredPdf pdf(1);
    int encrypt = pdf.Add("<< /Filter /Standard /V 5 /R 5 /Length 256 /P -4 /CF << /StdCF << /CFM /AESV3 "
                          "/AuthEvent /DocOpen /Length 32 >> >> /StmF /Identity /StrF /Identity /O " +
                          Hex(filler, 48) + " /U " + Hex(u, 48) + " /OE " + Hex(filler, 32) + " /UE " +
                          Hex(filler, 32) + " >>");
    int info = pdf.Add("<< /Title (Protected) >>");
    return pdf.Build("", "/Encrypt " + Ref(encrypt) + " /Info " + Ref(info) + " /ID [<00112233> <00112233>]");
}

TEST(Properties, TextInEveryEncodingAndDatesAsWritten) {
    StructuredPdf pdf(1);
    // Author goes through PDFDocEncoding, where 0x80 is a bullet, 0xA0 the euro sign, 0x93 the fi
    // ligature and 0x8D and 0x8E the curly double quotes. In Creator, 001B 7A68 001B is the
    // language code "zh" between two escape characters, so only 4E2D is text. Source has its bytes
    // swapped: 2D4E reads as U+4E2D.
    int info = pdf.Add(
        "<< /Title " + Utf16Hex(L"\u6587\u6863\u6807\u9898 \U0001F600") +
        " /Author " + LiteralBytes("Jos\xE9 \x80 \xA0 \x93 \x8D" "x\x8E") +
        " /Subject (Plain \\(ASCII\\) subject)"
        " /Keywords (\xEF\xBB\xBF\xE4\xB8\xAD\xE6\x96\x87)"
        " /Creator <FEFF001B7A68001B4E2D>"
        " /Source <FFFE2D4E8765>"
        " /CreationDate (D:20230415123000+08'00')"
        " /ModDate (D:20230416)"
        " /Producer 42"
        " /Custom (Own entry) >>");
    auto engine = LoadPdf(pdf.Build("", "/Info " + Ref(info)));
    ASSERT_TRUE(engine);
    struct {
        const char* name;
        const wchar_t* value;
    } cases[] = {
        {"Title", L"\u6587\u6863\u6807\u9898 \U0001F600"},
        {"Author", L"Jos\u00E9 \u2022 \u20AC \uFB01 \u201Cx\u201D"},
        {"Subject", L"Plain (ASCII) subject"},
        {"Keywords", L"\u4E2D\u6587"},  // UTF-8 after its mark
        {"Creator", L"\u4E2D"},         // language mark left out
        {"Source", L"\u4E2D\u6587"},    // UTF-16 little-endian after its mark
        {"CreationDate", L"D:20230415123000+08'00'"},
        {"ModDate", L"D:20230416"},
        {"Producer", L"<none>"},  // not a string
        {"Trapped", L"<none>"},
        {"Custom", L"Own entry"},
        {"PdfVersion", L"1.7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value, Take(engine->DocumentProperty(c.name))) << c.name;
    // A null name has to give the same answer as an absent property instead of being dereferenced.
    EXPECT_EQ(L"<none>", Take(engine->DocumentProperty(nullptr)));
}

// The header and the catalog are varied separately, each in a document of its own: a 1.4 header
// with /Version /1.6 has to report 1.6. The header strings keep to three characters because Build
// overwrites exactly three.
TEST(Properties, PdfVersion) {
    struct {
        const char* header;
        const char* catalog;
        const wchar_t* version;
    } cases[] = {
        {"1.4", "", L"1.4"},
        {"1.7", "", L"1.7"},
        {"1.4", "/Version /1.6", L"1.6"},  // the catalog's version wins
        {"1.7", "/Version /2.0", L"2.0"},
    };
    for (const auto& c : cases) {
        StructuredPdf pdf(1);
        auto engine = LoadPdf(pdf.Build(c.catalog, "", c.header));
        ASSERT_TRUE(engine);
        EXPECT_EQ(c.version, Take(engine->DocumentProperty("PdfVersion"))) << c.header << " " << c.catalog;
        EXPECT_EQ(L"<none>", Take(engine->DocumentProperty("Title")));  // no information dictionary
    }
}

// The header still says 1.7, so the suffix can only come from the handler's revision. Reading the
// title as well shows that the empty password was accepted and that the unencrypted string came
// through unchanged.
TEST(Properties, Revision5EncryptionIsAnExtensionLevel) {
    auto engine = LoadPdf(Revision5Pdf());
    ASSERT_TRUE(engine);
    EXPECT_EQ(L"1.7 Adobe Extension Level 3", Take(engine->DocumentProperty("PdfVersion")));
    EXPECT_EQ(L"Protected", Take(engine->DocumentProperty("Title")));
}

// The hint is a set of flags and the reading direction is independent of the layout: R2L alone
// gives LayoutRightToLeft, and together with TwoPageRight it gives both bits. The column and page
// variants of a layout share one hint.
TEST(Properties, LayoutHint) {
    struct {
        const char* catalog;
        int hint;
    } cases[] = {
        {"", 0},
        {"/PageLayout /SinglePage", 0},
        {"/PageLayout /OneColumn", 0},
        {"/PageLayout /TwoColumnLeft", LayoutFacing},
        {"/PageLayout /TwoPageLeft", LayoutFacing},
        {"/PageLayout /TwoColumnRight", LayoutBook},
        {"/PageLayout /TwoPageRight", LayoutBook},
        {"/PageLayout (TwoPageRight)", 0},  // not a name
        {"/PageLayout /TwoPageRight /ViewerPreferences << /Direction /R2L >>", LayoutBook | LayoutRightToLeft},
        {"/ViewerPreferences << /Direction /R2L >>", LayoutRightToLeft},
        {"/ViewerPreferences << /Direction /L2R >>", 0},
    };
    for (const auto& c : cases) {
        StructuredPdf pdf(1);
        auto engine = LoadPdf(pdf.Build(c.catalog));
        ASSERT_TRUE(engine);
        EXPECT_EQ(c.hint, engine->LayoutHint()) << c.catalog;
    }
}

}  // namespace

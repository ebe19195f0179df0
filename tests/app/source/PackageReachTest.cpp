// Office packages that would make the application reach outside the package
// or run controls by themselves are no documents the reader hands on; the
// rest of the package, macros included, is the application's to judge.
#include <gtest/gtest.h>

#include "DocumentFixtures.h"
#include "DocumentTestUtil.h"
#include "app/DocumentKinds.h"
#include "support/TestSupport.h"

using namespace fixtures;
using docsource_test::Sniff;

namespace {

// Narrows each wide character to one char, which keeps the text intact only for ASCII. The case
// names are plain ASCII, so the failure messages stay readable.
std::string Ascii(const std::wstring& text) { return std::string(text.begin(), text.end()); }

const char RELATIONSHIPS_BASE[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// One relationship part with a single relationship.
std::string OneRelationship(const std::string& type, const std::string& target, const char* mode) {
    // The type and target go into the attributes as they stand, so a caller must pass text without
    // quotes, ampersands or angle brackets.
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      "<Relationship Id=\"rId1\" Type=\"" + type + "\" Target=\"" + target + "\"";
    // A null mode leaves TargetMode out altogether, which by the packaging rules means an internal
    // target.
    if (mode)
        xml += std::string(" TargetMode=\"") + mode + "\"";
    return xml + "/></Relationships>";
}

// A Word package with one more entry.
std::string WordWith(const std::string& name, const std::string& content) {
    // The new entry lands behind those of WordPackage. The builder does not look for duplicates,
    // so a name the package already has would appear twice in the archive.
    ZipBuilder zip = WordPackage();
    zip.AddStored(name, content);
    return zip.Build();
}

// Takes only the last segment of the relationship type: "image" becomes RELATIONSHIPS_BASE
// followed by "image".
std::string WordWithRelationship(const std::string& type, const std::string& target, const char* mode) {
    return WordWith("word/_rels/document.xml.rels", OneRelationship(RELATIONSHIPS_BASE + type, target, mode));
}

}  // namespace

TEST(PackageReach, ControlsAndOutsideRelationshipsAreRefused) {
    // Stands in the kind column for a sniff that must fail. It is never compared with a returned
    // kind, only turned into the expected value of ok.
    const int REFUSED = -1;
    std::string template_ = OneRelationship(std::string(RELATIONSHIPS_BASE) + "attachedTemplate",
                                            "http://example.invalid/t.dotm", "External");
    // One relationship part stored as two interleaved pieces, which belong together as
    // word/_rels/settings.xml.rels. The cut after 90 characters falls inside the namespace
    // address, so the first piece is no complete XML and the external target stands wholly in the
    // second. A check that looks only at entry names ending in .rels would miss it.
    ZipBuilder split = WordPackage();
    split.AddStored("word/_rels/settings.xml.rels/[0].piece", template_.substr(0, 90));
    split.AddStored("word/_rels/settings.xml.rels/[1].last.piece", template_.substr(90));
    // Assembled by hand because OfficePackage writes its own [Content_Types].xml with a fixed list
    // of overrides. The entry word/parts/c1.xml says nothing of a control by its name; only its
    // declared content type does.
    ZipBuilder controlType;
    controlType.AddStored("[Content_Types].xml",
                          ContentTypesXml({{"word/document.xml", WORD_MAIN_TYPE},
                                           {"word/parts/c1.xml", "application/vnd.ms-office.activeX+xml"}}));
    controlType.AddStored("_rels/.rels", RelationshipsXml({{OFFICE_DOCUMENT_RELATIONSHIP, "word/document.xml"}}));
    controlType.AddStored("word/document.xml", "<document/>");
    controlType.AddStored("word/parts/c1.xml", "<ocx/>");
    ZipBuilder macros = OfficePackage("word/document.xml",
                                      "application/vnd.ms-word.document.macroEnabled.main+xml");
    macros.AddStored("word/vbaProject.bin", std::string(64, '\x01'));
    ZipBuilder xps = XpsPackage();
    xps.AddStored("Documents/_rels/a.rels", OneRelationship("x", "http://example.invalid/", "External"));

    // The accepted cases mark the borders of the refused ones. For example, word/inactiveX/
    // contains the letters "activeX" but is another folder, and an image relationship passes when
    // its mode is "Internal".
    const struct {
        const wchar_t* name;
        std::string bytes;
        int kind;
    } cases[] = {
        {L"plain.docx", WordPackage().Build(), app::KindWord},
        {L"control.docx", WordWith("word/activeX/activeX1.xml", "<ax:ocx/>"), REFUSED},
        {L"control-case.docx", WordWith("WORD/ActiveX/activeX1.bin", "x"), REFUSED},
        {L"control-by-type.docx", controlType.Build(), REFUSED},
        {L"control-relationship.docx", WordWithRelationship("control", "activeX/a.xml", nullptr), REFUSED},
        {L"remote-template.docx", WordWithRelationship("attachedTemplate", "http://example.invalid/t.dotm",
                                                        "External"), REFUSED},
        {L"linked-picture.docx", WordWithRelationship("image", "\\\\server\\share\\p.png", "External"), REFUSED},
        {L"linked-object.xlsx",
         [] {
             ZipBuilder zip = OfficePackage(
                 "xl/workbook.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml");
             // The mode is written in lower case here, unlike the "External" of the other cases,
             // and must be refused all the same.
             zip.AddStored("xl/externalLinks/_rels/externalLink1.xml.rels",
                           OneRelationship(std::string(RELATIONSHIPS_BASE) + "externalLinkPath",
                                           "file:///C:/other.xlsx", "external"));
             return zip.Build();
         }(),
         REFUSED},
        {L"split-part.docx", split.Build(), REFUSED},
        {L"unreadable-part.docx", WordWith("word/_rels/document.xml.rels", "<Relationships><"), REFUSED},
        // A hyperlink leads outside only when the user follows it.
        {L"hyperlink.docx", WordWithRelationship("hyperlink", "http://example.invalid/", "External"), app::KindWord},
        {L"internal.docx", WordWithRelationship("image", "media/p.png", "Internal"), app::KindWord},
        {L"macros.docm", macros.Build(), app::KindWord},
        {L"not-a-control.docx", WordWith("word/inactiveX/x.xml", "x"), app::KindWord},
        // Only Office documents go to an application.
        {L"outside.xps", xps.Build(), app::KindXps},
    };
    testsupport::TempDir dir;
    for (const auto& c : cases) {
        docsource_test::Sniffed result = Sniff(dir.Write(c.name, c.bytes));
        EXPECT_EQ(c.kind != REFUSED, result.ok) << Ascii(c.name);
        // The kind is compared only where a document was both expected and returned, so a wrong ok
        // gives one failure and not a second one about the kind.
        if (result.ok && c.kind != REFUSED) {
            EXPECT_EQ(c.kind, result.kind) << Ascii(c.name);
        }
    }
}

// Brackets the limit instead of naming it. With the _rels/.rels of the package itself, 2101
// relationship parts must be refused and 301 must pass, so the limit may move between these
// without breaking the test.
TEST(PackageReach, PackagesTooLargeToCheckAreRefused) {
    // More relationship parts than are checked one by one.
    ZipBuilder many = WordPackage();
    // Each part is an empty relationship list, so nothing in its content gives a reason to refuse;
    // the number of parts alone decides.
    for (int i = 0; i < 2100; ++i)
        many.AddStored("word/_rels/p" + std::to_string(i) + ".xml.rels", "<Relationships/>");
    ZipBuilder fewer = WordPackage();
    for (int i = 0; i < 300; ++i)
        fewer.AddStored("word/_rels/p" + std::to_string(i) + ".xml.rels", "<Relationships/>");
    testsupport::TempDir dir;
    EXPECT_FALSE(Sniff(dir.Write(L"many.docx", many.Build())).ok);
    EXPECT_TRUE(Sniff(dir.Write(L"fewer.docx", fewer.Build())).ok);
}

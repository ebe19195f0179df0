/*
 * Builds XPS packages in memory as lists of named parts and packs them into ZIP bytes through
 * MuPDF. Small string helpers write the fixed markup; TestXpsParts, PagesXpsParts and
 * OutlinedXpsParts combine it into parts, and ZipParts turns such a list into an archive. The
 * parts refer to one another by path, from the root relationship through the sequence and the
 * FixedDocument to the pages, so a part's name and the markup pointing at it must change together.
 * MuPDF work runs inside BytesMadeBy, which reports a failure as an empty string.
 */
#include "XpsBuilder.h"

#include <cstring>
#include <functional>

#include <mupdf/fitz.h>

#include "TvPdfViewer/engine/MuPdfContext.h"

namespace {

const char XPS_NS[] = "http://schemas.microsoft.com/xps/2005/06";
const char OXPS_NS[] = "http://schemas.openxps.org/oxps/v1.0";
const char OBFUSCATED_NAME[] = "Resources/0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9.odttf";

// Types are assigned by file extension alone, so a part with an extension not listed here would
// have no content type. The "xml" entry covers docProps/core.xml.
std::string ContentTypes() {
    return R"(<?xml version="1.0" encoding="utf-8"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="fdseq" ContentType="application/vnd.ms-package.xps-fixeddocumentsequence+xml"/>
<Default Extension="fdoc" ContentType="application/vnd.ms-package.xps-fixeddocument+xml"/>
<Default Extension="fpage" ContentType="application/vnd.ms-package.xps-fixedpage+xml"/>
<Default Extension="ttf" ContentType="application/vnd.ms-opentype"/>
<Default Extension="odttf" ContentType="application/vnd.ms-package.obfuscated-opentype"/>
<Default Extension="png" ContentType="image/png"/>
<Default Extension="struct" ContentType="application/vnd.ms-package.xps-documentstructure+xml"/>
<Default Extension="xml" ContentType="application/vnd.openxmlformats-package.core-properties+xml"/>
</Types>)";
}

// A reader finds the sequence through the type of R0, which differs between the two formats, so
// `openXps` has to agree with the namespace used in the other parts.
std::string RootRels(bool openXps) {
    std::string start = openXps ? "http://schemas.openxps.org/oxps/v1.0/fixedrepresentation"
                                : "http://schemas.microsoft.com/xps/2005/06/fixedrepresentation";
    return R"(<?xml version="1.0" encoding="utf-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="R0" Type=")" + start + R"(" Target="/FixedDocumentSequence.fdseq"/>
<Relationship Id="R1" Type="http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties" Target="/docProps/core.xml"/>
</Relationships>)";
}

std::string Sequence(const char* ns) {
    return std::string("<FixedDocumentSequence xmlns=\"") + ns +
           "\"><DocumentReference Source=\"Documents/1/FixedDocument.fdoc\"/></FixedDocumentSequence>";
}

// Source is relative to Documents/1, where the FixedDocument lies: number 2 gives Pages/2.fpage,
// stored as Documents/1/Pages/2.fpage. `extra` becomes child markup, such as LinkTargets.
std::string PageContent(int number, const std::string& extra = std::string()) {
    return "<PageContent Source=\"Pages/" + std::to_string(number) + ".fpage\">" + extra + "</PageContent>";
}

// The size stands in the start tag before its first '>'. PageMarkup relies on the result beginning
// with exactly "<FixedPage".
std::string FixedPage(const char* ns, int w, int h, const std::string& body) {
    return std::string("<FixedPage xmlns=\"") + ns + "\" Width=\"" + std::to_string(w) + "\" Height=\"" +
           std::to_string(h) + "\" xml:lang=\"en-US\">" + body + "</FixedPage>";
}

// (x, y) is the origin on the baseline, not the top left corner. `text` and `extra` are inserted
// unescaped, so text needs to be free of quotes, '<' and '&'; `extra` holds further attributes.
std::string Glyphs(const std::string& font, int x, int y, const std::string& text, const std::string& extra = "") {
    return "<Glyphs Fill=\"#FF000000\" FontUri=\"" + font + "\" FontRenderingEmSize=\"24\" OriginX=\"" +
           std::to_string(x) + "\" OriginY=\"" + std::to_string(y) + "\" UnicodeString=\"" + text + "\" " + extra +
           "/>";
}

// The font XOR-ed with the GUID of its name, as XPS obfuscates fonts: the
// first 32 bytes with the GUID's 16 bytes in reverse order, twice.
std::string Obfuscated(std::string font) {
    std::string hex;
    for (const char* p = strrchr(OBFUSCATED_NAME, '/') + 1; *p; p++) {
        // The limit of 32 digits matters because the extension ".odttf" also contains the hex
        // digits d and f.
        if (isxdigit(static_cast<unsigned char>(*p)) && hex.size() < 32)
            hex += *p;
    }
    unsigned char key[16];
    // Two digits make one byte in the order written, so key[0] is 0x0A and key[15] is 0xF9.
    for (int i = 0; i < 16; i++)
        key[i] = static_cast<unsigned char>(std::stoi(hex.substr(i * 2, 2), nullptr, 16));
    // Step 0 changes bytes 0 and 16 with 0xF9, step 15 changes bytes 15 and 31 with 0x0A. A font
    // shorter than 32 bytes stays as it is, which also keeps i + 16 in range.
    for (int i = 0; i < 16 && font.size() >= 32; i++) {
        font[i] = static_cast<char>(font[i] ^ key[15 - i]);
        font[i + 16] = static_cast<char>(font[i + 16] ^ key[15 - i]);
    }
    return font;
}

// The bytes of the buffer `make` returns (and the caller drops); empty when
// MuPDF fails. `make` may throw.
std::string BytesMadeBy(const std::function<fz_buffer*(fz_context*)>& make) {
    fz_context* ctx = NewEngineContext();
    std::string bytes;
    fz_buffer* buf = nullptr;
    // fz_try is built on setjmp; without fz_var the value assigned inside the block could be lost
    // by the time fz_always drops the buffer after an error.
    fz_var(buf);
    fz_try(ctx) {
        buf = make(ctx);
        // Copied with an explicit length, since ZIP and PNG data contain zero bytes and the buffer
        // is gone before the function returns.
        bytes.assign(reinterpret_cast<const char*>(buf->data), buf->len);
    }
    // Runs after success and failure alike. If `make` threw, buf is still null, which
    // fz_drop_buffer accepts.
    fz_always(ctx) { fz_drop_buffer(ctx, buf); }
    fz_catch(ctx) { bytes.clear(); }
    DropEngineContext(ctx);
    return bytes;
}

// A 2 x 1 PNG: red, blue.
std::string TwoPixelPng() {
    return BytesMadeBy([](fz_context* ctx) {
        // RGB without alpha takes three bytes per pixel, so the single row of two pixels is
        // exactly the 6 bytes copied below.
        fz_pixmap* pix = fz_new_pixmap(ctx, fz_device_rgb(ctx), 2, 1, nullptr, 0);
        const unsigned char px[6] = {255, 0, 0, 0, 0, 255};
        memcpy(pix->samples, px, sizeof px);
        fz_buffer* png = nullptr;
        fz_try(ctx) { png = fz_new_buffer_from_pixmap_as_png(ctx, pix, fz_default_color_params); }
        fz_always(ctx) { fz_drop_pixmap(ctx, pix); }
        // Passes the error on to the fz_try in BytesMadeBy, so a null buffer is not returned from
        // here.
        fz_catch(ctx) { fz_rethrow(ctx); }
        return png;
    });
}

// Little-endian UTF-16: "A" becomes the bytes 41 00. Adding a zero byte is right for ASCII only,
// so markup with other characters can't go through here.
std::string Utf16WithBom(const std::string& ascii) {
    std::string out = "\xFF\xFE";
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

}  // namespace

std::string ZipParts(const std::vector<XpsPart>& parts) {
    return BytesMadeBy([&parts](fz_context* ctx) {
        fz_buffer* out = fz_new_buffer(ctx, 4096);
        fz_zip_writer* zip = nullptr;
        fz_var(zip);
        fz_try(ctx) {
            // The zip writer takes over the output, so only the writer is dropped below; `out`
            // stays with this function until it is returned.
            zip = fz_new_zip_writer_with_output(ctx, fz_new_output_with_buffer(ctx, out));
            for (const XpsPart& part : parts) {
                fz_buffer* data = fz_new_buffer_from_copied_data(
                    ctx, reinterpret_cast<const unsigned char*>(part.data.data()), part.data.size());
                // The inner block frees each part's buffer even when writing the entry fails,
                // before the error reaches the outer block.
                fz_try(ctx) { fz_write_zip_entry(ctx, zip, part.name.c_str(), data, 1); }
                fz_always(ctx) { fz_drop_buffer(ctx, data); }
                fz_catch(ctx) { fz_rethrow(ctx); }
            }
            // Closing writes the central directory at the end of the archive, without which a
            // reader can't list the entries; it has to come before the writer is dropped.
            fz_close_zip_writer(ctx, zip);
        }
        fz_always(ctx) { fz_drop_zip_writer(ctx, zip); }
        fz_catch(ctx) {
            fz_drop_buffer(ctx, out);
            fz_rethrow(ctx);
        }
        return out;
    });
}

std::vector<XpsPart> TestXpsParts(const std::string& font, bool openXps) {
    const char* ns = openXps ? OXPS_NS : XPS_NS;
    std::string structureType = openXps ? "http://schemas.openxps.org/oxps/v1.0/documentstructure"
                                        : "http://schemas.microsoft.com/xps/2005/06/documentstructure";
    // Only "Target2" is listed as a link target. "Box" is named in page 2's own markup alone.
    std::string fdoc = std::string("<FixedDocument xmlns=\"") + ns + "\">" + PageContent(1) +
                       PageContent(2, "<PageContent.LinkTargets><LinkTarget Name=\"Target2\"/>"
                                      "</PageContent.LinkTargets>") +
                       PageContent(3) + PageContent(4) + "</FixedDocument>";
    std::string fdocRels = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="S" Type=")" + structureType + R"(" Target="Structure/DocStructure.struct"/></Relationships>)";
    // Targets are relative to Documents/1/Structure, so "../FixedDocument.fdoc" is the document
    // itself. Level 2 after level 1 makes "Box" a child.
    std::string structure = std::string("<DocumentStructure xmlns=\"") + ns +
                            "/documentstructure\"><DocumentStructure.Outline><DocumentOutline>"
                            "<OutlineEntry OutlineLevel=\"1\" OutlineTarget=\"../FixedDocument.fdoc#Target2\" "
                            "Description=\"第一章\"/>"
                            "<OutlineEntry OutlineLevel=\"2\" OutlineTarget=\"../FixedDocument.fdoc#Box\" "
                            "Description=\"Box\"/>"
                            "</DocumentOutline></DocumentStructure.Outline></DocumentStructure>";
    // The tests depend on these positions. The two "Hello XPS" lines are 80 units apart, and the
    // brush stretches each image pixel to 100 units, red over x 96 to 196 and blue over 196 to
    // 296.
    std::string page1 = FixedPage(
        ns, 816, 1056,
        Glyphs("/Resources/font.ttf", 96, 120, "Hello XPS") +
            Glyphs(std::string("/") + OBFUSCATED_NAME, 96, 200, "Hello XPS") +
            "<Path Data=\"M 96,600 L 296,600 296,800 96,800 Z\"><Path.Fill><ImageBrush "
            "ImageSource=\"/Resources/image.png\" Viewbox=\"0,0,2,1\" ViewboxUnits=\"Absolute\" "
            "Viewport=\"96,600,200,200\" ViewportUnits=\"Absolute\"/></Path.Fill></Path>" +
            "<Path Fill=\"#FF00C000\" Data=\"M 500,96 L 700,96 700,146 500,146 Z\" "
            "FixedPage.NavigateUri=\"../FixedDocument.fdoc#Target2\"/>" +
            Glyphs("/Resources/font.ttf", 96, 300, "HTTPS://EXAMPLE.COM/x",
                   "FixedPage.NavigateUri=\"HTTPS://EXAMPLE.COM/x\"") +
            Glyphs("/Resources/font.ttf", 96, 400, "see http://www.example.org here"));
    std::string page2 = FixedPage(ns, 600, 800,
                                  Glyphs("/Resources/font.ttf", 100, 300, "Target", "Name=\"Target2\"") +
                                      "<Path Name=\"Box\" Fill=\"#FF0000FF\" Data=\"M 50,500 L 150,500 150,600 "
                                      "50,600 Z\"/>");
    std::string page3 = Utf16WithBom("<?xml version=\"1.0\" encoding=\"UTF-16\"?>" +
                                     FixedPage(ns, 500, 700, Glyphs("/Resources/font.ttf", 50, 100, "Wide")));
    // Written by hand because Tag has to come before the size: a scan ending at the first '>'
    // would stop at "x" and see neither Width nor Height.
    std::string page4 = std::string("<FixedPage xmlns=\"") + ns +
                        "\" Tag=\"x>y\" Width=\"640\" Height=\"480\">" +
                        Glyphs("/Resources/font.ttf", 50, 100, "Late") + "</FixedPage>";
    std::string core = R"(<?xml version="1.0" encoding="UTF-8"?>
<cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties" xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:dcterms="http://purl.org/dc/terms/" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<dc:title>测试文档</dc:title><dc:creator>Tavrel Tests</dc:creator><dc:subject></dc:subject>
<dcterms:created xsi:type="dcterms:W3CDTF">2024-01-02T03:04:05Z</dcterms:created>
</cp:coreProperties>)";
    return {
        {"[Content_Types].xml", ContentTypes()},
        {"_rels/.rels", RootRels(openXps)},
        {"FixedDocumentSequence.fdseq", Sequence(ns)},
        {"Documents/1/FixedDocument.fdoc", fdoc},
        {"Documents/1/_rels/FixedDocument.fdoc.rels", fdocRels},
        {"Documents/1/Structure/DocStructure.struct", structure},
        {"Documents/1/Pages/1.fpage", page1},
        {"Documents/1/Pages/2.fpage", page2},
        {"Documents/1/Pages/3.fpage", page3},
        {"Documents/1/Pages/4.fpage", page4},
        {"Resources/font.ttf", font},
        {OBFUSCATED_NAME, Obfuscated(font)},
        {"Resources/image.png", TwoPixelPng()},
        {"docProps/core.xml", core},
    };
}

std::vector<XpsPart> PagesXpsParts(const std::vector<std::string>& pages) {
    std::string fdoc = std::string("<FixedDocument xmlns=\"") + XPS_NS + "\">";
    for (size_t i = 0; i < pages.size(); i++)
        fdoc += PageContent(static_cast<int>(i) + 1);
    fdoc += "</FixedDocument>";
    // OutlinedXpsParts replaces the FixedDocument by its index 3, so the order of these four parts
    // matters.
    std::vector<XpsPart> parts = {
        {"[Content_Types].xml", ContentTypes()},
        {"_rels/.rels", RootRels(false)},
        {"FixedDocumentSequence.fdseq", Sequence(XPS_NS)},
        {"Documents/1/FixedDocument.fdoc", fdoc},
    };
    for (size_t i = 0; i < pages.size(); i++) {
        // Skipping an empty entry doesn't renumber the others: for {"a", "", "b"} the parts are
        // 1.fpage and 3.fpage.
        if (!pages[i].empty())
            parts.push_back({"Documents/1/Pages/" + std::to_string(i + 1) + ".fpage", pages[i]});
    }
    return parts;
}

// Sizes are strings so that callers can write values such as "1e9". The square covers 50 x 50
// units, or 2500 pixels at zoom 1.
std::string SquarePage(const std::string& width, const std::string& height) {
    return std::string("<FixedPage xmlns=\"") + XPS_NS + "\" Width=\"" + width + "\" Height=\"" + height +
           "\"><Path Fill=\"#FF000000\" Data=\"M 10,10 L 60,10 60,60 10,60 Z\"/></FixedPage>";
}

// Replaces the leading 10 characters "<FixedPage" with the same text plus the prefix declaration;
// the remaining attributes follow unchanged.
std::string PageMarkup(int width, int height, const std::string& body) {
    return FixedPage(XPS_NS, width, height, body).replace(
        0, sizeof "<FixedPage" - 1, "<FixedPage xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"");
}

// Starts from a one-page package and swaps in a FixedDocument with link targets: `targets` of 2
// gives T0 and T1, 0 an empty list.
std::vector<XpsPart> OutlinedXpsParts(const std::string& page, int targets, const std::string& entries) {
    std::vector<XpsPart> parts = PagesXpsParts({page});
    std::string names;
    for (int i = 0; i < targets; i++)
        names += "<LinkTarget Name=\"T" + std::to_string(i) + "\"/>";
    parts[3].data = std::string("<FixedDocument xmlns=\"") + XPS_NS + "\">" +
                    PageContent(1, "<PageContent.LinkTargets>" + names + "</PageContent.LinkTargets>") +
                    "</FixedDocument>";
    parts.push_back({"Documents/1/_rels/FixedDocument.fdoc.rels",
                     R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                     R"(<Relationship Id="S" Type="http://schemas.microsoft.com/xps/2005/06/documentstructure" )"
                     R"(Target="Structure/DocStructure.struct"/></Relationships>)"});
    parts.push_back({"Documents/1/Structure/DocStructure.struct",
                     std::string("<DocumentStructure xmlns=\"") + XPS_NS +
                         "/documentstructure\"><DocumentStructure.Outline><DocumentOutline>" + entries +
                         "</DocumentOutline></DocumentStructure.Outline></DocumentStructure>"});
    return parts;
}

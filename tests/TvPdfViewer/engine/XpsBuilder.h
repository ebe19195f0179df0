// XPS packages the engine tests generate: a ZIP of the package's parts
// written with MuPDF's zip writer.
#pragma once
#include <string>
#include <vector>

struct XpsPart {
    std::string name;  // without the leading '/'
    std::string data;
};

// The parts as a ZIP archive, deflated, in the given order.
std::string ZipParts(const std::vector<XpsPart>& parts);

// The parts of the main test document. `font` is a TrueType font; it is
// embedded once as it is and once obfuscated (under a GUID name).
//  page 1, 816 x 1056: "Hello XPS" in the embedded font at (96, 120), 24 units,
//    and in the obfuscated font at (96, 200); an image brush (a red
//    and blue 2 x 1 image) filling (96, 600)-(296, 800); a path linking to the
//    target "Target2" of page 2 at (500, 96)-(700, 146); "HTTPS://EXAMPLE.COM/x"
//    linked by its Glyphs; the address "http://www.example.org" as plain text.
//  page 2, 600 x 800: the Glyphs "Target" named "Target2" at (100, 300); a
//    path named "Box" over (50, 500)-(150, 600).
//  page 3, 500 x 700: its part in UTF-16 with a byte-order mark.
//  page 4, 640 x 480: its start tag has a '>' inside an attribute, so that
//    only a full parse finds the size.
// The FixedDocument lists "Target2" as a LinkTarget of page 2; the document
// structure has the outline "第一章" (to Target2) with the child "Box".
// Core properties: title "测试文档", creator "Tavrel Tests", created
// "2024-01-02T03:04:05Z".
std::vector<XpsPart> TestXpsParts(const std::string& font, bool openXps = false);

// A package with one page per entry of `pages`: each a FixedPage part's
// markup, or empty for a page listed in the FixedDocument whose part is missing.
std::vector<XpsPart> PagesXpsParts(const std::vector<std::string>& pages);

// A FixedPage of the given size drawing one black square.
std::string SquarePage(const std::string& width, const std::string& height);

// A FixedPage of the given size with `body` as its markup (the prefix "mc"
// names the markup-compatibility namespace).
std::string PageMarkup(int width, int height, const std::string& body);

// A package of the one page `page` whose FixedDocument lists the link
// targets T0 .. T<targets - 1> on it, with a document structure holding
// `entries` (OutlineEntry elements) as its outline.
std::vector<XpsPart> OutlinedXpsParts(const std::string& page, int targets, const std::string& entries);

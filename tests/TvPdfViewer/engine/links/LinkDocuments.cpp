/*
 * Writes the PDF documents of the link and outline tests as byte strings, object by object through
 * StructuredPdf. An object's number is needed before a reference to it can be put into another
 * object's text, so objects are either added before the ones that name them or reserved first and
 * filled in later. The catalog entries come last, because they name the finished trees and are
 * handed to Build, which returns the file. Link positions come from one grid function that callers
 * can use as well, so a link is found by its index alone.
 */
#include "LinkDocuments.h"

#include "StructuredPdf.h"

// Five boxes to a row, rows going down from y = 700, with gaps of 15 across and 20 between rows.
// Box 7 is in column 2 of row 1: x = 20 + 2 * 115 = 250, y = 700 - 60 = 640.
RectD LinkBox(int i) { return RectD(20 + (i % 5) * 115, 700 - (i / 5) * 60, 100, 40); }

namespace {

// A PDF /Rect holds two corners, not a corner and a size, so the extent is added to the origin:
// box 7 becomes [250 640 350 680]. The casts to int lose nothing, as the grid has whole
// coordinates.
std::string LinkAnnot(int i, const std::string& target) {
    RectD r = LinkBox(i);
    return "<< /Type /Annot /Subtype /Link /Border [0 0 0] /Rect [" + std::to_string(int(r.x)) + " " +
           std::to_string(int(r.y)) + " " + std::to_string(int(r.x + r.dx)) + " " + std::to_string(int(r.y + r.dy)) +
           "] " + target + " >>";
}

}  // namespace

std::string LinksPdf(const std::string& embeddedPdf) {
    StructuredPdf pdf(4);
    // An object that exists but is not a page, for link 16, whose destination names it where a
    // page belongs.
    int notPage = pdf.Add("<< /Type /Annot /Subtype /Text >>");
    int embedded = pdf.AddStream("/Type /EmbeddedFile", embeddedPdf);
    // Link 10 launches this file specification, which carries its file inside the document; links
    // 9 and 19 only name a file outside it.
    int fileEntry = pdf.Add("<< /Type /FileSpec /F (inner.pdf) /UF (inner.pdf) /EF << /F " + Ref(embedded) + " >> >>");
    const std::string p1 = pdf.Page(1), p2 = pdf.Page(2), p3 = pdf.Page(3), p4 = pdf.Page(4);
    // The index of a target is also its place in the grid, and LINK_ANNOTATIONS in the header must
    // equal the length of this list. Add new targets at the end: inserting one moves the boxes of
    // those after it. Page numbers inside a destination count from 0, so link 18 leads to page 2,
    // while index 7 in link 15 is past the last of the four pages. Links 8 and 22 have a value of
    // the wrong type, a number for a string and a string for a name.
    const std::vector<std::string> targets = {
        /* 0 */ "/Dest [" + p3 + " /XYZ 100 700 0]",
        /* 1 */ "/Dest [" + p2 + " /FitR 300 500 100 200]",
        /* 2 */ "/Dest [" + p4 + " /FitH 650]",
        /* 3 */ "/Dest [" + p2 + " /XYZ null null 0]",
        /* 4 */ "/Dest (chapter.two)",
        /* 5 */ "/A << /S /GoTo /D /old.style >>",
        /* 6 */ "/A << /S /URI /URI (guide/index.html) >>",
        /* 7 */ "/A << /S /URI /URI (mailto:someone@example.com) >>",
        /* 8 */ "/A << /S /URI /URI 42 >>",
        /* 9 */ "/A << /S /Launch /F << /Type /Filespec /F (docs/readme.txt) >> >>",
        /* 10 */ "/A << /S /Launch /F " + Ref(fileEntry) + " >>",
        /* 11 */ "/A << /S /Named /N /NextPage >>",
        /* 12 */ "/A << /S /Named /N /GoBack >>",
        /* 13 */ "/A << /S /GoToR /F (sub/other.pdf) /D [2 /XYZ 10 20 0] >>",
        /* 14 */ "/A << /S /JavaScript /JS (app.alert\\(1\\)) >>",
        /* 15 */ "/Dest [7 /Fit]",
        /* 16 */ "/Dest [" + Ref(notPage) + " /Fit]",
        /* 17 */ "/Dest (no.such.name)",
        /* 18 */ "/Dest [1 /Fit]",
        /* 19 */ "/A << /S /Launch /F (plain.txt) >>",
        /* 20 */ "/Dest (misfiled)",
        /* 21 */ "/Dest (with.dict)",
        /* 22 */ "/A << /S /Named /N (NotAName) >>",
        /* 23 */ "/Dest [" + p2 + " /Fit]",
    };
    std::string annots;
    for (size_t i = 0; i < targets.size(); i++)
        annots += LinkAnnot(static_cast<int>(i), targets[i]) + "\n";
    // A link without a rectangle, and comments: one with text (partly under
    // link 23), one empty. They bring their appearance, so that the parser
    // keeps their rectangles (it sizes a note without one to its icon).
    annots += "<< /Type /Annot /Subtype /Link /Dest [" + p2 + " /Fit] >>\n";
    // One empty form serves as the appearance of both comments.
    int look = pdf.AddStream("/Type /XObject /Subtype /Form /BBox [0 0 1 1]", "");
    std::string ap = " /AP << /N " + Ref(look) + " >>";
    // Box 23 spans x from 365 to 465. The comment starts 50 further right, at 415, and ends at
    // 515, so it covers the right half of the link and a strip that belongs to no link.
    RectD under = LinkBox(23);
    annots += "<< /Type /Annot /Subtype /Text /Rect [" + std::to_string(int(under.x + 50)) + " " +
              std::to_string(int(under.y)) + " " + std::to_string(int(under.x + 150)) + " " +
              std::to_string(int(under.y + 40)) + "] /Contents " + Utf16Hex(L"\u5907\u6CE8 note") + ap + " >>\n";
    // Lies well below the lowest row of the grid, which is at y = 460, so it touches no link.
    annots += "<< /Type /Annot /Subtype /Text /Rect [20 20 60 60] /Contents ()" + ap + " >>\n";
    pdf.SetPageExtra(1, "/Annots [" + annots + "]");

    int font = pdf.Add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    pdf.SetPageExtra(2, "/Resources << /Font << /F1 " + Ref(font) + " >> >>");
    // The doubled backslashes leave the octal escapes for the PDF reader: 344 and 351 are the
    // WinAnsi codes of a-umlaut and e-acute, which is why the font names that encoding.
    pdf.SetPageContent(2, "BT /F1 20 Tf 72 700 Td (Visit www.ex\\344mple.com/caf\\351 today) Tj ET");

    // Named destinations: two leaves; "misfiled" sits in the first leaf
    // although its Limits say otherwise.
    int leaf1 = pdf.Add("<< /Limits [(a) (d)] /Names [(chapter.two) [" + p4 + " /Fit] (misfiled) [" + p3 +
                        " /FitBH 300]] >>");
    // By its Limits this leaf is where "misfiled" would be expected, so a look-up that follows
    // Limits alone misses it. "with.dict" wraps its destination in a dictionary under /D, the
    // other form a named destination may take.
    int leaf2 = pdf.Add("<< /Limits [(e) (z)] /Names [(section.1) [" + p2 + " /XYZ 72 720 0] (with.dict) << /D [" +
                        p3 + " /FitR 10 20 30 40] >>] >>");
    int tree = pdf.Add("<< /Kids [" + Ref(leaf1) + " " + Ref(leaf2) + "] >>");
    // "old.style" is keyed by a name in the catalog's own dictionary, the others by strings in the
    // tree. The URI base is what a relative address such as that of link 6 refers to.
    std::string catalog = "/Dests << /old.style [" + p1 + " /XYZ 0 792 0] >> /Names << /Dests " + Ref(tree) +
                          " >> /URI << /Base (http://example.com/docs/) >>";
    return pdf.Build(catalog);
}

// The outline:
//   1 Chinese title (UTF-16)     -> page 1               (open, Count 2)
//     1.1 Motivation             -> named "sec.motivation" via GoTo, page 2
//       1.1.1 Café — notes (PDFDocEncoding) -> name /sec.notes, page 3
//       1.1.2 Website            -> URI, no page
//     1.2 Closed section         -> page 4               (Count -1)
//       1.2.1 Hidden             -> page 5
//   2 Appendix                   -> named action LastPage, no page
//   3 (untitled)                 -> nowhere
//   4 Broken                     -> page index 99 (missing)
// followed by the embedded files notes.txt and inner.pdf.
std::string OutlinePdf() {
    StructuredPdf pdf(6);
    // Outline items point at their parent, their next sibling and their children, so no order of
    // writing would have each number ready in time. All are reserved first and filled in below.
    int root = pdf.Reserve();
    int i1 = pdf.Reserve(), i11 = pdf.Reserve(), i111 = pdf.Reserve(), i112 = pdf.Reserve(), i12 = pdf.Reserve(),
        i121 = pdf.Reserve(), i2 = pdf.Reserve(), i3 = pdf.Reserve(), i4 = pdf.Reserve();
    // `title` is a complete PDF string, delimiters included. An empty one leaves /Title out
    // altogether, which differs from an empty title; item 3 relies on it.
    auto item = [&](int num, int parent, const std::string& title, const std::string& rest) {
        pdf.Set(num, "<< /Parent " + Ref(parent) + " " + (title.empty() ? "" : "/Title " + title) + " " + rest + " >>");
    };
    item(i1, root, Utf16Hex(L"\u7B2C\u4E00\u7AE0 Introduction"),
         "/Dest [" + pdf.Page(1) + " /XYZ 0 792 0] /Count 2 /First " + Ref(i11) + " /Last " + Ref(i12) + " /Next " +
             Ref(i2));
    // Has children but no /Count, unlike items 1 and 1.2. The outline test expects it to be open.
    item(i11, i1, "(Motivation)",
         "/A << /S /GoTo /D (sec.motivation) >> /First " + Ref(i111) + " /Last " + Ref(i112) + " /Next " + Ref(i12));
    // The bytes E9 and 84 are e-acute and the em dash in PDFDocEncoding. The destination is a
    // name, so it is looked up in the catalog's /Dests and not in the name tree.
    item(i111, i11, LiteralBytes("Caf\xE9 \x84 notes"), "/Dest /sec.notes /Next " + Ref(i112));
    item(i112, i11, "(Website)", "/A << /S /URI /URI (http://example.com/) >>");
    item(i12, i1, "(Closed section)",
         "/Dest [" + pdf.Page(4) + " /Fit] /Count -1 /First " + Ref(i121) + " /Last " + Ref(i121));
    item(i121, i12, "(Hidden)", "/Dest [" + pdf.Page(5) + " /FitH 400]");
    item(i2, root, "(Appendix)", "/A << /S /Named /N /LastPage >> /Next " + Ref(i3));
    item(i3, root, "", "/Next " + Ref(i4));
    item(i4, root, "(Broken)", "/Dest [99 /Fit]");
    pdf.Set(root, "<< /Type /Outlines /First " + Ref(i1) + " /Last " + Ref(i4) + " /Count 4 >>");

    int text = pdf.AddStream("/Type /EmbeddedFile", "notes");
    int inner = pdf.AddStream("/Type /EmbeddedFile", "%PDF-1.4 not really");
    // The first file gives its name only as /F, the second only as /UF, so both keys have to be
    // read for the two titles to appear.
    std::string files = "/EmbeddedFiles << /Names [(notes.txt) << /Type /Filespec /F (notes.txt) /EF << /F " +
                        Ref(text) + " >> >> (inner.pdf) << /Type /Filespec /UF (inner.pdf) /EF << /F " + Ref(inner) +
                        " >> >>] >>";
    std::string names = "/Names << /Dests << /Names [(sec.motivation) [" + pdf.Page(2) + " /Fit]] >> " + files + " >>";
    return pdf.Build("/Outlines " + Ref(root) + " " + names + " /Dests << /sec.notes [" + pdf.Page(3) + " /Fit] >>");
}

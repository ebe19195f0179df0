/*
 * Writes the PDF files the engine tests render, as strings in memory, by spelling out PDF
 * operators and dictionaries. Fonts, images and forms go into a PdfBuilder first, because a later
 * dictionary can refer to them only by the object number that adding them returned. The page
 * helpers behind DrawingPdf return a content stream and, where it uses named objects, pass back
 * the matching resource dictionary through a pointer. Both end up in one TestPage, and the names
 * in them must agree, or an operator such as /Rgb Do finds nothing to draw.
 */
#include "TestDocuments.h"

#include <cstdio>

#include "PdfBuilder.h"

namespace {

// Red grows with x and green with y, three bytes a pixel. Dividing by w - 1 and h - 1 brings the
// last column and row to exactly 255 (for w = 8: 0, 36, 72 and so on), so both sizes must be at
// least 2.
std::string RgbPixels(int w, int h) {
    std::string data;
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            data += char(x * 255 / (w - 1));
            data += char(y * 255 / (h - 1));
            data += char(128);
        }
    }
    return data;
}

// One byte a pixel, rising along the diagonal: 8 x 8 divides by 14, so opposite corners are 0 and
// 14 * 255 / 14 = 255. A 1 x 1 ramp would divide by zero.
std::string GrayRamp(int w, int h) {
    std::string data;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            data += char((x + y) * 255 / (w + h - 2));
    return data;
}

// A 16 x 16 one-bit checkerboard of 4-pixel squares.
std::string Checkerboard() {
    std::string data;
    for (int y = 0; y < 16; y++) {
        // The pattern flips every four rows; the byte is added twice because 16 one-bit pixels
        // take two bytes.
        unsigned char row = (y / 4) % 2 ? 0x0F : 0xF0;
        data += char(row);
        data += char(row);
    }
    return data;
}

// Dash, cap, join and width last until set again, so the order of the lines matters: [] 0 d ends
// the dashes before the joins are drawn. The clips sit between q and Q because only restoring the
// state widens a clip again. In the second one W* makes the inner rectangle a hole, so the
// page-wide blue fill shows as a frame.
std::string FillsAndStrokes() {
    return "1 0 0 rg 50 600 150 120 re f\n"
           "0 0.6 0 rg 250 600 m 400 720 l 400 600 l 250 720 l h f\n"
           "0 0 1 rg 450 600 m 550 720 l 550 600 l 450 720 l h f*\n"
           "0 0 0 RG 12 w 0 J 0 j [30 15] 0 d 60 540 m 550 540 l S\n"
           "1 J [24 18 6] 5 d 60 500 m 550 500 l S\n"
           "2 J [] 0 d 60 460 m 200 380 l 340 460 l S\n"
           "1 j 0.5 0 0.5 RG 380 380 m 440 460 l 500 380 l S\n"
           "2 j 0 0.5 0.5 RG 60 340 m 120 260 l 180 340 l S\n"
           "q 300 150 m 400 330 l 500 150 l h W n 1 0.5 0 rg 250 100 300 260 re f Q\n"
           "q 60 60 200 180 re 100 100 120 100 re W* n 0 0 0.5 rg 0 0 612 792 re f Q\n"
           "0.2 w 0 0 0 RG 300 60 m 550 110 l S\n";
}

std::string Images(PdfBuilder& b, std::string* resources) {
    int smask = b.AddStream("/Type /XObject /Subtype /Image /Width 8 /Height 8 /ColorSpace /DeviceGray "
                            "/BitsPerComponent 8",
                            GrayRamp(8, 8));
    int rgb = b.AddStream("/Type /XObject /Subtype /Image /Width 8 /Height 8 /ColorSpace /DeviceRGB "
                          "/BitsPerComponent 8 /SMask " + Ref(smask),
                          RgbPixels(8, 8));
    int stencil = b.AddStream("/Type /XObject /Subtype /Image /Width 16 /Height 16 /ImageMask true "
                              "/BitsPerComponent 1",
                              Checkerboard());
    int gray = b.AddStream("/Type /XObject /Subtype /Image /Width 32 /Height 24 /ColorSpace /DeviceGray "
                           "/BitsPerComponent 8 /Interpolate true",
                           GrayRamp(32, 24));
    int dot = b.AddStream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceRGB "
                          "/BitsPerComponent 8",
                          std::string("\x20\x80\xe0", 3));
    *resources = "<< /XObject << /Rgb " + Ref(rgb) + " /Stencil " + Ref(stencil) + " /Gray " + Ref(gray) +
                 " /Dot " + Ref(dot) + " >> >>";
    // The yellow band from y = 400 to 500 lies behind the first two images, so that it shows
    // through the soft mask and the gaps of the stencil. An image fills the unit square, so cm
    // sets its size: 64 0 0 48 gives the 32 x 24 image two units a pixel, and 150 60 -40 120
    // slants it. The stencil takes the current fill colour.
    return "0.9 0.9 0.2 rg 0 400 612 100 re f\n"
           "q 200 0 0 200 50 350 cm /Rgb Do Q\n"
           "q 0.8 0 0.2 rg 160 0 0 160 300 380 cm /Stencil Do Q\n"
           "q 150 60 -40 120 100 100 cm /Gray Do Q\n"
           "q 300 0 0 8 300 250 cm /Dot Do Q\n"
           "q 64 0 0 48 300 100 cm /Gray Do Q\n";
}

std::string Transparency(PdfBuilder& b, std::string* resources) {
    std::string fn = "<< /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >>";
    std::string axial = "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [50 650 550 650] /Function " + fn +
                        " /Extend [true true] >>";
    // Without /Extend nothing is painted beyond radius 100; the axial shading does extend, and the
    // page's clip bounds it.
    std::string radial = "<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [150 450 0 150 450 100] /Function " + fn +
                         " /Extend [false false] >>";
    // The form's brightness becomes opacity: black at x = 350, white at 550. The green rectangle
    // from 330 to 570 is thus invisible up to 350, about half there at 450 and solid from 550.
    int maskForm = b.AddStream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Group << /S /Transparency "
                               "/CS /DeviceGray >> /Resources << /Shading << /M "
                               "<< /ShadingType 2 /ColorSpace /DeviceGray /Coords [350 0 550 0] /Function << "
                                   "/FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >> /Extend [true true] >> "
                                   ">> >>",
                               "/M sh");
    *resources = "<< /Shading << /Ax " + axial + " /Rad " + radial +
                 " >> /ExtGState << /Soft << /SMask << /Type /Mask /S /Luminosity /G " + Ref(maskForm) +
                 " >> >> /Mul << /BM /Multiply >> /Scr << /BM /Screen >> /Dif << /BM /Difference >> "
                 "/Half << /ca 0.5 /CA 0.5 >> /Hue << /BM /Hue >> >> >>";
    // Each gs stays between q and Q, so its mask, blend mode or opacity ends with its shape. The
    // blue square comes first as a backdrop: yellow (1 1 0) multiplied with blue (0 0 1) gives
    // black where they overlap.
    return "q 50 600 500 100 re W n /Ax sh Q\n"
           "q /Rad sh Q\n"
           "q /Soft gs 0 0.5 0 rg 330 380 240 140 re f Q\n"
           "0 0 1 rg 60 100 160 160 re f\n"
           "q /Mul gs 1 1 0 rg 140 60 160 160 re f Q\n"
           "q /Scr gs 1 0 0 rg 100 200 120 120 re f Q\n"
           "q /Dif gs 0 1 1 rg 180 160 120 120 re f Q\n"
           "q /Half gs 1 0 1 rg 350 120 150 150 re f 0 0 0 RG 8 w 340 110 m 520 290 l S Q\n"
           "q /Hue gs 0 1 0 rg 400 300 80 60 re f Q\n";
}

std::string Text(PdfBuilder& b, std::string* resources) {
    int font = b.Add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold >>");
    // d1 declares a glyph with no colour of its own, so it is painted in the text's fill colour.
    int square = b.AddStream("", "1000 0 0 0 750 750 d1 0 0 750 750 re f");
    int triangle = b.AddStream("", "1000 0 0 0 750 750 d1 0 0 m 750 0 l 375 750 l h f");
    // Code 65 (A) draws the square and 66 (B) the triangle. The matrix makes 1000 units one em, so
    // at 48 points a glyph advances 48 and is 36 wide.
    int t3 = b.Add("<< /Type /Font /Subtype /Type3 /FontBBox [0 0 750 750] /FontMatrix [0.001 0 0 0.001 0 0] "
                   "/CharProcs << /sq " + Ref(square) + " /tri " + Ref(triangle) +
                   " >> /Encoding << /Type /Encoding /Differences [65 /sq /tri] >> /FirstChar 65 /LastChar 66 "
                   "/Widths [1000 1000] >>");
    *resources = "<< /Font << /F1 " + Ref(font) + " /T3 " + Ref(t3) + " >> >>";
    // The text mode outlasts ET: without 0 Tr on the fourth line, the small text would be stroked
    // like the second line. Mode 7 adds the letters to the clip at ET, so the rectangle after it
    // shows only inside them.
    return "BT /F1 40 Tf 60 680 Td 0 0 0.6 rg (Filled text Ag) Tj ET\n"
           "BT /F1 60 Tf 60 580 Td 1 Tr 2 w 0.6 0 0 RG (Stroked) Tj ET\n"
           "q BT /F1 90 Tf 60 420 Td 7 Tr (CLIP) Tj ET 0 0 612 792 re 0 0.6 0.3 rg f Q\n"
           "BT /T3 48 Tf 0 Tr 60 300 Td 0.8 0.2 0.6 rg (ABAB) Tj ET\n"
           "BT /F1 12 Tf 60 200 Td 0 g (Small text at twelve points for hinting.) Tj ET\n";
}

}  // namespace

std::string DrawingPdf() {
    PdfBuilder b;
    std::string imageRes, transparencyRes, textRes;
    std::string images = Images(b, &imageRes);
    std::string transparency = Transparency(b, &transparencyRes);
    std::string text = Text(b, &textRes);
    TestPage p1{FillsAndStrokes()};
    TestPage p2{images, imageRes};
    TestPage p3{transparency, transparencyRes,
                "/MediaBox [0 0 612 792] /Group << /S /Transparency /CS /DeviceRGB >>"};
    TestPage p4{text, textRes};
    return b.BuildPages({p1, p2, p3, p4});
}

std::string ColorsPdf(int count) {
    // Rectangles on whole units, so that no edge mixes two colours.
    std::string content;
    for (int i = 0; i < count; i++) {
        char op[96];
        // Three bits of i go to each channel, so colours repeat after 512. Halving blue keeps
        // every rectangle off white. For i = 100 this gives 0.5714 0.5714 0.0714 at 40, 60.
        snprintf(op, sizeof(op), "%.4f %.4f %.4f rg %d %d 10 10 re f\n", (i & 7) / 7.0, ((i >> 3) & 7) / 7.0,
                 ((i >> 6) & 7) / 7.0 * 0.5, (i % 16) * 10, (i / 16) * 10);
        content += op;
    }
    // Holds 16 columns by 17 rows, so rectangles past the 272nd fall outside the page.
    return OnePagePdf(TestPage{content, "<< >>", "/MediaBox [0 0 160 170]"});
}

std::string NumberedPagesPdf(int pages) {
    PdfBuilder b;
    int font = b.Add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    std::vector<TestPage> list;
    for (int i = 1; i <= pages; i++) {
        list.push_back(TestPage{"BT /F1 48 Tf 100 400 Td (Page " + std::to_string(i) + ") Tj ET",
                                "<< /Font << /F1 " + Ref(font) + " >> >>"});
    }
    return b.BuildPages(list);
}

// The descriptor names no font file, so the reader has to find a substitute. /DW 1000 makes each
// glyph one em wide.
int AddCjkFont(PdfBuilder& b) {
    int cid = b.Add("<< /Type /Font /Subtype /CIDFontType0 /BaseFont /STSong-Light /CIDSystemInfo << /Registry "
                    "(Adobe) /Ordering (GB1) /Supplement 2 >> /FontDescriptor << /Type /FontDescriptor /FontName "
                    "/STSong-Light /Flags 4 /FontBBox [0 -200 1000 900] /ItalicAngle 0 /Ascent 880 /Descent -120 "
                    "/CapHeight 880 /StemV 80 >> /DW 1000 >>");
    return b.Add("<< /Type /Font /Subtype /Type0 /BaseFont /STSong-Light /Encoding /UniGB-UCS2-H "
                 "/DescendantFonts [" + Ref(cid) + "] >>");
}

std::string TextPdf() {
    PdfBuilder b;
    int font = b.Add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    int cjk = AddCjkFont(b);
    std::string fonts = "<< /Font << /F1 " + Ref(font) + " /C1 " + Ref(cjk) + " >> >>";
    // The second Td counts from the start of the first line, which puts the second line at 72,
    // 670.
    TestPage p1{"BT /F1 20 Tf 72 700 Td (Hello world) Tj 0 -30 Td (Visit www.example.com/path now.) Tj ET", fonts};
    TestPage p2{"BT /C1 32 Tf 72 600 Td <4E2D6587 6D4B8BD5> Tj ET", fonts};
    std::string annot = "[<< /Type /Annot /Subtype /Link /Rect [60 690 400 730] /Border [0 0 0] /A << /S /URI "
                        "/URI (http://example.org/) >> >>]";
    TestPage p3{"BT /F1 20 Tf 72 700 Td (See http://example.org/ here) Tj ET", fonts,
                "/MediaBox [0 0 612 792] /Annots " + annot};
    return b.BuildPages({p1, p2, p3});
}

std::string EndlessPagesPdf(int pages, bool outline) {
    constexpr int DEPTH = 9, FAN_OUT = 10;
    PdfBuilder b;
    int form = b.AddStream("/Type /XObject /Subtype /Form /BBox [0 0 612 792]", "0 0 1 rg 0 0 4 4 re f");
    // Eight passes each wrap the previous form in one that draws it ten times, so the outermost
    // form paints 10^8 squares. Every level can call its child /F because each form has its own
    // resources.
    for (int level = 1; level < DEPTH; level++) {
        std::string draws;
        for (int i = 0; i < FAN_OUT; i++)
            draws += "q 0.9 0 0 0.9 " + std::to_string(i * 6) + " " + std::to_string(i * 4) + " cm /F Do Q\n";
        form = b.AddStream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources << /XObject << /F " +
                               Ref(form) + " >> >>",
                           draws);
    }
    int font = b.Add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    TestPage page;
    page.resources = "<< /XObject << /F " + Ref(form) + " >> /Font << /H " + Ref(font) + " >> >>";
    // The text comes before the form, so it is drawn before the long part starts.
    page.content = "BT /H 24 Tf 72 720 Td (Endless page) Tj ET /F Do";
    std::string catalogExtra;
    if (outline) {
        // The outline root and its entry refer to each other, so the root's number is reserved
        // first and its contents are set once the entry has one.
        int outlines = b.Reserve();
        int item = b.Add("<< /Title (Start) /Parent " + Ref(outlines) + " /Dest [0 /XYZ null null null] >>");
        b.Set(outlines, "<< /Type /Outlines /First " + Ref(item) + " /Last " + Ref(item) + " /Count 1 >>");
        catalogExtra = "/Outlines " + Ref(outlines);
    }
    return b.BuildPages(std::vector<TestPage>(pages, page), "", catalogExtra);
}

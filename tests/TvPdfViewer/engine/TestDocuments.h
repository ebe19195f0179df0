// Documents the engine tests generate.
#pragma once
#include <string>

// Four US Letter pages exercising the drawing operations:
// 1 fills (non-zero, even-odd), strokes with dashes, caps and joins, clips;
// 2 images: RGB with a soft mask, a stencil mask, a grey image, a 1x1 image;
// 3 shadings, a luminosity soft mask, blend modes in a transparency group,
//   constant opacity;
// 4 text: filled, stroked, used as a clip, and a Type 3 font.
std::string DrawingPdf();
// One page of `count` rectangles, each in a colour of its own (the page's
// white is one more colour).
std::string ColorsPdf(int count);
// `pages` pages, each with its number written on it.
std::string NumberedPagesPdf(int pages);
// Page 1: two lines of Helvetica text, the second naming a web address; page
// 2: Chinese in a CJK font that is not embedded; page 3: an address covered
// by a link annotation.
std::string TextPdf();

// `pages` pages of a few bytes each whose drawing takes many minutes: form
// XObjects nested nine deep, each drawing the next ten times (10^9 small
// squares), below one line of text. With an outline of one entry when asked.
// The whole file is about 4 KB.
std::string EndlessPagesPdf(int pages = 1, bool outline = false);

class PdfBuilder;
// Adds a Chinese font that is not embedded (UCS-2 codes in hex strings,
// <4E2D6587> for 中文) and returns its object number.
int AddCjkFont(PdfBuilder& b);

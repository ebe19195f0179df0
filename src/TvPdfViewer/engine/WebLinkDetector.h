// Finds web and e-mail addresses written as plain text on a page, so that the
// engines can make them clickable like real links.
#pragma once
#include <windows.h>

#include "base/BaseUtil.h"
#include "base/StrUtil.h"

// A rectangle given by two corners in page space, laid out like the parser's
// own rectangles.
struct CornerRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Found addresses: urls[i] is the address shown in rects[i]. An address
// broken over n lines has n entries, one rectangle per line, each carrying
// the complete address.
struct DetectedLinks {
    StrVec urls;
    Vec<CornerRect> rects;
};

// `text` is a page's text with "\n" after every line, `boxes` one character
// box per character of it (all zero for the separators). Web addresses
// ("http://", "https://", "www." with "http://" put in front), "mailto:"
// addresses and bare e-mail addresses (with "mailto:" put in front) are found,
// without trailing sentence punctuation, also when broken after a non-letter
// onto a directly following line. Returns a new result (possibly empty), or
// none when there is no text or memory runs out.
DetectedLinks* DetectLinks(const WCHAR* text, const RectI* boxes);

// Whether a detected link duplicates an existing one: their intersection is
// not empty and covers at least a quarter of the existing rectangle.
bool Overlaps(const CornerRect& existing, const CornerRect& detected);

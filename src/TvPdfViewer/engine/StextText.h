// Page text as the engines hand it out, from MuPDF's structured text.
#pragma once
#include <windows.h>

#include <mupdf/fitz.h>

#include "base/BaseUtil.h"

// New string with the characters in the parser's order and `sep` after every
// line; characters below U+0020 become '?'. With coordsOut, a new array
// (free()) with one box per character, mapped by `toPage` from the space the
// text was gathered in to page space; all zero for the separators. None when
// memory runs out.
WCHAR* StextPageText(fz_stext_page* text, const WCHAR* sep, fz_matrix toPage, RectI** coordsOut);

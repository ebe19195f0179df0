// The documents of the link, outline and property tests.
#pragma once
#include <string>
#include <vector>

#include "base/BaseUtil.h"

// The rectangle of link annotation i on page 1 of LinksPdf (a grid of
// 100 x 40 boxes).
RectD LinkBox(int i);

// Four pages. Page 1 carries link annotations of every kind (see
// LinkDocuments.cpp for the list, in the order of its /Annots) and comments;
// page 2 writes a web address (with a non-ASCII letter) as text. Named
// destinations live both in the catalog's Dests dictionary and in a Dests
// name tree of two leaves (one with wrong Limits); the catalog has a URI
// base. `embeddedPdf` is the PDF embedded as "inner.pdf".
std::string LinksPdf(const std::string& embeddedPdf);
// The number of link annotations on page 1 of LinksPdf.
constexpr int LINK_ANNOTATIONS = 24;

// Six pages with a three-level outline (see OutlinePdf in the .cpp) and two
// embedded files.
std::string OutlinePdf();

// A generated PDF whose pages all hang from one Pages node: the shape that
// makes a per-page walk of the page tree cost the square of the page count.
#pragma once
#include "BenchDocument.h"

namespace bench {

// `pages` letter-sized pages drawing one shared content stream, with a
// correct cross-reference table (so that no repair runs on open).
DocumentBytes MakeFlatTreePdf(int pages);

}  // namespace bench

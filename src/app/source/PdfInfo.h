// The author a PDF file names in its document information dictionary.
#pragma once
#include <string>

#include "app/source/SourceBytes.h"

namespace app::source {

// The /Author of the trailer's /Info dictionary; empty when the file names
// none, is encrypted, or its cross-reference data cannot be followed. Reads
// the trailer and the few objects it needs, not the whole file.
std::wstring ReadPdfAuthor(const SourceBytes& file);

}  // namespace app::source

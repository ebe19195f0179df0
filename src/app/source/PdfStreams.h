// The data of PDF streams the reader needs (cross-reference and object
// streams): read after the stream's dictionary and decoded, when unfiltered
// or FlateDecode, with or without a PNG predictor.
#pragma once
#include <cstdint>
#include <string>

#include "app/source/PdfSyntax.h"

namespace app::source {

// Reads the "stream" keyword and the data after it. `length` is the
// dictionary's /Length, or negative when unknown: the data then ends at
// "endstream". At most `limit` bytes.
bool ReadStreamData(PdfParser& parser, PdfBytes& bytes, int64_t length, size_t limit, std::string& raw);

// Applies the filters of the stream's dictionary; false for other filters,
// malformed data or more than `limit` decoded bytes.
bool DecodeStream(const PdfObject& dictionary, const std::string& raw, size_t limit, std::string& decoded);

}  // namespace app::source

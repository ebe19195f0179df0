// PDF text strings (document information and the like) as wide text.
#pragma once
#include <string>

namespace app::source {

// UTF-16BE after its byte-order mark, UTF-8 after its byte-order mark, else
// PDFDocEncoding (undefined codes become U+FFFD). Trailing NULs are dropped.
std::wstring DecodePdfTextString(const std::string& bytes);

}  // namespace app::source

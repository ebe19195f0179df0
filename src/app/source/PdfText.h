// PDF text strings (document information and the like) as wide text, decoded
// as the PDF viewer decodes them, so that the title and the viewer's
// properties agree.
#pragma once
#include <string>

namespace app::source {

// UTF-16 or UTF-8 after their byte-order marks (MuPDF decodes them), else
// PDFDocEncoding (undefined codes become U+FFFD). Ends at the first NUL.
std::wstring DecodePdfTextString(const std::string& bytes);

}  // namespace app::source

// The container a file's first bytes announce.
#pragma once
#include <string>

namespace app::source {

enum class Signature {
    None,      // no binary signature the reader knows
    Pdf,       // "%PDF-" within the first 1024 bytes
    Zip,       // a ZIP archive: XPS, OpenXPS or an Office Open XML package
    Compound,  // a compound file: legacy Office documents
    Image,     // a raster or metafile format GDI+ decodes
};

Signature SniffSignature(const std::string& head);

}  // namespace app::source

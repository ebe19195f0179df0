// Decompression of deflate data (ZIP entries, PDF Flate streams). Small and
// bounds-checked: the reader only inflates the few small parts it sniffs.
#pragma once
#include <cstddef>
#include <string>

namespace app::source {

// Raw deflate data. False when the data is malformed or truncated, or when
// the output would exceed `limit` bytes; `out` then holds no meaning.
bool InflateRaw(const void* data, size_t size, size_t limit, std::string& out);

// Deflate data in the zlib wrapper (two header bytes; the checksum is not
// verified).
bool InflateZlib(const void* data, size_t size, size_t limit, std::string& out);

}  // namespace app::source

// The central directory of a ZIP archive and the reading of single entries,
// for sniffing packages: only the directory and the few entries asked for are
// read, every offset and length is checked against the file.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/source/SourceFile.h"

namespace app::source {

struct ZipEntry {
    std::string name;  // as stored (UTF-8 or the archive's code page)
    uint16_t flags = 0;
    uint16_t method = 0;
    uint64_t compressedSize = 0;
    uint64_t size = 0;
    uint64_t localHeaderOffset = 0;
};

class ZipDirectory {
public:
    // Reads the directory (ZIP or ZIP64 end records). False when there is none
    // or it does not fit the file.
    bool Read(const SourceFile& file);
    const std::vector<ZipEntry>& Entries() const { return entries_; }
    // The entry of that name, compared without regard to ASCII case; null if none.
    const ZipEntry* Find(const std::string& name) const;
    // The entry's content, stored or deflated, when it is at most `limit` bytes.
    bool ReadEntry(const SourceFile& file, const ZipEntry& entry, size_t limit, std::string& content) const;

private:
    bool ReadEntries(const std::string& directory, uint64_t count);
    std::vector<ZipEntry> entries_;
    std::unordered_map<std::string, size_t> byLowerCaseName_;  // the first entry of each name
};

}  // namespace app::source

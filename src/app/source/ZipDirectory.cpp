/*
 * Finds an archive's directory from the end of the file and reads single entries through it. Read
 * locates the end record, takes the directory's place and entry count from it or from the ZIP64
 * record, and lets ReadEntries fill the list and the name index. Find then looks up an entry by
 * name, and ReadEntry goes to its local header and unpacks the data. Read must come first, and
 * ReadEntry needs the same file, since the archive itself is not kept.
 */
#include "app/source/ZipDirectory.h"

#include "app/source/AsciiCase.h"
#include "app/source/ByteOrder.h"
#include "app/source/Inflate.h"

namespace app::source {

namespace {

constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr uint32_t kZip64EndSignature = 0x06064b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr uint32_t kLocalSignature = 0x04034b50;
// The sizes cover the fixed part of each record; names, extra fields and comments come on top.
constexpr size_t kEndSize = 22;
constexpr size_t kZip64LocatorSize = 20;
constexpr size_t kZip64EndSize = 56;
constexpr size_t kCentralSize = 46;
constexpr size_t kLocalSize = 30;
constexpr size_t kMaxComment = 0xFFFF;
// A million entries need about 100 MB of directory; packages have far fewer.
constexpr uint64_t kMaxDirectorySize = 32u << 20;
constexpr uint16_t kZip64ExtraId = 0x0001;
constexpr uint16_t kEncryptedFlag = 0x0001;
constexpr uint16_t kStored = 0;
constexpr uint16_t kDeflated = 8;

// The ZIP64 extra field holds, in this order, those of the size, the
// compressed size and the offset that are 0xFFFFFFFF in the fixed fields.
void ApplyZip64Extra(const std::string& extra, ZipEntry& entry) {
    for (size_t pos = 0; extra.size() - pos >= 4;) {
        uint32_t id = Le16(extra, pos);
        size_t length = Le16(extra, pos + 2);
        // Keeps pos within the extra field, so the unsigned subtraction in the loop condition
        // cannot wrap.
        if (extra.size() - pos - 4 < length)
            return;
        if (id == kZip64ExtraId) {
            size_t at = pos + 4, end = at + length;
            // The values carry no labels, only their order tells them apart. If size and offset
            // are 0xFFFFFFFF but the compressed size is 100, the first 8 bytes are the size and
            // the next 8 the offset.
            for (uint64_t* field : {&entry.size, &entry.compressedSize, &entry.localHeaderOffset}) {
                if (*field != 0xFFFFFFFF)
                    continue;
                if (end - at < 8)
                    return;
                *field = Le64(extra, at);
                at += 8;
            }
            return;
        }
        pos += 4 + length;
    }
}

}  // namespace

bool ZipDirectory::Read(const SourceFile& file) {
    entries_.clear();
    byLowerCaseName_.clear();
    uint32_t fileSize = file.Size();
    if (fileSize < kEndSize)
        return false;
    // The tail has room for the end record, the longest comment and the ZIP64 locator in front of
    // the record: 22 + 65535 + 20 = 65577 bytes.
    size_t tailSize = fileSize < kEndSize + kMaxComment + kZip64LocatorSize
                          ? fileSize
                          : kEndSize + kMaxComment + kZip64LocatorSize;
    uint64_t tailStart = fileSize - tailSize;
    std::string tail = file.ReadUpTo(tailStart, tailSize);
    if (tail.size() != tailSize)
        return false;

    // The last end record whose comment fits into the file.
    size_t at = std::string::npos;
    // Goes backwards from the last place where a whole end record fits, down to and including 0;
    // the size test above keeps the start from wrapping.
    for (size_t i = tail.size() - kEndSize + 1; i-- > 0;) {
        if (Le32(tail, i) == kEndSignature && i + kEndSize + Le16(tail, i + 20) <= tail.size()) {
            at = i;
            break;
        }
    }
    if (at == std::string::npos)
        return false;
    uint64_t count = Le16(tail, at + 10);
    uint64_t directorySize = Le32(tail, at + 12);
    uint64_t directoryOffset = Le32(tail, at + 16);
    uint64_t directoryEnd = tailStart + at;
    bool zip64 = count == 0xFFFF || directorySize == 0xFFFFFFFF || directoryOffset == 0xFFFFFFFF;
    // Without a locator the values of the end record stand, so a plain archive of exactly 65535
    // entries can still be read.
    if (zip64 && at >= kZip64LocatorSize && Le32(tail, at - kZip64LocatorSize) == kZip64LocatorSignature) {
        uint64_t recordOffset = Le64(tail, at - kZip64LocatorSize + 8);
        std::string record = file.ReadUpTo(recordOffset, kZip64EndSize);
        if (record.size() != kZip64EndSize || Le32(record, 0) != kZip64EndSignature)
            return false;
        count = Le64(record, 32);
        directorySize = Le64(record, 40);
        directoryOffset = Le64(record, 48);
        // The directory has to end before the ZIP64 record, which itself lies in front of the end
        // record.
        directoryEnd = recordOffset;
    }
    // The offset is tested first so that the subtraction cannot wrap. Limiting the count by the
    // smallest record size also bounds the reserve in ReadEntries: 32 MiB / 46 allows 729444
    // entries at most.
    if (directoryOffset > directoryEnd || directorySize > directoryEnd - directoryOffset ||
        directorySize > kMaxDirectorySize || count > directorySize / kCentralSize)
        return false;
    std::string directory = file.ReadUpTo(directoryOffset, static_cast<size_t>(directorySize));
    // An end record with no entries and an empty directory passes, so an empty archive is read
    // successfully.
    return directory.size() == directorySize && ReadEntries(directory, count);
}

bool ZipDirectory::ReadEntries(const std::string& directory, uint64_t count) {
    entries_.reserve(static_cast<size_t>(count));
    size_t pos = 0;
    for (uint64_t i = 0; i < count; ++i) {
        if (directory.size() - pos < kCentralSize || Le32(directory, pos) != kCentralSignature)
            return false;
        size_t nameLength = Le16(directory, pos + 28);
        size_t extraLength = Le16(directory, pos + 30);
        size_t commentLength = Le16(directory, pos + 32);
        size_t recordSize = kCentralSize + nameLength + extraLength + commentLength;
        if (directory.size() - pos < recordSize)
            return false;
        ZipEntry entry;
        entry.flags = static_cast<uint16_t>(Le16(directory, pos + 8));
        entry.method = static_cast<uint16_t>(Le16(directory, pos + 10));
        entry.compressedSize = Le32(directory, pos + 20);
        entry.size = Le32(directory, pos + 24);
        entry.localHeaderOffset = Le32(directory, pos + 42);
        entry.name = directory.substr(pos + kCentralSize, nameLength);
        // Needs the three fields set above, because their value 0xFFFFFFFF tells which ones the
        // extra field replaces.
        ApplyZip64Extra(directory.substr(pos + kCentralSize + nameLength, extraLength), entry);
        // emplace leaves an existing key alone, so of names equal but for case the first is found.
        // The index is taken before push_back and so is that of this entry.
        byLowerCaseName_.emplace(AsciiLower(entry.name), entries_.size());
        entries_.push_back(std::move(entry));
        pos += recordSize;
    }
    return true;
}

const ZipEntry* ZipDirectory::Find(const std::string& name) const {
    auto found = byLowerCaseName_.find(AsciiLower(name));
    // The pointer leads into entries_ and is good only until the next Read.
    return found == byLowerCaseName_.end() ? nullptr : &entries_[found->second];
}

bool ZipDirectory::ReadEntry(const SourceFile& file, const ZipEntry& entry, size_t limit,
                             std::string& content) const {
    content.clear();
    // The size stated in the directory is held against the limit before anything is read or
    // allocated.
    if ((entry.flags & kEncryptedFlag) || entry.size > limit || (entry.method != kStored && entry.method != kDeflated))
        return false;
    std::string header = file.ReadUpTo(entry.localHeaderOffset, kLocalSize);
    if (header.size() != kLocalSize || Le32(header, 0) != kLocalSignature)
        return false;
    // The name and extra lengths come from the local header, as its extra field may differ in
    // length from the directory's. The header was read at this offset, so it lies inside the file
    // and the sum cannot wrap.
    uint64_t dataOffset = entry.localHeaderOffset + kLocalSize + Le16(header, 26) + Le16(header, 28);
    // Deflate grows incompressible data by an eighth at the most.
    uint64_t maxCompressed = entry.method == kStored ? entry.size : entry.size + entry.size / 8 + 1024;
    // Bounds the buffer for the packed data by the stated size: a deflated entry of 800 bytes may
    // take up at most 800 + 100 + 1024 = 1924.
    if (dataOffset > file.Size() || entry.compressedSize > file.Size() - dataOffset ||
        entry.compressedSize > maxCompressed)
        return false;
    std::string data = file.ReadUpTo(dataOffset, static_cast<size_t>(entry.compressedSize));
    if (data.size() != entry.compressedSize)
        return false;
    if (entry.method == kStored) {
        content.swap(data);
        return true;
    }
    return InflateRaw(data.data(), data.size(), static_cast<size_t>(entry.size), content);
}

}  // namespace app::source

/*
 * Checks a compound file from the outside in: header, sector allocation table, directory chain,
 * mini allocation table, then the tree of directory entries. The order carries the safety of the
 * later steps, since ReadChain follows the table without a cycle test of its own and relies on
 * ChainsEnd having accepted it. Any failed read or number out of range ends the check with false.
 */
#include "app/source/CompoundFileCheck.h"

#include <vector>

#include "base/ByteOrder.h"

namespace app::source {

using base::Le16;
using base::Le32;

namespace {

constexpr uint32_t END_OF_CHAIN = 0xFFFFFFFE;
constexpr uint32_t LAST_REGULAR_SECTOR = 0xFFFFFFFA;  // larger values mark free, table and end sectors
constexpr uint32_t NO_ENTRY = 0xFFFFFFFF;
constexpr size_t HEADER_FIELDS = 512;
constexpr size_t HEADER_TABLE_ENTRIES = 109;
constexpr size_t ENTRY_SIZE = 128;
constexpr uint64_t MAX_DIRECTORY_BYTES = 16u << 20;
constexpr int STORAGE = 1;
constexpr int STREAM_ENTRY = 2;
constexpr int ROOT_ENTRY = 5;

bool IsRegular(uint32_t sector) { return sector <= LAST_REGULAR_SECTOR; }

// Every entry is a regular sector below `limit` or a special value, and
// every chain through the table reaches a special value.
bool ChainsEnd(const std::vector<uint32_t>& next, uint32_t limit) {
    // OnPath marks entries of the walk in progress, Ends those already known to reach a special
    // value.
    enum : unsigned char { Unseen, OnPath, Ends };
    std::vector<unsigned char> state(next.size(), Unseen);
    // Done for the whole table first, so that the walk below can use every regular value as an
    // index.
    for (uint32_t sector : next) {
        if (IsRegular(sector) && (sector >= limit || sector >= next.size()))
            return false;
    }
    std::vector<uint32_t> path;
    for (size_t start = 0; start < next.size(); ++start) {
        path.clear();
        uint32_t sector = static_cast<uint32_t>(start);
        // With the entries 1, 2, 0 the walk from 0 returns to 0 while it is OnPath, which is a
        // cycle. Meeting an entry marked Ends stops the walk as a success, so each entry is
        // followed only once and the time stays linear.
        while (IsRegular(sector) && state[sector] == Unseen) {
            state[sector] = OnPath;
            path.push_back(sector);
            sector = next[sector];
        }
        if (IsRegular(sector) && state[sector] == OnPath)
            return false;
        for (uint32_t on : path)
            state[on] = Ends;
    }
    return true;
}

class CompoundLayout {
public:
    explicit CompoundLayout(const SourceBytes& file) : m_file(file) {}

    bool Check() {
        std::string header = m_file.ReadUpTo(0, HEADER_FIELDS);
        // Signature, byte order mark, sectors of 512 or 4096 bytes (shift 9 or 12) and mini
        // sectors of 64 bytes (shift 6).
        if (header.size() != HEADER_FIELDS || header.compare(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") != 0 ||
            Le16(header, 28) != 0xFFFE || (Le16(header, 30) != 9 && Le16(header, 30) != 12) || Le16(header, 32) != 6)
            return false;
        m_sectorSize = 1u << Le16(header, 30);
        // The header takes up the first sector's space. A partial last sector counts: 1636 bytes
        // in sectors of 512 leave 1124 after the header, which makes 3.
        m_sectorCount = m_file.Size() > m_sectorSize ? (m_file.Size() - m_sectorSize + m_sectorSize - 1) / m_sectorSize : 0;
        return ReadFat(header) && ChainsEnd(m_fat, m_sectorCount) && CheckDirectoryAndMiniFat(header);
    }

private:
    bool ReadSector(uint32_t sector, std::string& bytes) const {
        if (!IsRegular(sector) || sector >= m_sectorCount)
            return false;
        bytes.resize(m_sectorSize);
        // Sector 0 follows the header, hence the added one; the offset is computed in 64 bits
        // because it can exceed 4 GiB.
        return m_file.ReadAt((static_cast<uint64_t>(sector) + 1) * m_sectorSize, &bytes[0], m_sectorSize);
    }

    void AppendEntries(const std::string& bytes, size_t count, std::vector<uint32_t>& table) const {
        for (size_t i = 0; i < count; ++i)
            table.push_back(Le32(bytes, 4 * i));
    }

    // The table's sectors: the first 109 listed in the header, the rest in
    // a chain of table-list sectors, each ending with the next one's number.
    bool ReadFat(const std::string& header) {
        uint32_t fatSectors = Le32(header, 44);
        // A table cannot have more sectors than the file; this also bounds the memory taken below.
        if (fatSectors > m_sectorCount)
            return false;
        std::vector<uint32_t> list;
        AppendEntries(header.substr(76), fatSectors < HEADER_TABLE_ENTRIES ? fatSectors : HEADER_TABLE_ENTRIES, list);
        uint32_t next = Le32(header, 68);
        size_t perSector = m_sectorSize / 4 - 1;
        std::string bytes;
        // Each list sector of 512 bytes gives 127 numbers. For 300 table sectors the header
        // supplies 109, the first hop 127 and the second the last 64. The header's own count of
        // list sectors limits the hops.
        for (uint32_t hops = 0; list.size() < fatSectors; ++hops) {
            if (hops >= Le32(header, 72) || !ReadSector(next, bytes))
                return false;
            size_t wanted = fatSectors - list.size();
            AppendEntries(bytes, wanted < perSector ? wanted : perSector, list);
            next = Le32(bytes, 4 * perSector);
        }
        m_fat.reserve(static_cast<size_t>(fatSectors) * (m_sectorSize / 4));
        for (uint32_t sector : list) {
            if (!ReadSector(sector, bytes))
                return false;
            AppendEntries(bytes, m_sectorSize / 4, m_fat);
        }
        return true;
    }

    // The sectors of a chain of the (checked) table, at most `maxBytes`.
    bool ReadChain(uint32_t start, uint64_t maxBytes, std::string& bytes) const {
        bytes.clear();
        std::string sector;
        // A special value other than the end mark fails in ReadSector, and the size test comes
        // before the loop step indexes m_fat. A chain that starts with the end mark succeeds with
        // no bytes, so callers check for that.
        for (uint32_t at = start; at != END_OF_CHAIN; at = m_fat[at]) {
            if (bytes.size() + m_sectorSize > maxBytes || !ReadSector(at, sector) || at >= m_fat.size())
                return false;
            bytes += sector;
        }
        return true;
    }

    bool CheckDirectoryAndMiniFat(const std::string& header) {
        std::string directory;
        // The first entry must be the root: its start and size fields describe the mini stream,
        // and its child field leads to the tree.
        if (!ReadChain(Le32(header, 48), MAX_DIRECTORY_BYTES, directory) || directory.size() < ENTRY_SIZE ||
            directory[66] != ROOT_ENTRY)
            return false;
        size_t entries = directory.size() / ENTRY_SIZE;
        uint32_t cutoff = Le32(header, 56);
        uint64_t miniStreamSize = Le32(directory, 120);
        // Rounded up to whole mini sectors: 100 bytes need 2.
        uint32_t miniSectors = static_cast<uint32_t>((miniStreamSize + 63) / 64);
        if (Le32(directory, 116) != END_OF_CHAIN && Le32(directory, 116) >= m_sectorCount)
            return false;

        std::string miniFatBytes;
        std::vector<uint32_t> miniFat;
        uint32_t miniFatStart = Le32(header, 60);
        if (miniFatStart != END_OF_CHAIN &&
            (!ReadChain(miniFatStart, MAX_DIRECTORY_BYTES, miniFatBytes) || miniFatBytes.empty()))
            return false;
        // Without a mini table this adds nothing, and ChainsEnd accepts the empty table.
        AppendEntries(miniFatBytes, miniFatBytes.size() / 4, miniFat);
        if (!ChainsEnd(miniFat, miniSectors))
            return false;

        // Every entry below the root once at most; streams start inside their table.
        std::vector<bool> seen(entries, false);
        // An explicit stack instead of recursion, so a very deep tree cannot exhaust the call
        // stack.
        std::vector<uint32_t> pending = {Le32(directory, 76)};
        while (!pending.empty()) {
            uint32_t id = pending.back();
            pending.pop_back();
            if (id == NO_ENTRY)
                continue;
            // Entry 0 is the root and must not appear below itself. An entry reached twice means a
            // cycle or two parents; refusing it also guarantees that the loop ends.
            if (id >= entries || id == 0 || seen[id])
                return false;
            seen[id] = true;
            size_t at = static_cast<size_t>(id) * ENTRY_SIZE;
            int type = directory[at + 66];
            uint32_t start = Le32(directory, at + 116);
            uint32_t size = Le32(directory, at + 120);
            // Streams shorter than the cutoff start in the mini stream, the others in ordinary
            // sectors, so the start is held against the matching count. Empty streams need no
            // start.
            if (type == STREAM_ENTRY && size > 0 && start != END_OF_CHAIN &&
                (size < cutoff ? start >= miniSectors : start >= m_sectorCount))
                return false;
            // The two siblings are followed for every entry, the child only for a storage.
            pending.push_back(Le32(directory, at + 68));
            pending.push_back(Le32(directory, at + 72));
            if (type == STORAGE)
                pending.push_back(Le32(directory, at + 76));
        }
        return true;
    }

    const SourceBytes& m_file;
    uint32_t m_sectorSize = 0;
    uint32_t m_sectorCount = 0;
    std::vector<uint32_t> m_fat;
};

}  // namespace

bool IsSoundCompoundFile(const SourceBytes& file) { return CompoundLayout(file).Check(); }

}  // namespace app::source

#include "app/source/CompoundFileCheck.h"

#include <vector>

#include "base/ByteOrder.h"

namespace app::source {

using base::Le16;
using base::Le32;

namespace {

constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kLastRegularSector = 0xFFFFFFFA;  // larger values mark free, table and end sectors
constexpr uint32_t kNoEntry = 0xFFFFFFFF;
constexpr size_t kHeaderFields = 512;
constexpr size_t kHeaderTableEntries = 109;
constexpr size_t kEntrySize = 128;
constexpr uint64_t kMaxDirectoryBytes = 16u << 20;
constexpr int kStorage = 1;
constexpr int kStream = 2;
constexpr int kRoot = 5;

bool IsRegular(uint32_t sector) { return sector <= kLastRegularSector; }

// Every entry is a regular sector below `limit` or a special value, and
// every chain through the table reaches a special value.
bool ChainsEnd(const std::vector<uint32_t>& next, uint32_t limit) {
    enum : unsigned char { Unseen, OnPath, Ends };
    std::vector<unsigned char> state(next.size(), Unseen);
    for (uint32_t sector : next) {
        if (IsRegular(sector) && (sector >= limit || sector >= next.size()))
            return false;
    }
    std::vector<uint32_t> path;
    for (size_t start = 0; start < next.size(); ++start) {
        path.clear();
        uint32_t sector = static_cast<uint32_t>(start);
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
    explicit CompoundLayout(const SourceBytes& file) : file_(file) {}

    bool Check() {
        std::string header = file_.ReadUpTo(0, kHeaderFields);
        if (header.size() != kHeaderFields || header.compare(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") != 0 ||
            Le16(header, 28) != 0xFFFE || (Le16(header, 30) != 9 && Le16(header, 30) != 12) || Le16(header, 32) != 6)
            return false;
        sectorSize_ = 1u << Le16(header, 30);
        sectorCount_ = file_.Size() > sectorSize_ ? (file_.Size() - sectorSize_ + sectorSize_ - 1) / sectorSize_ : 0;
        return ReadFat(header) && ChainsEnd(fat_, sectorCount_) && CheckDirectoryAndMiniFat(header);
    }

private:
    bool ReadSector(uint32_t sector, std::string& bytes) const {
        if (!IsRegular(sector) || sector >= sectorCount_)
            return false;
        bytes.resize(sectorSize_);
        return file_.ReadAt((static_cast<uint64_t>(sector) + 1) * sectorSize_, &bytes[0], sectorSize_);
    }

    void AppendEntries(const std::string& bytes, size_t count, std::vector<uint32_t>& table) const {
        for (size_t i = 0; i < count; ++i)
            table.push_back(Le32(bytes, 4 * i));
    }

    // The table's sectors: the first 109 listed in the header, the rest in
    // a chain of table-list sectors, each ending with the next one's number.
    bool ReadFat(const std::string& header) {
        uint32_t fatSectors = Le32(header, 44);
        if (fatSectors > sectorCount_)
            return false;
        std::vector<uint32_t> list;
        AppendEntries(header.substr(76), fatSectors < kHeaderTableEntries ? fatSectors : kHeaderTableEntries, list);
        uint32_t next = Le32(header, 68);
        size_t perSector = sectorSize_ / 4 - 1;
        std::string bytes;
        for (uint32_t hops = 0; list.size() < fatSectors; ++hops) {
            if (hops >= Le32(header, 72) || !ReadSector(next, bytes))
                return false;
            size_t wanted = fatSectors - list.size();
            AppendEntries(bytes, wanted < perSector ? wanted : perSector, list);
            next = Le32(bytes, 4 * perSector);
        }
        fat_.reserve(static_cast<size_t>(fatSectors) * (sectorSize_ / 4));
        for (uint32_t sector : list) {
            if (!ReadSector(sector, bytes))
                return false;
            AppendEntries(bytes, sectorSize_ / 4, fat_);
        }
        return true;
    }

    // The sectors of a chain of the (checked) table, at most `maxBytes`.
    bool ReadChain(uint32_t start, uint64_t maxBytes, std::string& bytes) const {
        bytes.clear();
        std::string sector;
        for (uint32_t at = start; at != kEndOfChain; at = fat_[at]) {
            if (bytes.size() + sectorSize_ > maxBytes || !ReadSector(at, sector) || at >= fat_.size())
                return false;
            bytes += sector;
        }
        return true;
    }

    bool CheckDirectoryAndMiniFat(const std::string& header) {
        std::string directory;
        if (!ReadChain(Le32(header, 48), kMaxDirectoryBytes, directory) || directory.size() < kEntrySize ||
            directory[66] != kRoot)
            return false;
        size_t entries = directory.size() / kEntrySize;
        uint32_t cutoff = Le32(header, 56);
        uint64_t miniStreamSize = Le32(directory, 120);
        uint32_t miniSectors = static_cast<uint32_t>((miniStreamSize + 63) / 64);
        if (Le32(directory, 116) != kEndOfChain && Le32(directory, 116) >= sectorCount_)
            return false;

        std::string miniFatBytes;
        std::vector<uint32_t> miniFat;
        uint32_t miniFatStart = Le32(header, 60);
        if (miniFatStart != kEndOfChain &&
            (!ReadChain(miniFatStart, kMaxDirectoryBytes, miniFatBytes) || miniFatBytes.empty()))
            return false;
        AppendEntries(miniFatBytes, miniFatBytes.size() / 4, miniFat);
        if (!ChainsEnd(miniFat, miniSectors))
            return false;

        // Every entry below the root once at most; streams start inside their table.
        std::vector<bool> seen(entries, false);
        std::vector<uint32_t> pending = {Le32(directory, 76)};
        while (!pending.empty()) {
            uint32_t id = pending.back();
            pending.pop_back();
            if (id == kNoEntry)
                continue;
            if (id >= entries || id == 0 || seen[id])
                return false;
            seen[id] = true;
            size_t at = static_cast<size_t>(id) * kEntrySize;
            int type = directory[at + 66];
            uint32_t start = Le32(directory, at + 116);
            uint32_t size = Le32(directory, at + 120);
            if (type == kStream && size > 0 && start != kEndOfChain &&
                (size < cutoff ? start >= miniSectors : start >= sectorCount_))
                return false;
            pending.push_back(Le32(directory, at + 68));
            pending.push_back(Le32(directory, at + 72));
            if (type == kStorage)
                pending.push_back(Le32(directory, at + 76));
        }
        return true;
    }

    const SourceBytes& file_;
    uint32_t sectorSize_ = 0;
    uint32_t sectorCount_ = 0;
    std::vector<uint32_t> fat_;
};

}  // namespace

bool IsSoundCompoundFile(const SourceBytes& file) { return CompoundLayout(file).Check(); }

}  // namespace app::source

#include "app/source/PdfObjectStore.h"

#include <set>

#include "app/source/PdfStreams.h"

namespace app::source {

namespace {

constexpr size_t kTailSize = 4096;
constexpr size_t kHeaderWindow = 1024;
constexpr size_t kMaxSections = 64;
constexpr int64_t kMaxSubsectionCount = 10000000;
constexpr size_t kMaxStreamSize = 32u << 20;
constexpr int kMaxResolveDepth = 4;
constexpr uint64_t kTableEntrySize = 20;

// The offset after the last "startxref", or -1.
int64_t StartXref(PdfBytes& bytes) {
    uint64_t size = bytes.Size();
    uint64_t tailStart = size > kTailSize ? size - kTailSize : 0;
    std::string tail = bytes.Slice(tailStart, kTailSize);
    size_t at = tail.rfind("startxref");
    if (at == std::string::npos)
        return -1;
    PdfParser parser(bytes, tailStart + at + 9);
    PdfObject offset;
    return parser.ParseObject(offset) && offset.Is(PdfObject::Int) ? offset.number : -1;
}

// Reads "n g obj" and checks the number when one is expected.
bool ReadObjectHeader(PdfParser& parser, int64_t expectedNumber) {
    PdfObject number, generation, keyword;
    return parser.ParseObject(number) && number.Is(PdfObject::Int) &&
           (expectedNumber < 0 || number.number == expectedNumber) && parser.ParseObject(generation) &&
           generation.Is(PdfObject::Int) && parser.ParseObject(keyword) && keyword.IsKeyword("obj");
}

uint64_t BigEndianField(const std::string& rows, size_t at, int width) {
    uint64_t value = 0;
    for (int i = 0; i < width; ++i)
        value = (value << 8) | static_cast<unsigned char>(rows[at + i]);
    return value;
}

bool IsCount(const PdfObject& object, int64_t max) {
    return object.Is(PdfObject::Int) && object.number >= 0 && object.number <= max;
}

}  // namespace

bool PdfObjectStore::Load() {
    int64_t start = StartXref(bytes_);
    if (start < 0)
        return false;
    std::string head = bytes_.Slice(0, kHeaderWindow);
    size_t header = head.find("%PDF-");
    shift_ = 0;
    if (LoadSections(static_cast<uint64_t>(start)))
        return true;
    if (header == std::string::npos || header == 0)
        return false;
    shift_ = header;
    return LoadSections(static_cast<uint64_t>(start) + shift_);
}

bool PdfObjectStore::LoadSections(uint64_t start) {
    sections_.clear();
    trailers_.clear();
    std::set<uint64_t> visited;
    std::vector<uint64_t> pending = {start};
    while (!pending.empty() && sections_.size() < kMaxSections) {
        uint64_t pos = pending.back();
        pending.pop_back();
        if (!visited.insert(pos).second)
            continue;
        PdfParser parser(bytes_, pos);
        Section section;
        PdfObject trailer, first;
        bool table = parser.ParseObject(first) && first.IsKeyword("xref");
        if (!table)
            parser.Seek(pos);
        if (!(table ? ReadTable(parser, section, trailer) : ReadXrefStream(parser, section, trailer)))
            break;
        sections_.push_back(std::move(section));
        trailers_.push_back(trailer);
        // Consulted newest first: a hybrid file's stream before the older sections.
        int64_t previous = trailer.GetInt("Prev", -1);
        if (previous >= 0)
            pending.push_back(static_cast<uint64_t>(previous) + shift_);
        int64_t hybrid = trailer.GetInt("XRefStm", -1);
        if (hybrid >= 0)
            pending.push_back(static_cast<uint64_t>(hybrid) + shift_);
    }
    return !sections_.empty();
}

bool PdfObjectStore::ReadTable(PdfParser& parser, Section& section, PdfObject& trailer) {
    for (;;) {
        PdfObject token;
        if (!parser.ParseObject(token))
            return false;
        if (token.IsKeyword("trailer"))
            return parser.ParseObject(trailer) && trailer.Is(PdfObject::Dict);
        if (!IsCount(token, UINT32_MAX))
            return false;
        Subsection subsection;
        subsection.first = static_cast<uint32_t>(token.number);
        if (!ReadSubsection(parser, subsection))
            return false;
        section.subsections.push_back(std::move(subsection));
    }
}

bool PdfObjectStore::ReadSubsection(PdfParser& parser, Subsection& subsection) {
    PdfObject count;
    if (!parser.ParseObject(count) || !IsCount(count, kMaxSubsectionCount) ||
        subsection.first + static_cast<uint64_t>(count.number) > UINT32_MAX)
        return false;
    subsection.count = static_cast<uint32_t>(count.number);
    parser.SkipSpace();
    subsection.pos = parser.Pos();
    // Entries are 20 bytes each; the table is then skipped without reading
    // it, when what follows it is the next subsection or the trailer.
    Entry entry;
    uint64_t end = subsection.pos + kTableEntrySize * subsection.count;
    PdfParser after(bytes_, end);
    PdfObject next;
    if ((subsection.count == 0 || ReadTableEntry(parser, entry)) && after.ParseObject(next) &&
        (next.Is(PdfObject::Int) || next.IsKeyword("trailer"))) {
        parser.Seek(end);
        return true;
    }
    parser.Seek(subsection.pos);
    for (uint32_t i = 0; i < subsection.count; ++i) {
        if (!ReadTableEntry(parser, entry))
            return false;
        subsection.entries.push_back(entry);
    }
    return true;
}

bool PdfObjectStore::ReadTableEntry(PdfParser& parser, Entry& entry) {
    PdfObject offset, generation, kind;
    if (!parser.ParseObject(offset) || !IsCount(offset, UINT32_MAX) || !parser.ParseObject(generation) ||
        !IsCount(generation, 65535) || !parser.ParseObject(kind) || (!kind.IsKeyword("n") && !kind.IsKeyword("f")))
        return false;
    entry.type = kind.IsKeyword("n") ? 1 : 0;
    entry.field2 = static_cast<uint64_t>(offset.number);
    entry.field3 = static_cast<uint32_t>(generation.number);
    return true;
}

bool PdfObjectStore::ReadXrefStream(PdfParser& parser, Section& section, PdfObject& trailer) {
    if (!ReadObjectHeader(parser, -1) || !parser.ParseObject(trailer) || !trailer.Is(PdfObject::Dict))
        return false;
    const PdfObject* type = trailer.Get("Type");
    const PdfObject* widths = trailer.Get("W");
    if (!type || !type->Is(PdfObject::Name) || type->text != "XRef" || !widths || !widths->Is(PdfObject::Array) ||
        widths->items.size() != 3)
        return false;
    for (int i = 0; i < 3; ++i) {
        if (!IsCount(widths->items[i], 8))
            return false;
        section.widths[i] = static_cast<int>(widths->items[i].number);
    }
    const PdfObject* index = trailer.Get("Index");
    if (index && index->Is(PdfObject::Array)) {
        for (size_t i = 0; i + 1 < index->items.size(); i += 2) {
            if (!IsCount(index->items[i], UINT32_MAX) || !IsCount(index->items[i + 1], kMaxSubsectionCount))
                return false;
            section.ranges.emplace_back(static_cast<uint32_t>(index->items[i].number),
                                        static_cast<uint32_t>(index->items[i + 1].number));
        }
    } else {
        int64_t size = trailer.GetInt("Size", -1);
        if (size < 0 || size > kMaxSubsectionCount)
            return false;
        section.ranges.emplace_back(0, static_cast<uint32_t>(size));
    }
    std::string raw;
    // A cross-reference stream's length is always direct.
    return ReadStreamData(parser, bytes_, trailer.GetInt("Length", -1), kMaxStreamSize, raw) &&
           DecodeStream(trailer, raw, kMaxStreamSize, section.rows);
}

PdfObjectStore::Entry PdfObjectStore::FindInSection(const Section& section, uint32_t number) {
    Entry entry;
    for (const Subsection& subsection : section.subsections) {
        if (number < subsection.first || number - subsection.first >= subsection.count)
            continue;
        uint32_t i = number - subsection.first;
        if (!subsection.entries.empty())
            return subsection.entries[i];
        PdfParser parser(bytes_, subsection.pos + kTableEntrySize * i);
        if (!ReadTableEntry(parser, entry))
            entry = Entry();
        return entry;
    }
    int rowSize = section.widths[0] + section.widths[1] + section.widths[2];
    uint64_t row = 0;
    for (const auto& range : section.ranges) {
        if (number < range.first || number - range.first >= range.second) {
            row += range.second;
            continue;
        }
        uint64_t at = (row + (number - range.first)) * rowSize;
        if (rowSize == 0 || at + rowSize > section.rows.size())
            return entry;
        size_t pos = static_cast<size_t>(at);
        entry.type = section.widths[0] == 0 ? 1 : static_cast<int>(BigEndianField(section.rows, pos, section.widths[0]));
        entry.field2 = BigEndianField(section.rows, pos + section.widths[0], section.widths[1]);
        entry.field3 = static_cast<uint32_t>(
            BigEndianField(section.rows, pos + section.widths[0] + section.widths[1], section.widths[2]));
        return entry;
    }
    return entry;
}

PdfObjectStore::Entry PdfObjectStore::Find(uint32_t number) {
    for (const Section& section : sections_) {
        Entry entry = FindInSection(section, number);
        if (entry.type >= 0)
            return entry;
    }
    return Entry();
}

const PdfObject* PdfObjectStore::TrailerValue(const char* key) const {
    for (const PdfObject& trailer : trailers_) {
        if (const PdfObject* value = trailer.Get(key))
            return value;
    }
    return nullptr;
}

bool PdfObjectStore::LoadObject(uint32_t number, PdfObject& object, int depth) {
    if (depth > kMaxResolveDepth)
        return false;
    Entry entry = Find(number);
    if (entry.type == 2)
        return LoadFromObjectStream(number, entry, object, depth);
    if (entry.type != 1)
        return false;
    PdfParser parser(bytes_, entry.field2 + shift_);
    return ReadObjectHeader(parser, number) && parser.ParseObject(object);
}

bool PdfObjectStore::LoadFromObjectStream(uint32_t number, const Entry& entry, PdfObject& object, int depth) {
    Entry container = entry.field2 <= UINT32_MAX ? Find(static_cast<uint32_t>(entry.field2)) : Entry();
    if (container.type != 1)  // object streams are never inside object streams
        return false;
    PdfParser parser(bytes_, container.field2 + shift_);
    PdfObject dictionary, length;
    if (!ReadObjectHeader(parser, static_cast<int64_t>(entry.field2)) || !parser.ParseObject(dictionary) ||
        !dictionary.Is(PdfObject::Dict))
        return false;
    const PdfObject* lengthValue = dictionary.Get("Length");
    uint64_t afterDictionary = parser.Pos();
    if (!lengthValue || !Resolve(*lengthValue, length, depth + 1) || !length.Is(PdfObject::Int))
        length.number = -1;
    parser.Seek(afterDictionary);
    std::string raw, decoded;
    if (!ReadStreamData(parser, bytes_, length.number, kMaxStreamSize, raw) ||
        !DecodeStream(dictionary, raw, kMaxStreamSize, decoded))
        return false;

    // The stream starts with pairs "number offset", offsets counted from /First.
    int64_t count = dictionary.GetInt("N", -1);
    int64_t first = dictionary.GetInt("First", -1);
    if (count < 0 || first < 0)
        return false;
    MemoryPdfBytes content(std::move(decoded));
    PdfParser pairs(content, 0);
    for (int64_t i = 0; i < count; ++i) {
        PdfObject listed, offset;
        if (!pairs.ParseObject(listed) || !pairs.ParseObject(offset) || !IsCount(offset, INT32_MAX))
            return false;
        if (listed.Is(PdfObject::Int) && listed.number == number) {
            PdfParser at(content, static_cast<uint64_t>(first) + static_cast<uint64_t>(offset.number));
            return at.ParseObject(object);
        }
    }
    return false;
}

bool PdfObjectStore::Resolve(const PdfObject& value, PdfObject& object, int depth) {
    if (!value.Is(PdfObject::Ref)) {
        object = value;
        return true;
    }
    return value.number <= UINT32_MAX && LoadObject(static_cast<uint32_t>(value.number), object, depth + 1);
}

}  // namespace app::source

// The objects of a PDF file, found through its cross-reference sections: the
// classic tables and cross-reference streams, from the last "startxref" back
// through the /Prev chain, objects in object streams included. No repair of
// damaged files: what cannot be found is not there.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/source/PdfSyntax.h"

namespace app::source {

class PdfObjectStore {
public:
    explicit PdfObjectStore(PdfBytes& bytes) : bytes_(bytes) {}

    // Reads the cross-reference sections; false when there are none.
    bool Load();
    // The value of `key` in the newest trailer that has it, or null.
    const PdfObject* TrailerValue(const char* key) const;
    // `value` itself, or the object it refers to.
    bool Resolve(const PdfObject& value, PdfObject& object) { return Resolve(value, object, 0); }

private:
    struct Entry {
        int type = -1;         // -1 not listed, 0 free, 1 at an offset, 2 in an object stream
        uint64_t field2 = 0;   // offset, or the object stream's number
        uint32_t field3 = 0;   // generation, or the index in the object stream
    };
    struct Subsection {
        uint32_t first = 0;
        uint32_t count = 0;
        uint64_t pos = 0;            // of the first 20-byte entry, when `entries` is empty
        std::vector<Entry> entries;  // entries of irregular length, read one by one
    };
    struct Section {
        std::vector<Subsection> subsections;  // a classic table
        std::string rows;                     // a stream's decoded rows
        int widths[3] = {0, 0, 0};
        std::vector<std::pair<uint32_t, uint32_t>> ranges;  // first, count
    };

    bool LoadSections(uint64_t start);
    bool ReadTable(PdfParser& parser, Section& section, PdfObject& trailer);
    bool ReadSubsection(PdfParser& parser, Subsection& subsection);
    bool ReadXrefStream(PdfParser& parser, Section& section, PdfObject& trailer);
    bool ReadTableEntry(PdfParser& parser, Entry& entry);
    Entry Find(uint32_t number);
    Entry FindInSection(const Section& section, uint32_t number);
    bool LoadObject(uint32_t number, PdfObject& object, int depth);
    bool LoadFromObjectStream(uint32_t number, const Entry& entry, PdfObject& object, int depth);
    bool Resolve(const PdfObject& value, PdfObject& object, int depth);

    PdfBytes& bytes_;
    uint64_t shift_ = 0;  // where "%PDF-" is, for files whose offsets count from there
    std::vector<Section> sections_;
    std::vector<PdfObject> trailers_;
};

}  // namespace app::source

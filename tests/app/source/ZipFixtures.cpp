// ZIP archives and Office Open XML / XPS packages for the tests.
#include "DocumentFixtures.h"

namespace fixtures {

namespace {

// The packed form of exactly the text CoreXml returns. A change to that text needs a new table,
// because AddDeflated takes size and checksum from the text and a reader would find that they no
// longer match.
const unsigned char CORE_XML_DEFLATED[] = {
    0x6D, 0x90, 0x4D, 0x4E, 0xC3, 0x30, 0x10, 0x46, 0xF7, 0x9C, 0xC2, 0xF2, 0xA2, 0xBB, 0xD4, 0x4E,
    0x41, 0xA8, 0x4A, 0x93, 0x54, 0xAA, 0x04, 0x3B, 0x04, 0x88, 0xB2, 0x61, 0x37, 0xB2, 0xA7, 0x6D,
    0x84, 0xFF, 0x64, 0x4F, 0x11, 0x3D, 0x02, 0xB7, 0xE0, 0x18, 0x2C, 0x38, 0x0E, 0xDC, 0x03, 0x27,
    0x94, 0xA2, 0x0A, 0x24, 0x6F, 0xC6, 0xDF, 0x9B, 0x67, 0xEB, 0xAB, 0xE7, 0xCF, 0xD6, 0xB0, 0x27,
    0x8C, 0xA9, 0xF3, 0xAE, 0xE1, 0xE5, 0x58, 0x72, 0x86, 0x4E, 0x79, 0xDD, 0xB9, 0x75, 0xC3, 0xEF,
    0x97, 0x97, 0xC5, 0x94, 0xB3, 0x44, 0xE0, 0x34, 0x18, 0xEF, 0xB0, 0xE1, 0x3B, 0x4C, 0x7C, 0xDE,
    0x9E, 0xD4, 0x2A, 0x54, 0xCA, 0x47, 0xBC, 0x89, 0x3E, 0x60, 0xA4, 0x0E, 0x13, 0xCB, 0x22, 0x97,
    0x2A, 0x15, 0x1A, 0xBE, 0x21, 0x0A, 0x95, 0x10, 0x49, 0x6D, 0xD0, 0x42, 0x1A, 0x67, 0xC2, 0xE5,
    0x70, 0xE5, 0xA3, 0x05, 0xCA, 0x63, 0x5C, 0x8B, 0x00, 0xEA, 0x11, 0xD6, 0x28, 0x26, 0x52, 0x9E,
    0x0B, 0x8B, 0x04, 0x1A, 0x08, 0x44, 0x2F, 0x2C, 0xC2, 0xC1, 0xC8, 0xF7, 0x4A, 0xAD, 0x0E, 0xCA,
    0xB0, 0x8D, 0x66, 0x10, 0x68, 0x25, 0xD0, 0xA0, 0x45, 0x47, 0x49, 0x94, 0xE3, 0x52, 0xFC, 0xB2,
    0x84, 0xD1, 0xA6, 0x7F, 0x17, 0x86, 0x44, 0xF0, 0xB6, 0xD6, 0xAA, 0xA2, 0x8E, 0x0C, 0xB6, 0xB7,
    0x5B, 0x88, 0xF9, 0xD6, 0xEC, 0x58, 0xC4, 0xE0, 0x23, 0xD5, 0xE2, 0x10, 0xF5, 0x90, 0x8A, 0x08,
    0xE4, 0x63, 0xFB, 0xF9, 0xFE, 0xFA, 0xF1, 0xF6, 0xC2, 0x46, 0x60, 0xC3, 0x8C, 0x5D, 0x8F, 0x20,
    0xF8, 0x34, 0x5B, 0xC4, 0x0E, 0xDD, 0xC0, 0xFF, 0x50, 0x7D, 0x25, 0x06, 0x12, 0x5D, 0xE5, 0xF2,
    0x56, 0x1D, 0xEA, 0xC5, 0xAE, 0xBD, 0xF3, 0x16, 0x73, 0x6B, 0xEC, 0xC2, 0x24, 0xAC, 0xC5, 0xDF,
    0xBC, 0xDE, 0x7F, 0xF7, 0xDB, 0x81, 0xBA, 0x9D, 0xC8, 0xC9, 0x59, 0x21, 0x4F, 0x0B, 0x59, 0x2E,
    0xE5, 0xB4, 0x92, 0x32, 0x9F, 0x87, 0xFE, 0x91, 0x63, 0x6A, 0x50, 0x1D, 0xB7, 0xDF, 0x7E, 0x01,
};

// Bound in the same way to the text of FixedHuffmanText; the two have to change together.
const unsigned char FIXED_HUFFMAN_DEFLATED[] = {
    0x73, 0xCB, 0xAC, 0x48, 0x4D, 0x51, 0xF0, 0x28, 0x4D, 0x4B, 0xCB, 0x4D, 0xCC, 0xB3, 0x52, 0x48,
    0x4C, 0x4A, 0x86, 0x23, 0x1D, 0x85, 0x92, 0x8C, 0x54, 0x85, 0xC2, 0xD2, 0xCC, 0xE4, 0x6C, 0x85,
    0xA4, 0xA2, 0xFC, 0xF2, 0x3C, 0x85, 0xB4, 0xFC, 0x0A, 0x3D, 0x00,
};

uint32_t Crc32(const std::string& data) {
    uint32_t crc = 0xFFFFFFFF;
    for (unsigned char byte : data) {
        crc ^= byte;
        // Works bit by bit without a table. The term 0 - (crc & 1) is all ones when the lowest bit
        // is set and zero otherwise, so the polynomial is applied without a branch. Empty data
        // gives 0.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

void Put64(std::string& out, uint64_t value) {
    // The low half goes first, which makes the eight bytes little-endian as a whole.
    PutLe32(out, static_cast<uint32_t>(value));
    PutLe32(out, static_cast<uint32_t>(value >> 32));
}

}  // namespace

// Defined outside the unnamed namespace because other test files name it when they assemble
// packages by hand.
const char OFFICE_DOCUMENT_RELATIONSHIP[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
const char CORE_PROPERTIES_RELATIONSHIP_TYPE[] =
    "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";

void ZipBuilder::AddStored(const std::string& name, const std::string& content) {
    // Method 0 means stored, so the packed and the unpacked size are the same. Names are neither
    // checked nor compared, and entries keep the order in which they were added.
    entries_.push_back({name, content, 0, static_cast<uint32_t>(content.size()), Crc32(content)});
}

void ZipBuilder::AddDeflated(const std::string& name, const std::string& deflated, const std::string& original) {
    // Size and checksum come from the original, as a reader checks them after unpacking. The
    // builder does not test that the packed bytes really yield that text; the caller has to pass a
    // matching pair.
    entries_.push_back({name, deflated, 8, static_cast<uint32_t>(original.size()), Crc32(original)});
}

// Writes the local headers with their data to one buffer and collects the directory in another,
// since the directory comes after all entries but needs their offsets. The entries are left
// unchanged, so a builder can be extended and built again. The zip64 flag forces the large format
// on a small archive, so that a reader's path for it can be tested without gigabytes of data.
std::string ZipBuilder::Build(bool zip64, const std::string& comment) const {
    std::string out, central;
    for (const Entry& entry : entries_) {
        // Taken before the header is written, because the directory must point at the header and
        // not at the data.
        uint32_t offset = static_cast<uint32_t>(out.size());
        PutLe32(out, 0x04034b50);
        PutLe16(out, 20);
        PutLe16(out, 0x0800);  // UTF-8 names
        PutLe16(out, entry.method);
        // The high half holds the date: 0x5821 is 44 years after 1980, month 1, day 1. A fixed
        // time keeps the archive the same in each run.
        PutLe32(out, 0x58210000);  // 2024-01-01 00:00
        PutLe32(out, entry.crc);
        PutLe32(out, static_cast<uint32_t>(entry.data.size()));
        PutLe32(out, entry.size);
        PutLe16(out, static_cast<uint32_t>(entry.name.size()));
        PutLe16(out, 0);
        out += entry.name + entry.data;

        PutLe32(central, 0x02014b50);
        // Version 4.5 is the first that knows ZIP64, version 2.0 is enough for deflate.
        PutLe16(central, zip64 ? 45 : 20);
        PutLe16(central, zip64 ? 45 : 20);
        PutLe16(central, 0x0800);
        PutLe16(central, entry.method);
        PutLe32(central, 0x58210000);
        PutLe32(central, entry.crc);
        PutLe32(central, static_cast<uint32_t>(entry.data.size()));
        PutLe32(central, entry.size);
        PutLe16(central, static_cast<uint32_t>(entry.name.size()));
        // Twelve bytes are two for the field's identifier, two for its length and eight for the
        // offset. The length is announced here but the field itself follows the name, so this
        // condition and the one below must agree.
        PutLe16(central, zip64 ? 12 : 0);  // the offset moves into the ZIP64 extra field
        PutLe16(central, 0);
        PutLe16(central, 0);
        PutLe16(central, 0);
        PutLe32(central, 0);
        // All ones tell a reader to take the offset from the extra field. The sizes above keep
        // their real values, so the extra field holds the offset alone.
        PutLe32(central, zip64 ? 0xFFFFFFFF : offset);
        central += entry.name;
        if (zip64) {
            PutLe16(central, 0x0001);
            PutLe16(central, 8);
            Put64(central, offset);
        }
    }
    // Has to be read before the directory is appended, as it marks where the directory starts.
    uint32_t directoryOffset = static_cast<uint32_t>(out.size());
    out += central;
    uint32_t count = static_cast<uint32_t>(entries_.size());
    if (zip64) {
        // The locator further down repeats this position, since a reader comes from the end of the
        // file and reaches the ZIP64 record only through the locator.
        uint64_t recordOffset = out.size();
        PutLe32(out, 0x06064b50);
        // The record's size without its signature and this field: 2 + 2 + 4 + 4 + 4 * 8 = 44.
        Put64(out, 44);
        PutLe16(out, 45);
        PutLe16(out, 45);
        PutLe32(out, 0);
        PutLe32(out, 0);
        Put64(out, count);
        Put64(out, count);
        Put64(out, central.size());
        Put64(out, directoryOffset);
        // The locator has 20 bytes and must stand directly before the end record, where a reader
        // looks for it; nothing may be written between them.
        PutLe32(out, 0x07064b50);
        PutLe32(out, 0);
        Put64(out, recordOffset);
        PutLe32(out, 1);
    }
    PutLe32(out, 0x06054b50);
    PutLe16(out, 0);
    PutLe16(out, 0);
    // In the ZIP64 form count, size and offset are all set to their highest values, which sends
    // the reader to the larger record. Without it the count has 16 bits, so an archive may hold at
    // most 65535 entries.
    PutLe16(out, zip64 ? 0xFFFF : count);
    PutLe16(out, zip64 ? 0xFFFF : count);
    PutLe32(out, zip64 ? 0xFFFFFFFF : static_cast<uint32_t>(central.size()));
    PutLe32(out, zip64 ? 0xFFFFFFFF : directoryOffset);
    // The length field has 16 bits too, so a comment must stay below 65536 bytes. With a comment
    // the end record is no longer the last thing in the file, and a reader has to search backwards
    // for it.
    PutLe16(out, static_cast<uint32_t>(comment.size()));
    return out + comment;
}

// The creator mixes UTF-8 bytes with two kinds of entity, so a reader must decode both to get the
// name right. The lastModifiedBy element holds a different name, which shows up a reader that
// takes the wrong one.
std::string CoreXml() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
           "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\">"
           "<dc:title>Quarterly report</dc:title><dc:creator>\xE5\xBC\xA0\xE4\xB8\x89 &amp; O&apos;Brien</dc:creator>"
           "<cp:lastModifiedBy>Someone Else</cp:lastModifiedBy>"
           "<dcterms:created>2024-03-01T08:00:00Z</dcterms:created></cp:coreProperties>";
}

std::string CoreXmlDeflated() {
    return std::string(reinterpret_cast<const char*>(CORE_XML_DEFLATED), sizeof(CORE_XML_DEFLATED));
}

std::string FixedHuffmanText() { return "Fixed Huffman: abcabcabcabc, the quick brown fox."; }

std::string FixedHuffmanDeflated() {
    // The length comes from the table's size, as the data ends in a zero byte that a plain string
    // conversion would lose.
    return std::string(reinterpret_cast<const char*>(FIXED_HUFFMAN_DEFLATED), sizeof(FIXED_HUFFMAN_DEFLATED));
}

// Part names are given as the archive has them, without a leading slash, and get it here:
// word/document.xml becomes /word/document.xml. Names and types are not escaped.
std::string ContentTypesXml(const std::vector<std::pair<std::string, std::string>>& overrides) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>";
    for (const auto& part : overrides)
        xml += "<Override PartName=\"/" + part.first + "\" ContentType=\"" + part.second + "\"/>";
    return xml + "</Types>";
}

std::string RelationshipsXml(const std::vector<std::pair<std::string, std::string>>& typeAndTarget) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    int id = 0;
    // Identifiers count up from rId1 in the order of the list, so they are unique within one part.
    // No TargetMode is written, which makes the targets internal.
    for (const auto& relationship : typeAndTarget)
        xml += "<Relationship Id=\"rId" + std::to_string(++id) + "\" Type=\"" + relationship.first +
               "\" Target=\"" + relationship.second + "\"/>";
    return xml + "</Relationships>";
}

// The main part's name is used for the content type, the relationship and the entry itself; the
// three have to agree for a reader to find the document. The builder is returned unbuilt, so a
// test can add entries before calling Build.
ZipBuilder OfficePackage(const std::string& mainPart, const std::string& contentType) {
    ZipBuilder zip;
    zip.AddStored("[Content_Types].xml",
                  ContentTypesXml({{mainPart, contentType},
                                   {"docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml"}}));
    zip.AddStored("_rels/.rels", RelationshipsXml({{OFFICE_DOCUMENT_RELATIONSHIP, mainPart},
                                                   {CORE_PROPERTIES_RELATIONSHIP_TYPE, "docProps/core.xml"}}));
    zip.AddStored(mainPart, "<?xml version=\"1.0\"?><document/>");
    // The only compressed entry of the package, so reading the creator also exercises the
    // unpacking.
    zip.AddDeflated("docProps/core.xml", CoreXmlDeflated(), CoreXml());
    return zip;
}

const char WORD_MAIN_TYPE[] = "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";

ZipBuilder WordPackage() { return OfficePackage("word/document.xml", WORD_MAIN_TYPE); }

ZipBuilder XpsPackage(const std::string& creator) {
    std::vector<std::pair<std::string, std::string>> relationships = {
        {"http://schemas.microsoft.com/xps/2005/06/fixedrepresentation", "/FixedDocumentSequence.fdseq"}};
    // Without a creator both the relationship and the part are left out, so the two conditions on
    // it must stay alike; otherwise the relationship would point to nothing. The creator is put
    // into the XML as it stands, so special characters have to come escaped.
    if (!creator.empty())
        relationships.emplace_back(CORE_PROPERTIES_RELATIONSHIP_TYPE, "/metadata/core.xml");
    ZipBuilder zip;
    zip.AddStored("[Content_Types].xml", ContentTypesXml({{"FixedDocumentSequence.fdseq",
                                                           "application/vnd.ms-package.xps-fixeddocumentsequence+xml"}}));
    zip.AddStored("_rels/.rels", RelationshipsXml(relationships));
    zip.AddStored("FixedDocumentSequence.fdseq", "<FixedDocumentSequence/>");
    if (!creator.empty())
        zip.AddStored("metadata/core.xml", "<coreProperties><dc:creator>" + creator + "</dc:creator></coreProperties>");
    return zip;
}

}  // namespace fixtures

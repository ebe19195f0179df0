// Small documents of every kind, made by the tests themselves: ZIP packages,
// PDF files, compound files, images and texts.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fixtures {

// --- ZIP packages -----------------------------------------------------------

// An archive of stored entries and entries deflated beforehand.
class ZipBuilder {
public:
    void AddStored(const std::string& name, const std::string& content);
    void AddDeflated(const std::string& name, const std::string& deflated, const std::string& original);
    // Local headers, the central directory and the end record; with `zip64`
    // the end record points on through a ZIP64 locator and end record.
    std::string Build(bool zip64 = false, const std::string& comment = std::string()) const;

private:
    struct Entry {
        std::string name, data;
        uint16_t method;
        uint32_t size, crc;
    };
    std::vector<Entry> entries_;
};

// core.xml whose creator is "张三 & O'Brien" (entities in the XML), and the
// same bytes deflated (dynamic Huffman codes).
std::string CoreXml();
std::string CoreXmlDeflated();
// A short text and its deflated bytes (fixed Huffman codes).
std::string FixedHuffmanText();
std::string FixedHuffmanDeflated();

std::string ContentTypesXml(const std::vector<std::pair<std::string, std::string>>& overrides);
std::string RelationshipsXml(const std::vector<std::pair<std::string, std::string>>& typeAndTarget);
extern const char OFFICE_DOCUMENT_RELATIONSHIP[];
extern const char CORE_PROPERTIES_RELATIONSHIP_TYPE[];
// A package whose main part has that content type, with core properties
// (deflated, creator as in CoreXml()).
ZipBuilder OfficePackage(const std::string& mainPart, const std::string& contentType);
extern const char WORD_MAIN_TYPE[];
ZipBuilder WordPackage();
// An XPS package (content types, start part relationship, sequence part);
// with `creator`, also core properties naming it.
ZipBuilder XpsPackage(const std::string& creator = std::string());

// --- PDF ----------------------------------------------------------------------

// Writes PDF files object by object and records the offsets, so that
// cross-reference tables and streams come out right.
class PdfWriter {
public:
    explicit PdfWriter(const std::string& prefix = std::string());
    void Object(int number, const std::string& body);
    // A classic table of the objects written since the last section, with the
    // trailer (entries inside << >>, /Size added), startxref and %%EOF.
    // `entryEnd` is each entry's end of line (two bytes by the format).
    void ClassicSection(const std::string& trailerEntries, const std::string& entryEnd = " \n");
    // A cross-reference stream (Flate with the PNG Up predictor) listing the
    // objects written since the last section, itself, and the objects
    // `inObjectStream` at their index in object stream `objectStream`.
    void StreamSection(int number, const std::string& trailerEntries, int objectStream = 0,
                       const std::vector<int>& inObjectStream = {});
    // Offsets count from the header, as in files with bytes before it.
    const std::string& Bytes() const { return bytes_; }
    size_t LastSectionOffset() const { return lastSection_; }

private:
    std::string bytes_;
    size_t base_;
    std::vector<std::pair<int, size_t>> pending_;
    size_t lastSection_ = 0;
    bool first_ = true;
};

// An object stream's body holding these objects, in this order.
std::string ObjectStream(const std::vector<std::pair<int, std::string>>& objects);
// Data in the zlib wrapper, as stored deflate blocks.
std::string ZlibStored(const std::string& data);

// --- Compound files -----------------------------------------------------------

struct CompoundSpec {
    CLSID rootClass = CLSID_NULL;
    std::vector<std::wstring> streams;
    std::vector<std::wstring> storages;
    std::string author;  // ANSI; none when empty
};
bool WriteCompoundFile(const std::wstring& path, const CompoundSpec& layout);

// --- Images ---------------------------------------------------------------------

// A 4x4 picture through the GDI+ encoder for that MIME type; empty on failure.
std::string EncodeImage(const wchar_t* mimeType);
std::string EnhancedMetafile();
std::string WindowsMetafile(bool placeable);
std::string Icon();

// --- Text -------------------------------------------------------------------------

std::string Utf16Le(const std::wstring& text, bool byteOrderMark);
std::string Utf8(const std::wstring& text);
std::string Ansi(const std::wstring& text);

// Little-endian fields appended to binary records.
inline void PutLe16(std::string& out, uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

inline void PutLe32(std::string& out, uint32_t value) {
    PutLe16(out, value & 0xFFFF);
    PutLe16(out, value >> 16);
}

// The whole content of a file, or empty.
std::string ReadFileBytes(const std::wstring& path);

}  // namespace fixtures

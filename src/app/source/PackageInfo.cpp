#include "app/source/PackageInfo.h"

#include "app/DocumentKinds.h"
#include "app/source/AsciiCase.h"
#include "app/source/XmlText.h"
#include "app/source/ZipDirectory.h"

namespace app::source {

namespace {

// The parts sniffed are small; a larger one is not read.
constexpr size_t kMaxPartSize = 4u << 20;
constexpr int kMaxPieces = 4096;

bool EndsWith(const std::wstring& text, const std::wstring& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool Contains(const std::wstring& text, const wchar_t* part) { return text.find(part) != std::wstring::npos; }

// A part is one entry, or a sequence of entries "name/[0].piece" ...
// "name/[n].last.piece" when the package writer interleaved it.
bool ReadPart(const SourceFile& file, const ZipDirectory& zip, const std::string& name, std::string& content) {
    if (const ZipEntry* entry = zip.Find(name))
        return zip.ReadEntry(file, *entry, kMaxPartSize, content);
    content.clear();
    for (int i = 0; i < kMaxPieces; ++i) {
        std::string prefix = name + "/[" + std::to_string(i) + "]";
        const ZipEntry* piece = zip.Find(prefix + ".piece");
        const ZipEntry* last = piece ? nullptr : zip.Find(prefix + ".last.piece");
        std::string bytes;
        if ((!piece && !last) || !zip.ReadEntry(file, piece ? *piece : *last, kMaxPartSize - content.size(), bytes))
            return false;
        content += bytes;
        if (last)
            return true;
    }
    return false;
}

std::wstring ReadXmlPart(const SourceFile& file, const ZipDirectory& zip, const std::string& name) {
    std::string bytes;
    return ReadPart(file, zip, name, bytes) ? XmlToWide(bytes) : std::wstring();
}

std::vector<std::wstring> ContentTypes(const std::wstring& contentTypesXml) {
    std::vector<std::wstring> types;
    for (const wchar_t* element : {L"Override", L"Default"}) {
        for (const XmlElement& e : Elements(contentTypesXml, element))
            types.push_back(AsciiLower(e.Attribute(L"ContentType")));
    }
    return types;
}

bool IsXps(const std::vector<std::wstring>& types, const std::wstring& rootRelsXml, const ZipDirectory& zip) {
    for (const std::wstring& type : types) {
        if (Contains(type, L"xps-fixeddocumentsequence"))
            return true;
    }
    for (const XmlElement& relationship : Elements(rootRelsXml, L"Relationship")) {
        if (EndsWith(AsciiLower(relationship.Attribute(L"Type")), L"/fixedrepresentation"))
            return true;
    }
    for (const ZipEntry& entry : zip.Entries()) {
        if (entry.name.size() >= 6 && entry.name.compare(entry.name.size() - 6, 6, ".fdseq") == 0)
            return true;
    }
    return false;
}

// The core properties part: the package relationship's target, or where
// Office puts it.
std::string CorePropertiesName(const std::wstring& rootRelsXml) {
    for (const XmlElement& relationship : Elements(rootRelsXml, L"Relationship")) {
        if (!EndsWith(AsciiLower(relationship.Attribute(L"Type")), L"/core-properties"))
            continue;
        std::wstring target = relationship.Attribute(L"Target");
        std::string name;
        for (wchar_t c : target) {
            if (c > 0x7F)
                return std::string();  // such names are stored in UTF-8; none of Office's
            name.push_back(static_cast<char>(c));
        }
        return name.empty() || name[0] != '/' ? name : name.substr(1);
    }
    return "docProps/core.xml";
}

}  // namespace

int OfficeKindOfContentType(const std::wstring& contentType) {
    std::wstring type = AsciiLower(contentType);
    if (!EndsWith(type, L".main+xml") && !EndsWith(type, L".main"))
        return 0;
    if (Contains(type, L"wordprocessingml") || Contains(type, L"ms-word"))
        return KindWord;
    if (Contains(type, L"spreadsheetml") || Contains(type, L"ms-excel"))
        return KindExcel;
    if (Contains(type, L"presentationml") || Contains(type, L"ms-powerpoint"))
        return KindPowerPoint;
    if (Contains(type, L"ms-visio"))
        return KindVisio;
    return 0;
}

bool ReadPackageInfo(const SourceFile& file, PackageInfo& info) {
    info = PackageInfo();
    ZipDirectory zip;
    if (!zip.Read(file))
        return false;
    std::vector<std::wstring> types = ContentTypes(ReadXmlPart(file, zip, "[Content_Types].xml"));
    std::wstring rootRels = ReadXmlPart(file, zip, "_rels/.rels");
    for (const std::wstring& type : types) {
        if ((info.kind = OfficeKindOfContentType(type)) != 0)
            break;
    }
    if (info.kind == 0 && IsXps(types, rootRels, zip))
        info.kind = KindPaged1;
    if (info.kind != 0) {
        std::string coreName = CorePropertiesName(rootRels);
        if (!coreName.empty())
            info.creator = ElementText(ReadXmlPart(file, zip, coreName), L"creator");
    }
    return true;
}

}  // namespace app::source

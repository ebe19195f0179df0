#include "app/source/PackageInfo.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "app/DocumentKinds.h"
#include "app/source/MupdfBytes.h"
#include "app/source/WideText.h"
#include "base/StrAscii.h"

namespace app::source {

namespace {

// The parts sniffed are small; a larger one is not read.
constexpr size_t MAX_PART_SIZE = 4u << 20;
constexpr int MAX_PIECES = 4096;
// More entries than any document has: such a package is not checked part by part.
constexpr size_t MAX_CHECKED_ENTRIES = 16384;
constexpr size_t MAX_CHECKED_RELATIONSHIP_PARTS = 2048;
// All reads of the archive together: its directory and a few small parts.
constexpr uint64_t READ_BUDGET = 64u << 20;

using str::AsciiLower;
using str::EndsWith;

bool Contains(const std::wstring& text, const wchar_t* part) { return text.find(part) != std::wstring::npos; }

// An element of a part: its attributes and its text, as wide strings.
struct XmlElement {
    std::vector<std::pair<std::wstring, std::wstring>> attributes;
    std::wstring text;

    // Gives an empty string for an absent attribute, so callers cannot tell it from an empty one.
    // Only the names that Collect gathers can be found here.
    std::wstring Attribute(const wchar_t* name) const {
        for (const auto& attribute : attributes) {
            if (attribute.first == name)
                return attribute.second;
        }
        return std::wstring();
    }
};

// "dc:creator" gives "creator"; a tag without a colon is returned whole. The result points into
// the tag.
const char* LocalName(const char* tag) {
    const char* colon = strrchr(tag, ':');
    return colon ? colon + 1 : tag;
}

std::wstring Trimmed(std::wstring text) {
    const wchar_t* space = L" \t\r\n";
    // In " Ann " the first letter is at 1 and the last at 3, so 3 - 1 + 1 = 3 characters are kept.
    size_t first = text.find_first_not_of(space);
    if (first == std::wstring::npos)
        return std::wstring();
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// A ZIP package opened through MuPDF's archive and XML functions.
class Package {
public:
    explicit Package(const SourceBytes& file) : m_file(file) {}
    ~Package() {
        if (m_ctx) {
            fz_drop_archive(m_ctx, m_archive);
            fz_drop_stream(m_ctx, m_stream);
        }
    }
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    // False when the directory cannot be read (MuPDF also refuses one that
    // names an entry of 2 GB or more).
    bool Open() {
        if (!m_ctx)
            return false;
        fz_try(m_ctx) {
            m_stream = OpenBytesStream(m_ctx, m_file, 0, READ_BUDGET);
            m_archive = fz_open_zip_archive_with_stream(m_ctx, m_stream);
        }
        fz_catch(m_ctx) { return false; }
        return true;
    }

    std::vector<std::string> EntryNames() {
        std::vector<std::string> names;
        int count = CountEntries();
        for (int i = 0; i < count; ++i) {
            if (const char* name = EntryName(i))
                names.push_back(name);
        }
        return names;
    }

    bool HasEntry(const std::string& name) {
        int has = 0;
        fz_var(has);
        fz_try(m_ctx) { has = fz_has_archive_entry(m_ctx, m_archive, name.c_str()); }
        fz_catch(m_ctx) { has = 0; }
        return has != 0;
    }

    // A part is one entry, or a sequence of entries "name/[0].piece" ...
    // "name/[n].last.piece" when the package writer interleaved it.
    bool ReadPart(const std::string& name, std::string& content) {
        content.clear();
        if (HasEntry(name))
            return AppendEntry(name, content);
        for (int i = 0; i < MAX_PIECES; ++i) {
            std::string prefix = name + "/[" + std::to_string(i) + "]";
            bool last = !HasEntry(prefix + ".piece");
            if (last && !HasEntry(prefix + ".last.piece"))
                return false;
            if (!AppendEntry(prefix + (last ? ".last.piece" : ".piece"), content))
                return false;
            if (last)
                return true;
        }
        return false;
    }

    // Every element of the part whose local name (after any prefix) is
    // `localName`; `parsed`, when given, tells whether the part was read and
    // parsed at all.
    std::vector<XmlElement> Elements(const std::string& partName, const char* localName, bool* parsed = nullptr) {
        std::vector<XmlElement> elements;
        std::string bytes;
        if (parsed)
            *parsed = false;
        if (!ReadPart(partName, bytes))
            return elements;
        fz_buffer* buffer = nullptr;
        fz_xml* xml = nullptr;
        fz_var(buffer);
        fz_var(xml);
        fz_try(m_ctx) {
            buffer = fz_new_buffer_from_copied_data(m_ctx, reinterpret_cast<const unsigned char*>(bytes.data()),
                                                    bytes.size());
            xml = fz_parse_xml(m_ctx, buffer, 0);
        }
        fz_always(m_ctx) { fz_drop_buffer(m_ctx, buffer); }
        fz_catch(m_ctx) { xml = nullptr; }
        if (!xml)
            return elements;
        if (parsed)
            *parsed = true;
        std::unique_ptr<fz_xml, XmlDrop> owner(xml, XmlDrop{m_ctx});
        Collect(fz_xml_root(xml), localName, elements, 0);
        return elements;
    }

private:
    struct XmlDrop {
        fz_context* ctx;
        void operator()(fz_xml* xml) const { fz_drop_xml(ctx, xml); }
    };

    static constexpr int MAX_PART_DEPTH = 64;

    int CountEntries() {
        int count = 0;
        fz_var(count);
        fz_try(m_ctx) { count = fz_count_archive_entries(m_ctx, m_archive); }
        fz_catch(m_ctx) { count = 0; }
        return count;
    }

    const char* EntryName(int index) {
        const char* name = nullptr;
        fz_var(name);
        fz_try(m_ctx) { name = fz_list_archive_entry(m_ctx, m_archive, index); }
        fz_catch(m_ctx) { name = nullptr; }
        return name;
    }

    bool AppendEntry(const std::string& name, std::string& content) {
        size_t limit = MAX_PART_SIZE - content.size();
        fz_stream* entry = nullptr;
        unsigned char* bytes = nullptr;
        size_t count = 0;
        fz_var(entry);
        fz_var(bytes);
        fz_var(count);
        fz_try(m_ctx) {
            entry = fz_open_archive_entry(m_ctx, m_archive, name.c_str());
            // One byte more than allowed tells a part that is too large.
            bytes = static_cast<unsigned char*>(fz_malloc(m_ctx, limit + 1));
            count = fz_read(m_ctx, entry, bytes, limit + 1);
        }
        fz_always(m_ctx) { fz_drop_stream(m_ctx, entry); }
        fz_catch(m_ctx) { count = limit + 1; }
        bool fits = count <= limit;
        if (fits)
            content.append(reinterpret_cast<const char*>(bytes), count);
        fz_free(m_ctx, bytes);
        return fits;
    }

    static std::wstring Wide(const char* utf8) { return utf8 ? Utf8ToWide(utf8) : std::wstring(); }

    // MuPDF's parser gives the text in UTF-8 with the entities resolved.
    static void Collect(fz_xml* node, const char* localName, std::vector<XmlElement>& out, int depth) {
        for (; node && depth < MAX_PART_DEPTH; node = fz_xml_next(node)) {
            const char* tag = fz_xml_tag(node);
            if (!tag)
                continue;
            if (strcmp(LocalName(tag), localName) == 0) {
                XmlElement element;
                for (const char* name : {"ContentType", "Type", "Target", "TargetMode"}) {
                    if (const char* value = fz_xml_att(node, name))
                        element.attributes.emplace_back(Wide(name), Wide(value));
                }
                for (fz_xml* child = fz_xml_down(node); child; child = fz_xml_next(child)) {
                    if (const char* text = fz_xml_text(child))
                        element.text += Wide(text);
                }
                element.text = Trimmed(element.text);
                out.push_back(std::move(element));
            }
            Collect(fz_xml_down(node), localName, out, depth + 1);
        }
    }

    const SourceBytes& m_file;
    MupdfContext m_mupdf;
    fz_context* m_ctx = m_mupdf.Get();
    fz_stream* m_stream = nullptr;
    fz_archive* m_archive = nullptr;
};

std::vector<std::wstring> ContentTypes(Package& package) {
    std::vector<std::wstring> types;
    // Override entries name single parts and Default entries whole file extensions, so the more
    // specific types come first in the list.
    for (const char* element : {"Override", "Default"}) {
        for (const XmlElement& e : package.Elements("[Content_Types].xml", element))
            types.push_back(AsciiLower(e.Attribute(L"ContentType")));
    }
    return types;
}

bool IsXps(const std::vector<std::wstring>& types, const std::vector<XmlElement>& rootRelationships,
           Package& package) {
    for (const std::wstring& type : types) {
        if (Contains(type, L"xps-fixeddocumentsequence"))
            return true;
    }
    for (const XmlElement& relationship : rootRelationships) {
        if (EndsWith(AsciiLower(relationship.Attribute(L"Type")), L"/fixedrepresentation"))
            return true;
    }
    for (const std::string& name : package.EntryNames()) {
        if (EndsWith(name, ".fdseq"))
            return true;
    }
    return false;
}

// The core properties part: the package relationship's target, or where
// Office puts it.
std::string CorePropertiesName(const std::vector<XmlElement>& rootRelationships) {
    // The first matching relationship decides. "/docProps/core.xml" and "docProps/core.xml" give
    // the same name, without the leading slash. An empty or non-ASCII target gives an empty name,
    // and ReadPackageInfo then looks for no creator.
    for (const XmlElement& relationship : rootRelationships) {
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

// The part an entry belongs to: its own name, or the name before
// "/[n].piece" when the part was split.
std::string PartOfEntry(const std::string& entry) {
    size_t bracket = entry.rfind("/[");
    bool piece = entry.size() >= 6 && AsciiLower(entry.substr(entry.size() - 6)) == ".piece";
    return bracket != std::string::npos && piece ? entry.substr(0, bracket) : entry;
}

bool IsActiveXName(const std::string& lowerName) {
    size_t at = lowerName.find("activex/");
    return at != std::string::npos && (at == 0 || lowerName[at - 1] == '/');
}

// A relationship the application follows by itself as the document opens or
// runs: anything outside the package (a template, a linked object or picture,
// a frame, a data source) except a hyperlink, which goes nowhere until the
// user follows it; and controls.
bool ReachesOut(const XmlElement& relationship) {
    std::wstring type = AsciiLower(relationship.Attribute(L"Type"));
    if (Contains(type, L"activex") || EndsWith(type, L"/control"))
        return true;
    return str::EqIAscii(Trimmed(relationship.Attribute(L"TargetMode")), std::wstring(L"external")) &&
           !EndsWith(type, L"/hyperlink");
}

// Controls (ActiveX parts, by their folder, content type or relationship) and
// relationships that reach outside the package. A package that cannot be
// checked whole counts as reaching out.
bool PackageReachesOut(Package& package, const std::vector<std::wstring>& types) {
    for (const std::wstring& type : types) {
        if (Contains(type, L"activex"))
            return true;
    }
    std::vector<std::string> names = package.EntryNames();
    if (names.size() > MAX_CHECKED_ENTRIES)
        return true;
    std::vector<std::string> relationshipParts;
    for (const std::string& name : names) {
        std::string lower = AsciiLower(name);
        if (IsActiveXName(lower))
            return true;
        std::string part = PartOfEntry(name);
        if (part.size() >= 5 && AsciiLower(part.substr(part.size() - 5)) == ".rels" &&
            std::find(relationshipParts.begin(), relationshipParts.end(), part) == relationshipParts.end())
            relationshipParts.push_back(part);
    }
    if (relationshipParts.size() > MAX_CHECKED_RELATIONSHIP_PARTS)
        return true;
    for (const std::string& part : relationshipParts) {
        bool parsed = false;
        std::vector<XmlElement> relationships = package.Elements(part, "Relationship", &parsed);
        if (!parsed)
            return true;
        for (const XmlElement& relationship : relationships) {
            if (ReachesOut(relationship))
                return true;
        }
    }
    return false;
}

}  // namespace

int OfficeKindOfContentType(const std::wstring& contentType) {
    std::wstring type = AsciiLower(contentType);
    // Only a main part's type tells the kind: one ending in "wordprocessingml.document.main+xml"
    // gives KindWord, while "wordprocessingml.styles+xml" fails this test and gives 0.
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

bool ReadPackageInfo(const SourceBytes& file, PackageInfo& info) {
    info = PackageInfo();
    Package package(file);
    if (!package.Open())
        return false;
    std::vector<std::wstring> types = ContentTypes(package);
    std::vector<XmlElement> rootRelationships = package.Elements("_rels/.rels", "Relationship");
    for (const std::wstring& type : types) {
        if ((info.kind = OfficeKindOfContentType(type)) != 0)
            break;
    }
    if (info.kind == 0 && IsXps(types, rootRelationships, package))
        info.kind = KindXps;
    if (IsOfficeKind(info.kind))
        info.reachesOut = PackageReachesOut(package, types);
    if (info.kind != 0) {
        std::string coreName = CorePropertiesName(rootRelationships);
        if (!coreName.empty()) {
            std::vector<XmlElement> creators = package.Elements(coreName, "creator");
            if (!creators.empty())
                info.creator = creators.front().text;
        }
    }
    return true;
}

}  // namespace app::source

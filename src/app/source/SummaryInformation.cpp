#include "app/source/SummaryInformation.h"

#include <windows.h>

#include "app/source/WideText.h"
#include "base/ByteOrder.h"

namespace app::source {

using base::Le16;
using base::Le32;

namespace {

constexpr size_t SET_HEADER_SIZE = 28;   // byte order, version, system, class, set count
constexpr size_t SET_LIST_ENTRY_SIZE = 20;  // format identifier, offset
constexpr uint32_t CODE_PAGE_ID = 1;
constexpr uint32_t AUTHOR_ID = 4;
constexpr uint32_t TYPE_I2 = 0x0002;
constexpr uint32_t TYPE_LPSTR = 0x001E;
constexpr uint32_t TYPE_LPWSTR = 0x001F;
constexpr unsigned UNICODE_CODE_PAGE = 1200;
// {F29F85E0-4FF9-1068-AB91-08002B27B3D9} as stored
const char SUMMARY_FORMAT[] = "\xE0\x85\x9F\xF2\xF9\x4F\x68\x10\xAB\x91\x08\x00\x2B\x27\xB3\xD9";

// The property set (a section of the stream): its properties' offsets count
// from its start.
class PropertySet {
public:
    PropertySet(const std::string& stream, size_t start) : m_stream(stream), m_start(start) {}

    bool Valid() const {
        return m_start <= m_stream.size() && m_stream.size() - m_start >= 8 && Size() >= 8 &&
               Count() <= (Size() - 8) / 8;
    }

    // The offset in the stream of the property's value (8 bytes at least:
    // type, padding and a value or count), or 0 when it has none.
    size_t Find(uint32_t id) const {
        for (uint32_t i = 0; i < Count(); ++i) {
            size_t entry = m_start + 8 + 8 * static_cast<size_t>(i);
            if (Le32(m_stream, entry) != id)
                continue;
            size_t offset = Le32(m_stream, entry + 4);
            return offset >= 8 && offset <= Size() - 8 ? m_start + offset : 0;
        }
        return 0;
    }

    // The bytes of a counted value (a 32-bit count of `unit`-byte characters
    // after the type) at `value`; false when they leave the set.
    bool Counted(size_t value, size_t unit, std::string& bytes) const {
        size_t end = m_start + Size();
        if (end - value < 8)
            return false;
        size_t count = Le32(m_stream, value + 4);
        if (count > (end - value - 8) / unit)
            return false;
        bytes = m_stream.substr(value + 8, count * unit);
        return true;
    }

private:
    // The set's size, no further than the stream: writers may leave out the
    // padding at the end that the size counts.
    size_t Size() const {
        size_t size = Le32(m_stream, m_start);
        return size < m_stream.size() - m_start ? size : m_stream.size() - m_start;
    }
    uint32_t Count() const { return Le32(m_stream, m_start + 4); }

    const std::string& m_stream;
    size_t m_start;
};

std::wstring WithoutTrailingNuls(std::wstring text) {
    while (!text.empty() && text.back() == L'\0')
        text.pop_back();
    return text;
}

}  // namespace

std::wstring AuthorOfSummaryInformation(const std::string& stream) {
    if (stream.size() < SET_HEADER_SIZE + SET_LIST_ENTRY_SIZE || Le16(stream, 0) != 0xFFFE || Le32(stream, 24) < 1 ||
        stream.compare(SET_HEADER_SIZE, 16, SUMMARY_FORMAT, 16) != 0)
        return std::wstring();
    PropertySet set(stream, Le32(stream, SET_HEADER_SIZE + 16));
    if (!set.Valid())
        return std::wstring();
    size_t author = set.Find(AUTHOR_ID);
    if (author == 0)
        return std::wstring();
    std::string bytes;
    uint32_t type = Le16(stream, author);
    if (type == TYPE_LPWSTR)
        return set.Counted(author, 2, bytes) ? WithoutTrailingNuls(Utf16ToWide(bytes, false)) : std::wstring();
    if (type != TYPE_LPSTR || !set.Counted(author, 1, bytes))
        return std::wstring();
    size_t codePageValue = set.Find(CODE_PAGE_ID);
    unsigned codePage = codePageValue != 0 && Le16(stream, codePageValue) == TYPE_I2 ? Le16(stream, codePageValue + 4)
                                                                                      : CP_ACP;
    if (codePage == UNICODE_CODE_PAGE)
        return WithoutTrailingNuls(Utf16ToWide(bytes, false));
    if (!IsValidCodePage(codePage))
        codePage = CP_ACP;
    return WithoutTrailingNuls(CodePageToWide(bytes, codePage));
}

}  // namespace app::source

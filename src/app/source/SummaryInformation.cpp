#include "app/source/SummaryInformation.h"

#include <windows.h>

#include "app/source/WideText.h"
#include "base/ByteOrder.h"

namespace app::source {

using base::Le16;
using base::Le32;

namespace {

constexpr size_t kSetHeaderSize = 28;   // byte order, version, system, class, set count
constexpr size_t kSetListEntrySize = 20;  // format identifier, offset
constexpr uint32_t kCodePageId = 1;
constexpr uint32_t kAuthorId = 4;
constexpr uint32_t kTypeI2 = 0x0002;
constexpr uint32_t kTypeLpstr = 0x001E;
constexpr uint32_t kTypeLpwstr = 0x001F;
constexpr unsigned kUnicodeCodePage = 1200;
// {F29F85E0-4FF9-1068-AB91-08002B27B3D9} as stored
const char kSummaryFormat[] = "\xE0\x85\x9F\xF2\xF9\x4F\x68\x10\xAB\x91\x08\x00\x2B\x27\xB3\xD9";

// The property set (a section of the stream): its properties' offsets count
// from its start.
class PropertySet {
public:
    PropertySet(const std::string& stream, size_t start) : stream_(stream), start_(start) {}

    bool Valid() const {
        return start_ <= stream_.size() && stream_.size() - start_ >= 8 && Size() >= 8 &&
               Count() <= (Size() - 8) / 8;
    }

    // The offset in the stream of the property's value (8 bytes at least:
    // type, padding and a value or count), or 0 when it has none.
    size_t Find(uint32_t id) const {
        for (uint32_t i = 0; i < Count(); ++i) {
            size_t entry = start_ + 8 + 8 * static_cast<size_t>(i);
            if (Le32(stream_, entry) != id)
                continue;
            size_t offset = Le32(stream_, entry + 4);
            return offset >= 8 && offset <= Size() - 8 ? start_ + offset : 0;
        }
        return 0;
    }

    // The bytes of a counted value (a 32-bit count of `unit`-byte characters
    // after the type) at `value`; false when they leave the set.
    bool Counted(size_t value, size_t unit, std::string& bytes) const {
        size_t end = start_ + Size();
        if (end - value < 8)
            return false;
        size_t count = Le32(stream_, value + 4);
        if (count > (end - value - 8) / unit)
            return false;
        bytes = stream_.substr(value + 8, count * unit);
        return true;
    }

private:
    // The set's size, no further than the stream: writers may leave out the
    // padding at the end that the size counts.
    size_t Size() const {
        size_t size = Le32(stream_, start_);
        return size < stream_.size() - start_ ? size : stream_.size() - start_;
    }
    uint32_t Count() const { return Le32(stream_, start_ + 4); }

    const std::string& stream_;
    size_t start_;
};

std::wstring WithoutTrailingNuls(std::wstring text) {
    while (!text.empty() && text.back() == L'\0')
        text.pop_back();
    return text;
}

}  // namespace

std::wstring AuthorOfSummaryInformation(const std::string& stream) {
    if (stream.size() < kSetHeaderSize + kSetListEntrySize || Le16(stream, 0) != 0xFFFE || Le32(stream, 24) < 1 ||
        stream.compare(kSetHeaderSize, 16, kSummaryFormat, 16) != 0)
        return std::wstring();
    PropertySet set(stream, Le32(stream, kSetHeaderSize + 16));
    if (!set.Valid())
        return std::wstring();
    size_t author = set.Find(kAuthorId);
    if (author == 0)
        return std::wstring();
    std::string bytes;
    uint32_t type = Le16(stream, author);
    if (type == kTypeLpwstr)
        return set.Counted(author, 2, bytes) ? WithoutTrailingNuls(Utf16ToWide(bytes, false)) : std::wstring();
    if (type != kTypeLpstr || !set.Counted(author, 1, bytes))
        return std::wstring();
    size_t codePageValue = set.Find(kCodePageId);
    unsigned codePage = codePageValue != 0 && Le16(stream, codePageValue) == kTypeI2 ? Le16(stream, codePageValue + 4)
                                                                                      : CP_ACP;
    if (codePage == kUnicodeCodePage)
        return WithoutTrailingNuls(Utf16ToWide(bytes, false));
    if (!IsValidCodePage(codePage))
        codePage = CP_ACP;
    return WithoutTrailingNuls(CodePageToWide(bytes, codePage));
}

}  // namespace app::source

/*
 * Builds property set streams byte by byte and checks which author AuthorOfSummaryInformation
 * returns for them. CodePage, Lpstr and Lpwstr each make one typed value, and Stream puts such
 * values behind a header and a list of offsets. The first test varies encoding and type; the
 * second damages a good stream, one number or one length at a time, and expects an empty author.
 */
#include <gtest/gtest.h>

#include "DocumentFixtures.h"
#include "app/source/SummaryInformation.h"

using app::source::AuthorOfSummaryInformation;
using fixtures::PutLe16;
using fixtures::PutLe32;

namespace {

// The length is given because the bytes contain a NUL, at which a plain literal would end.
const std::string SUMMARY_FORMAT("\xE0\x85\x9F\xF2\xF9\x4F\x68\x10\xAB\x91\x08\x00\x2B\x27\xB3\xD9", 16);

std::string Padded(std::string value) {
    // Rounds up to a multiple of four, so 13 bytes become 16 and a full multiple stays as it is.
    value.resize((value.size() + 3) / 4 * 4, '\0');
    return value;
}

std::string CodePage(uint16_t codePage) {
    std::string value;
    PutLe32(value, 0x0002);  // VT_I2 and padding
    // The number fills the low 16 bits of a signed type: 65001 read as signed would be -535, so a
    // reader has to take it as unsigned.
    PutLe32(value, codePage);
    return value;
}

std::string Lpstr(const std::string& bytes, uint32_t type = 0x001E) {
    std::string value;
    PutLe32(value, type);
    // The count covers exactly the given bytes, before padding. No terminator is added, so a case
    // that wants one passes it in the string.
    PutLe32(value, static_cast<uint32_t>(bytes.size()));
    return Padded(value + bytes);
}

std::string Lpwstr(const std::wstring& text) {
    std::string value;
    PutLe32(value, 0x001F);
    // Counts characters with the terminator, not bytes: two characters give 3, followed by 6 bytes
    // of text.
    PutLe32(value, static_cast<uint32_t>(text.size() + 1));
    return Padded(value + fixtures::Utf16Le(text, false) + std::string(2, '\0'));
}

// A stream of one property set: (identifier, typed value) pairs.
std::string Stream(const std::vector<std::pair<uint32_t, std::string>>& properties,
                   const std::string& format = SUMMARY_FORMAT) {
    std::string stream;
    PutLe16(stream, 0xFFFE);
    PutLe16(stream, 0);
    PutLe32(stream, 0x00020006);
    stream += std::string(16, '\0');
    PutLe32(stream, 1);
    stream += format;
    // The set starts right after this field: 28 bytes of header, 16 of format identifier and these
    // 4 make 48.
    PutLe32(stream, 48);
    std::string list, values;
    for (const auto& property : properties) {
        PutLe32(list, property.first);
        // Offsets count from the start of the set: 8 bytes for size and count, 8 for each list
        // entry, then the values before this one. With two properties and an 8-byte code page
        // first, the values lie at 24 and 32.
        PutLe32(list, static_cast<uint32_t>(8 + 8 * properties.size() + values.size()));
        values += property.second;
    }
    PutLe32(stream, static_cast<uint32_t>(8 + list.size() + values.size()));
    PutLe32(stream, static_cast<uint32_t>(properties.size()));
    return stream + list + values;
}

}  // namespace

TEST(SummaryInformation, AuthorInEveryEncoding) {
    struct Case {
        const char* label;
        std::string stream;
        std::wstring author;
    } cases[] = {
        {"code page 936", Stream({{1, CodePage(936)}, {4, Lpstr(std::string("\xC0\xEE\xCB\xC4\0", 5))}}), L"李四"},
        {"code page 1252", Stream({{1, CodePage(1252)}, {4, Lpstr(std::string("Jos\xE9\0", 5))}}), L"José"},
        {"UTF-8", Stream({{1, CodePage(65001)}, {4, Lpstr("\xE5\xBC\xA0\xE4\xB8\x89")}}), L"张三"},
        {"Unicode code page", Stream({{1, CodePage(1200)}, {4, Lpstr(fixtures::Utf16Le(L"王五", false))}}), L"王五"},
        {"wide string", Stream({{4, Lpwstr(L"赵六")}}), L"赵六"},
        {"after other properties", Stream({{2, Lpstr("Title")}, {3, Lpstr("Subject")}, {4, Lpstr("Third")}}), L"Third"},
        {"no author", Stream({{1, CodePage(936)}, {2, Lpstr("Title")}}), L""},
        {"other property set", Stream({{4, Lpstr("Not summary")}}, std::string(16, '\x11')), L""},
        {"vector of strings", Stream({{4, Lpstr("Vector", 0x101E)}}), L""},
        {"empty", "", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.author, AuthorOfSummaryInformation(c.stream)) << c.label;
}

TEST(SummaryInformation, CountsAndOffsetsOutsideTheSetGiveNoAuthor) {
    std::string good = Stream({{1, CodePage(1252)}, {4, Lpstr("Author")}});
    ASSERT_EQ(L"Author", AuthorOfSummaryInformation(good));
    struct Case {
        const char* label;
        // Positions in the 96-byte good stream: 44 holds the set's offset, 48 its size, 52 the
        // property count and 68 the offset of the second value. Some values are chosen to wrap in
        // 32 bits: 0x20000000 entries of 8 bytes come to 0, and 0xFFFFFFF0 plus 48 comes to 32.
        size_t at;
        uint32_t value;
    } cases[] = {
        {"set beyond the stream", 44, 0x7FFFFFF0},
        {"set smaller than its header", 48, 4},
        {"more properties than the set holds", 52, 0x20000000},
        {"value beyond the set", 68, 0xFFFFFFF0},
        {"string longer than the set", good.size() - 8 - 4, 0x7FFFFFFF},
    };
    for (const Case& c : cases) {
        std::string bad = good;
        std::string field;
        PutLe32(field, c.value);
        bad.replace(c.at, 4, field);
        EXPECT_EQ(L"", AuthorOfSummaryInformation(bad)) << c.label;
    }
    // Only the padding after the last value may be missing.
    for (size_t size = 0; size + 2 < good.size(); ++size)
        EXPECT_EQ(L"", AuthorOfSummaryInformation(good.substr(0, size))) << size;
    EXPECT_EQ(L"Author", AuthorOfSummaryInformation(good.substr(0, good.size() - 2)));
}

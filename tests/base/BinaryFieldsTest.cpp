/*
 * Checks the fixed-order integer readers and the ZIP signature test on short byte strings held in
 * memory. Expected values are written out as literals, so a swapped byte or a spread sign shows up
 * as a wrong number.
 */
#include <string>

#include <gtest/gtest.h>

#include "base/ByteOrder.h"
#include "base/ZipSignature.h"

namespace {

// Bytes above 0x7F must not spread a sign into the higher bits, read from a
// string (whose char may be signed) or from bytes.
TEST(ByteOrder, FieldsReadInTheirOrderWithoutSignExtension) {
    const std::string bytes("\x01\xFE\xFF\x80\x7F", 5);
    const auto* raw = reinterpret_cast<const unsigned char*>(bytes.data());
    EXPECT_EQ(base::Le16(bytes, 0), 0xFE01u);
    EXPECT_EQ(base::Le16(bytes, 1), 0xFFFEu);
    EXPECT_EQ(base::Le32(bytes, 0), 0x80FFFE01u);
    EXPECT_EQ(base::Le32(bytes, 1), 0x7F80FFFEu);
    EXPECT_EQ(base::Le32(raw + 1), base::Le32(bytes, 1));
    EXPECT_EQ(base::Be32(raw), 0x01FEFF80u);
}

TEST(ZipSignature, LocalHeaderAlwaysAndTheEmptyArchiveOnlyWhenAsked) {
    struct Case {
        std::string bytes;
        bool plain, orEmpty;
    };
    // The explicit lengths fix how many bytes each case offers. The 18 zeros bring the second case
    // to 22 bytes, the size of a ZIP end record without a comment.
    const Case cases[] = {
        {std::string("PK\x03\x04rest", 8), true, true},
        {std::string("PK\x05\x06", 4) + std::string(18, '\0'), false, true},
        {std::string("PK\x03", 3), false, false},
        {std::string("PK\x07\x08", 4), false, false},
        {std::string("%PDF-1.7"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(base::HasZipSignature(c.bytes.data(), c.bytes.size()), c.plain);
        EXPECT_EQ(base::HasZipSignature(c.bytes.data(), c.bytes.size(), true), c.orEmpty);
    }
    // Eight bytes would be enough for a signature, so the null pointer alone has to give false.
    EXPECT_FALSE(base::HasZipSignature(nullptr, 8, true));
}

}  // namespace

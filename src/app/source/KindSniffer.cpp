#include "app/source/KindSniffer.h"

#include "base/ByteOrder.h"
#include "base/StrAscii.h"
#include "base/ZipSignature.h"

namespace app::source {

using base::Le16;
using base::Le32;

namespace {

constexpr size_t PDF_HEADER_WINDOW = 1024;

using str::StartsWith;

bool IsBitmap(const std::string& head) {
    // 18 is the 14-byte file header plus the 4-byte size read at offset 14.
    if (!StartsWith(head, "BM", 2) || head.size() < 18)
        return false;
    // "BM" may start a text as well: the info header's size must be a known one.
    switch (Le32(head, 14)) {
    case 12: case 40: case 52: case 56: case 64: case 108: case 124:
        return true;
    default:
        return false;
    }
}

bool IsIcon(const std::string& head) {
    // 22 bytes hold the 6-byte directory header and one 16-byte entry; byte 9 is the reserved byte
    // of that entry.
    return head.size() >= 22 && Le16(head, 0) == 0 && Le16(head, 2) == 1 && Le16(head, 4) >= 1 &&
           static_cast<unsigned char>(head[9]) == 0;
}

bool IsEnhancedMetafile(const std::string& head) {
    return head.size() >= 44 && Le32(head, 0) == 1 && Le32(head, 40) == 0x464D4520;  // EMR_HEADER, " EMF"
}

bool IsWindowsMetafile(const std::string& head) {
    if (StartsWith(head, "\xD7\xCD\xC6\x9A", 4))  // placeable header
        return true;
    // Memory (1) or disk (2) metafile, 9-word header, version 1 or 3.
    return head.size() >= 18 && (Le16(head, 0) == 1 || Le16(head, 0) == 2) && Le16(head, 2) == 9 &&
           (Le16(head, 4) == 0x0100 || Le16(head, 4) == 0x0300);
}

bool IsImage(const std::string& head) {
    return StartsWith(head, "\x89PNG\r\n\x1A\n", 8) || StartsWith(head, "\xFF\xD8\xFF", 3) ||
           StartsWith(head, "GIF87a", 6) || StartsWith(head, "GIF89a", 6) || StartsWith(head, "II*\0", 4) ||
           StartsWith(head, "MM\0*", 4) || IsBitmap(head) || IsIcon(head) || IsEnhancedMetafile(head) ||
           IsWindowsMetafile(head);
}

}  // namespace

Signature SniffSignature(const std::string& head) {
    if (base::HasZipSignature(head.data(), head.size(), true))
        return Signature::Zip;
    if (StartsWith(head, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
        return Signature::Compound;
    if (IsImage(head))
        return Signature::Image;
    if (head.substr(0, PDF_HEADER_WINDOW).find("%PDF-") != std::string::npos)
        return Signature::Pdf;
    return Signature::None;
}

}  // namespace app::source

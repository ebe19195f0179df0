/*
 * Turns the raw bytes of PDF strings into new wide strings, which the caller frees. The leading
 * bytes choose the decoder, and the mark itself is skipped before decoding.
 */
#include "TvPdfViewer/PdfEngine/PdfStringText.h"

#include <cstdlib>
#include <cstring>

#include "TvPdfViewer/utils/StrUtil.h"

namespace {

constexpr WCHAR REPLACEMENT_CHAR = 0xFFFD;
constexpr WCHAR ESCAPE = 0x1B;

// The length is tested first, so strings shorter than the mark are not read past their end.
bool HasMark(const unsigned char* s, size_t len, const char* mark, size_t markLen) {
    return len >= markLen && memcmp(s, mark, markLen) == 0;
}

// UTF-16 code units; `bigEndian` picks the byte order. A trailing odd byte
// is dropped.
WCHAR* DecodeUtf16(const unsigned char* s, size_t len, bool bigEndian) {
    // Five bytes give two units; the extra element allocated is the terminating NUL.
    size_t units = len / 2;
    auto* text = static_cast<WCHAR*>(calloc(units + 1, sizeof(WCHAR)));
    if (!text)
        return nullptr;
    size_t n = 0;
    bool inLanguageMark = false;
    for (size_t i = 0; i < units; i++) {
        unsigned hi = s[2 * i], lo = s[2 * i + 1];
        // Bytes 20 AC in big-endian order and AC 20 in little-endian order both give U+20AC.
        // Surrogate pairs pass through as two units.
        WCHAR c = static_cast<WCHAR>(bigEndian ? (hi << 8 | lo) : (lo << 8 | hi));
        if (c == 0)
            break;
        if (c == ESCAPE) {
            // Each ESC switches skipping on or off: ESC, "en", ESC, "Hi" leaves "Hi". Without a
            // closing ESC the rest of the text is dropped.
            inLanguageMark = !inLanguageMark;
            continue;
        }
        if (!inLanguageMark)
            text[n++] = c;
    }
    return text;
}

WCHAR* DecodePdfDocEncoding(const unsigned char* s, size_t len) {
    auto* text = static_cast<WCHAR*>(calloc(len + 1, sizeof(WCHAR)));
    if (!text)
        return nullptr;
    for (size_t i = 0; i < len && s[i]; i++) {
        WCHAR c = fz_unicode_from_pdf_doc_encoding[s[i]];
        // A code without a character is 0 in the table; stored as it is, it would end the text
        // early.
        text[i] = c ? c : REPLACEMENT_CHAR;
    }
    return text;
}

}  // namespace

WCHAR* DecodePdfText(const char* bytes, size_t len) {
    if (!bytes)
        return nullptr;
    auto* s = reinterpret_cast<const unsigned char*>(bytes);
    if (HasMark(s, len, "\xFE\xFF", 2))
        return DecodeUtf16(s + 2, len - 2, true);
    if (HasMark(s, len, "\xFF\xFE", 2))
        return DecodeUtf16(s + 2, len - 2, false);
    if (HasMark(s, len, "\xEF\xBB\xBF", 3)) {
        // The copy gives the converter a NUL-terminated string without the three mark bytes.
        char* utf8 = str::DupN(bytes + 3, len - 3);
        WCHAR* text = str::FromUtf8(utf8);
        free(utf8);
        return text;
    }
    return DecodePdfDocEncoding(s, len);
}

WCHAR* PdfObjToText(fz_context* ctx, pdf_obj* obj) {
    if (!pdf_is_string(ctx, obj))
        return nullptr;
    return DecodePdfText(pdf_to_str_buf(ctx, obj), pdf_to_str_len(ctx, obj));
}

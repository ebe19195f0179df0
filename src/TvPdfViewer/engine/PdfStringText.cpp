#include "TvPdfViewer/engine/PdfStringText.h"

#include <cstdlib>
#include <cstring>

#include "base/StrUtil.h"

namespace {

constexpr WCHAR REPLACEMENT_CHAR = 0xFFFD;

bool HasByteOrderMark(const char* s, size_t len) {
    return (len >= 2 && (memcmp(s, "\xFE\xFF", 2) == 0 || memcmp(s, "\xFF\xFE", 2) == 0)) ||
           (len >= 3 && memcmp(s, "\xEF\xBB\xBF", 3) == 0);
}

WCHAR* DecodePdfDocEncoding(const unsigned char* s, size_t len) {
    auto* text = static_cast<WCHAR*>(calloc(len + 1, sizeof(WCHAR)));
    if (!text)
        return nullptr;
    for (size_t i = 0; i < len && s[i]; i++) {
        WCHAR c = static_cast<WCHAR>(fz_unicode_from_pdf_doc_encoding[s[i]]);
        text[i] = c ? c : REPLACEMENT_CHAR;
    }
    return text;
}

}  // namespace

WCHAR* DecodePdfText(fz_context* ctx, const char* bytes, size_t len) {
    if (!bytes)
        return nullptr;
    if (!HasByteOrderMark(bytes, len))
        return DecodePdfDocEncoding(reinterpret_cast<const unsigned char*>(bytes), len);
    char* utf8 = nullptr;
    fz_var(utf8);
    fz_try(ctx) { utf8 = pdf_new_utf8_from_pdf_string(ctx, bytes, len); }
    fz_catch(ctx) { return nullptr; }
    WCHAR* text = str::FromUtf8(utf8);
    fz_free(ctx, utf8);
    return text;
}

WCHAR* PdfObjToText(fz_context* ctx, pdf_obj* obj) {
    if (!pdf_is_string(ctx, obj))
        return nullptr;
    return DecodePdfText(ctx, pdf_to_str_buf(ctx, obj), pdf_to_str_len(ctx, obj));
}

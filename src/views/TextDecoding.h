// How the bytes of a plain-text document become UTF-16 text: UTF-16 when the
// document says so or the system's text classification takes them for it,
// otherwise text in an ANSI code page. The text ends at the first zero.
#pragma once
#include <windows.h>

#include <cstddef>
#include <string>

namespace views {

// The system's text-classification test, with every test enabled.
bool LooksLikeUtf16(const BYTE* bytes, size_t size);
// The little-endian byte-order mark (FF FE) opens the bytes.
bool StartsWithUtf16Mark(const BYTE* bytes, size_t size);

// Hands out the text of a document's bytes piece by piece, so that a large
// document never exists as one more complete copy while it is handed on.
// The bytes must stay valid while the decoder is used.
class TextDecoder {
public:
    enum class Encoding { Utf16, Ansi };

    // Bytes whose encoding the document does not state: UTF-16 when they start
    // with the byte-order mark or look like UTF-16 (an odd last byte then forms
    // a final unit with a zero high byte; the mark stays in the text as a
    // character), else text in `ansiCodePage`.
    static TextDecoder Detect(const BYTE* bytes, size_t size, UINT ansiCodePage = CP_ACP);
    // Bytes known to be UTF-16 (little-endian): size / 2 code units.
    static TextDecoder Utf16(const BYTE* bytes, size_t size);

    Encoding GetEncoding() const { return encoding_; }

    // Writes up to `capacity` code units of the text into `out`; returns how
    // many, 0 once the text is exhausted.
    size_t Read(wchar_t* out, size_t capacity);

private:
    TextDecoder(Encoding encoding, const BYTE* bytes, size_t size, UINT codePage);
    size_t ReadUtf16(wchar_t* out, size_t capacity);
    size_t ReadAnsi(wchar_t* out, size_t capacity);
    void ConvertNextAnsiPiece();

    Encoding encoding_;
    const BYTE* bytes_;
    size_t size_;      // bytes that belong to the text (up to the first zero)
    size_t position_;  // next byte to hand out or convert
    UINT codePage_;
    std::wstring converted_;       // converted ANSI text not handed out yet
    size_t convertedPosition_ = 0;
};

// The whole text at once.
std::wstring DecodeDocumentText(const BYTE* bytes, size_t size, UINT ansiCodePage = CP_ACP);

}  // namespace views

// How the bytes of a plain-text document become UTF-16 text: UTF-8 when they
// start with its byte-order mark or are valid UTF-8 with at least one
// multi-byte character; else UTF-16 when the document says so or the system's
// text classification takes them for it; otherwise text in an ANSI code page.
// The text ends at the first zero.
#pragma once
#include <windows.h>

#include <cstddef>
#include <string>

namespace views {

// The system's text-classification test, with every test enabled.
bool LooksLikeUtf16(const BYTE* bytes, size_t size);
// The little-endian byte-order mark (FF FE) opens the bytes.
bool StartsWithUtf16Mark(const BYTE* bytes, size_t size);
// All `size` bytes are valid UTF-8 and hold at least one multi-byte
// character; a character cut short by the end of the bytes is let pass.
bool IsMultiByteUtf8(const BYTE* bytes, size_t size);

// Hands out the text of a document's bytes piece by piece, so that a large
// document never exists as one more complete copy while it is handed on.
// The bytes must stay valid while the decoder is used.
class TextDecoder {
public:
    enum class Encoding { Utf16, Ansi, Utf8 };

    // Bytes whose encoding the document does not state: UTF-8 when they start
    // with its byte-order mark (which is left out of the text) or when the text
    // up to the first zero byte is IsMultiByteUtf8 (a character cut short at
    // its end shows as the replacement character); else UTF-16 when they start
    // with its byte-order mark or look like UTF-16 (an odd last byte then forms
    // a final unit with a zero high byte; the mark stays in the text as a
    // character); else text in `ansiCodePage`.
    static TextDecoder Detect(const BYTE* bytes, size_t size, UINT ansiCodePage = CP_ACP);
    // Bytes known to be UTF-16 (little-endian): size / 2 code units.
    static TextDecoder Utf16(const BYTE* bytes, size_t size);

    Encoding GetEncoding() const { return m_encoding; }

    // Writes up to `capacity` code units of the text into `out`; returns how
    // many, 0 once the text is exhausted.
    size_t Read(wchar_t* out, size_t capacity);

    // Code units to read before the text read so far ends with a whole piece
    // (all that was converted has been read, no surrogate pair is split); 0
    // between pieces.
    size_t UnitsToPieceEnd() const;
    // Bytes of the document the text read so far covers (exact at a piece's end).
    size_t BytesRead() const { return m_skipped + m_position; }
    bool Exhausted() const;

private:
    TextDecoder(Encoding encoding, const BYTE* bytes, size_t size, UINT codePage, size_t skipped = 0);
    size_t ReadUtf16(wchar_t* out, size_t capacity);
    size_t ReadUtf16Units(wchar_t* out, size_t capacity);
    size_t ReadAnsi(wchar_t* out, size_t capacity);
    void ConvertNextAnsiPiece();

    Encoding m_encoding;
    const BYTE* m_bytes;
    size_t m_size;      // bytes that belong to the text (up to the first zero)
    size_t m_position;  // next byte to hand out or convert
    UINT m_codePage;
    size_t m_skipped;   // bytes before the text (a UTF-8 byte-order mark)
    wchar_t m_lastUnit = 0;  // of the UTF-16 text read so far
    std::wstring m_converted;       // converted ANSI text not handed out yet
    size_t m_convertedPosition = 0;
};

// The whole text at once.
std::wstring DecodeDocumentText(const BYTE* bytes, size_t size, UINT ansiCodePage = CP_ACP);

// What the text view shows of a document: the text of its bytes up to about
// `maxUnits` code units (a little more, so that it ends with a whole piece),
// how many of the bytes that covers, and whether that is the whole text.
// `statedUtf16`: the bytes are known to be UTF-16. Throws std::bad_alloc
// when there is no memory for the text.
struct ShownText {
    std::wstring text;
    size_t bytesShown = 0;
    bool complete = true;
};
ShownText DecodeShownText(const BYTE* bytes, size_t size, bool statedUtf16, size_t maxUnits,
                          UINT ansiCodePage = CP_ACP);

}  // namespace views

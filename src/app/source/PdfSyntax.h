// PDF objects and their syntax: the tokens and the objects built from them,
// read from any PdfBytes. Bounded: nesting depth, the number of objects in
// one object and string lengths are limited, every read stops at the end of
// the bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/source/PdfBytes.h"

namespace app::source {

struct PdfObject {
    enum Type { Null, Bool, Int, Real, Name, String, Array, Dict, Ref, Keyword };
    Type type = Null;
    int64_t number = 0;  // Int and Bool value; Ref object number
    int generation = 0;  // Ref
    std::string text;    // Name (without '/'), String (decoded bytes), Keyword
    std::vector<std::string> keys;  // Dict keys, parallel to items
    std::vector<PdfObject> items;   // Array elements or Dict values

    bool Is(Type t) const { return type == t; }
    bool IsKeyword(const char* word) const { return type == Keyword && text == word; }
    // The dictionary's value for `key` (without '/'), or null.
    const PdfObject* Get(const char* key) const;
    // The value of an Int entry, or `fallback`.
    int64_t GetInt(const char* key, int64_t fallback) const;
};

class PdfParser {
public:
    PdfParser(PdfBytes& bytes, uint64_t pos) : bytes_(bytes), pos_(pos) {}
    uint64_t Pos() const { return pos_; }
    void Seek(uint64_t pos) { pos_ = pos; }

    // The next object: a number, name, string, array, dictionary, reference
    // ("n g R") or a bare keyword. False at the end of the bytes or on a
    // syntax error or limit.
    bool ParseObject(PdfObject& object);
    // Skips white space and comments; then the position is at the next token.
    void SkipSpace();

private:
    bool Parse(PdfObject& object, int depth);
    bool ParseToken(PdfObject& object);
    bool ParseLiteralString(std::string& text);
    bool ParseHexString(std::string& text);
    void ParseName(std::string& text);
    bool ParseNumber(PdfObject& object);
    bool ParseContainer(PdfObject& object, int depth, bool dictionary);
    int Peek() { return bytes_.At(pos_); }

    PdfBytes& bytes_;
    uint64_t pos_;
    size_t objectsLeft_ = 0;
};

}  // namespace app::source

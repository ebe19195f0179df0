#include "app/source/PdfSyntax.h"

#include <cstring>

namespace app::source {

namespace {

constexpr int kMaxDepth = 32;
// Objects in one top-level object, nested ones included.
constexpr size_t kMaxObjects = 100000;
constexpr size_t kMaxStringLength = 1u << 20;
constexpr size_t kMaxTokenLength = 256;

bool IsWhite(int c) { return c == 0 || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

bool IsDelimiter(int c) { return c >= 0 && std::strchr("()<>[]{}/%", c) != nullptr && c != 0; }

bool IsRegular(int c) { return c >= 0 && !IsWhite(c) && !IsDelimiter(c); }

int HexValue(int c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

PdfObject Keyword(const char* word) {
    PdfObject object;
    object.type = PdfObject::Keyword;
    object.text = word;
    return object;
}

}  // namespace

const PdfObject* PdfObject::Get(const char* key) const {
    if (type != Dict)
        return nullptr;
    for (size_t i = 0; i < keys.size() && i < items.size(); ++i) {
        if (keys[i] == key)
            return &items[i];
    }
    return nullptr;
}

int64_t PdfObject::GetInt(const char* key, int64_t fallback) const {
    const PdfObject* value = Get(key);
    return value && value->Is(Int) ? value->number : fallback;
}

void PdfParser::SkipSpace() {
    for (;;) {
        int c = Peek();
        if (IsWhite(c)) {
            ++pos_;
        } else if (c == '%') {
            while (c >= 0 && c != '\r' && c != '\n')
                c = bytes_.At(++pos_);
        } else {
            return;
        }
    }
}

bool PdfParser::ParseLiteralString(std::string& text) {
    ++pos_;  // '('
    int nesting = 1;
    for (;;) {
        if (text.size() > kMaxStringLength)
            return false;
        int c = bytes_.At(pos_++);
        if (c < 0)
            return false;
        if (c == '(') {
            ++nesting;
        } else if (c == ')') {
            if (--nesting == 0)
                return true;
        } else if (c == '\r') {
            // An end of line in a string is a line feed, whichever it was.
            if (Peek() == '\n')
                ++pos_;
            c = '\n';
        } else if (c == '\\') {
            c = bytes_.At(pos_++);
            static const char kEscapes[] = "n\nr\rt\tb\bf\f";
            const char* escape = c > 0 ? std::strchr(kEscapes, c) : nullptr;
            if (c < 0) {
                return false;
            } else if (escape && (escape - kEscapes) % 2 == 0) {
                c = escape[1];
            } else if (c >= '0' && c <= '7') {
                int value = c - '0';
                for (int i = 0; i < 2 && Peek() >= '0' && Peek() <= '7'; ++i)
                    value = value * 8 + (bytes_.At(pos_++) - '0');
                c = value & 0xFF;
            } else if (c == '\r' || c == '\n') {
                // A backslash before the end of a line continues the string.
                if (c == '\r' && Peek() == '\n')
                    ++pos_;
                continue;
            }
            // Any other escaped character stands for itself: \( \) \\ and the rest.
        }
        text.push_back(static_cast<char>(c));
    }
}

bool PdfParser::ParseHexString(std::string& text) {
    ++pos_;  // '<'
    int high = -1;
    for (;;) {
        if (text.size() > kMaxStringLength)
            return false;
        int c = bytes_.At(pos_++);
        if (c == '>')
            break;
        if (IsWhite(c))
            continue;
        int value = HexValue(c);
        if (value < 0)
            return false;
        if (high < 0) {
            high = value;
        } else {
            text.push_back(static_cast<char>(high * 16 + value));
            high = -1;
        }
    }
    if (high >= 0)  // an odd last digit is followed by 0
        text.push_back(static_cast<char>(high * 16));
    return true;
}

void PdfParser::ParseName(std::string& text) {
    ++pos_;  // '/'
    while (IsRegular(Peek()) && text.size() < kMaxTokenLength) {
        int c = bytes_.At(pos_++);
        if (c == '#' && HexValue(Peek()) >= 0 && HexValue(bytes_.At(pos_ + 1)) >= 0) {
            c = HexValue(Peek()) * 16 + HexValue(bytes_.At(pos_ + 1));
            pos_ += 2;
        }
        text.push_back(static_cast<char>(c));
    }
}

bool PdfParser::ParseNumber(PdfObject& object) {
    std::string digits;
    while (IsRegular(Peek()) && digits.size() < kMaxTokenLength)
        digits.push_back(static_cast<char>(bytes_.At(pos_++)));
    size_t start = (digits[0] == '+' || digits[0] == '-') ? 1 : 0;
    bool real = false;
    int64_t value = 0;
    for (size_t i = start; i < digits.size(); ++i) {
        char c = digits[i];
        if (c == '.' && !real) {
            real = true;
        } else if (c < '0' || c > '9') {
            return false;
        } else if (!real) {
            if (value > (INT64_MAX - 9) / 10)
                real = true;  // too large for an integer; no offset or count
            value = value * 10 + (c - '0');
        }
    }
    object.type = real ? PdfObject::Real : PdfObject::Int;
    object.number = digits[0] == '-' ? -value : value;
    return true;
}

bool PdfParser::ParseToken(PdfObject& object) {
    object = PdfObject();
    SkipSpace();
    int c = Peek();
    if (c < 0)
        return false;
    int next = bytes_.At(pos_ + 1);
    if (c == '(') {
        object.type = PdfObject::String;
        return ParseLiteralString(object.text);
    }
    if ((c == '<' || c == '>') && next == c) {
        pos_ += 2;
        object = Keyword(c == '<' ? "<<" : ">>");
        return true;
    }
    if (c == '<') {
        object.type = PdfObject::String;
        return ParseHexString(object.text);
    }
    if (c == '[' || c == ']') {
        ++pos_;
        object = Keyword(c == '[' ? "[" : "]");
        return true;
    }
    if (c == '/') {
        object.type = PdfObject::Name;
        ParseName(object.text);
        return true;
    }
    if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')
        return ParseNumber(object);
    if (!IsRegular(c))
        return false;
    object.type = PdfObject::Keyword;
    while (IsRegular(Peek())) {
        if (object.text.size() >= kMaxTokenLength)
            return false;
        object.text.push_back(static_cast<char>(bytes_.At(pos_++)));
    }
    if (object.text == "true" || object.text == "false") {
        object.number = object.text == "true";
        object.type = PdfObject::Bool;
    } else if (object.text == "null") {
        object.type = PdfObject::Null;
    }
    return true;
}

bool PdfParser::ParseContainer(PdfObject& object, int depth, bool dictionary) {
    object = PdfObject();
    object.type = dictionary ? PdfObject::Dict : PdfObject::Array;
    const char* close = dictionary ? ">>" : "]";
    for (;;) {
        PdfObject item;
        if (!Parse(item, depth + 1))
            return false;
        if (item.IsKeyword(close))
            return true;
        if (dictionary) {
            if (!item.Is(PdfObject::Name))
                return false;
            object.keys.push_back(item.text);
            PdfObject value;
            if (!Parse(value, depth + 1))
                return false;
            if (value.IsKeyword(close)) {  // a key without value ends the dictionary
                object.items.emplace_back();
                return true;
            }
            object.items.push_back(std::move(value));
        } else {
            object.items.push_back(std::move(item));
        }
    }
    return false;
}

bool PdfParser::ParseObject(PdfObject& object) {
    objectsLeft_ = kMaxObjects;
    return Parse(object, 0);
}

bool PdfParser::Parse(PdfObject& object, int depth) {
    if (depth > kMaxDepth || objectsLeft_ == 0 || !ParseToken(object))
        return false;
    --objectsLeft_;
    if (object.IsKeyword("<<"))
        return ParseContainer(object, depth, true);
    if (object.IsKeyword("["))
        return ParseContainer(object, depth, false);
    if (object.Is(PdfObject::Int) && object.number >= 0) {
        // "n g R" is a reference; anything else leaves the number alone.
        uint64_t after = pos_;
        PdfObject generation, r;
        if (ParseToken(generation) && generation.Is(PdfObject::Int) && generation.number >= 0 &&
            generation.number <= 65535 && ParseToken(r) && r.IsKeyword("R")) {
            object.type = PdfObject::Ref;
            object.generation = static_cast<int>(generation.number);
            return true;
        }
        pos_ = after;
    }
    return true;
}

}  // namespace app::source

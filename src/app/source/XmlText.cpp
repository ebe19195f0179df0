/*
 * Finds tags by scanning the text for '<' and comparing local names, with no tree and no check
 * that tags match. A caller first turns the part's bytes into wide text with XmlToWide, then
 * passes that text to Elements for attributes or to ElementText for text. Both start from
 * FindStartTag, which stops just after the tag's name. Entities are decoded only after a value or
 * text has been cut out, so decoded quotes and angle brackets cannot be taken for markup.
 */
#include "app/source/XmlText.h"

#include <cwchar>

#include "app/source/WideText.h"

namespace app::source {

namespace {

bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

// A colon counts as a name character, so a prefixed name such as dc:title is read as one piece.
bool IsNameChar(wchar_t c) {
    return !IsSpace(c) && c != L'>' && c != L'/' && c != L'=' && c != L'<' && c != L'"' && c != L'\'';
}

size_t SkipSpaces(const std::wstring& xml, size_t pos) {
    while (pos < xml.size() && IsSpace(xml[pos]))
        ++pos;
    return pos;
}

size_t NameEnd(const std::wstring& xml, size_t pos) {
    while (pos < xml.size() && IsNameChar(xml[pos]))
        ++pos;
    return pos;
}

void AppendCodePoint(std::wstring& text, unsigned long code) {
    if (code >= 0x10000) {
        // Code points above U+FFFF become a surrogate pair: U+1F600 leaves 0xF600, whose upper
        // bits give 0xD83D and whose lower ten bits give 0xDE00.
        code -= 0x10000;
        text.push_back(static_cast<wchar_t>(0xD800 + (code >> 10)));
        text.push_back(static_cast<wchar_t>(0xDC00 + (code & 0x3FF)));
    } else {
        text.push_back(static_cast<wchar_t>(code));
    }
}

// One entity at `pos` (just after '&') up to ';'; false leaves it as text.
bool DecodeEntity(const std::wstring& raw, size_t pos, size_t end, std::wstring& text) {
    std::wstring name = raw.substr(pos, end - pos);
    static const struct {
        const wchar_t* name;
        wchar_t character;
    } kNamed[] = {{L"amp", L'&'}, {L"lt", L'<'}, {L"gt", L'>'}, {L"quot", L'"'}, {L"apos", L'\''}};
    for (const auto& entity : kNamed) {
        if (name == entity.name) {
            text.push_back(entity.character);
            return true;
        }
    }
    if (name.size() < 2 || name[0] != L'#')
        return false;
    bool hex = name[1] == L'x' || name[1] == L'X';
    const wchar_t* digits = name.c_str() + (hex ? 2 : 1);
    wchar_t* stop = nullptr;
    unsigned long code = std::wcstoul(digits, &stop, hex ? 16 : 10);
    // Refuses a reference without digits, with other characters after them, or to NUL, a surrogate
    // or a value above U+10FFFF. A number too large for wcstoul comes back as ULONG_MAX and fails
    // the range test.
    if (*digits == L'\0' || *stop != L'\0' || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000))
        return false;
    AppendCodePoint(text, code);
    return true;
}

std::wstring DecodeEntities(const std::wstring& raw) {
    std::wstring text;
    for (size_t pos = 0; pos < raw.size(); ++pos) {
        size_t end = raw[pos] == L'&' ? raw.find(L';', pos) : std::wstring::npos;
        // The limit of 12 keeps a lone '&' from pairing with a distant ';'. After a match the loop
        // goes on behind the ';', so decoded characters are not decoded again: "&amp;lt;" becomes
        // "&lt;".
        if (end != std::wstring::npos && end - pos <= 12 && DecodeEntity(raw, pos + 1, end, text))
            pos = end;
        else
            text.push_back(raw[pos]);
    }
    return text;
}

// The position just after the name of the next start tag with that local
// name, searching from `pos`; npos when there is none.
size_t FindStartTag(const std::wstring& xml, const std::wstring& localName, size_t pos) {
    while ((pos = xml.find(L'<', pos)) != std::wstring::npos) {
        ++pos;
        size_t end = NameEnd(xml, pos);
        std::wstring name = xml.substr(pos, end - pos);
        size_t colon = name.rfind(L':');
        // In an end tag the '/' stops NameEnd at once, so its name is empty and it is passed over;
        // declarations and processing instructions are excluded by their first character.
        if (!name.empty() && name[0] != L'?' && name[0] != L'!' &&
            name.compare(colon == std::wstring::npos ? 0 : colon + 1, std::wstring::npos, localName) == 0)
            return end;
    }
    return std::wstring::npos;
}

XmlElement ReadAttributes(const std::wstring& xml, size_t pos) {
    XmlElement element;
    for (;;) {
        pos = SkipSpaces(xml, pos);
        size_t nameEnd = NameEnd(xml, pos);
        // A '>' or '/' is no name character, so the end of the tag gives an empty name and ends
        // the loop.
        if (nameEnd == pos)
            break;
        std::wstring name = xml.substr(pos, nameEnd - pos);
        pos = SkipSpaces(xml, nameEnd);
        // A name without '=' is dropped; pos is already past it, so the loop still advances.
        if (pos >= xml.size() || xml[pos] != L'=')
            continue;
        pos = SkipSpaces(xml, pos + 1);
        if (pos >= xml.size() || (xml[pos] != L'"' && xml[pos] != L'\''))
            break;
        // The value runs to the same kind of quote that opened it, so it may contain the other
        // kind and '>'.
        size_t close = xml.find(xml[pos], pos + 1);
        if (close == std::wstring::npos)
            break;
        element.attributes.emplace_back(name, DecodeEntities(xml.substr(pos + 1, close - pos - 1)));
        pos = close + 1;
    }
    return element;
}

std::wstring Trimmed(const std::wstring& text) {
    size_t first = 0, last = text.size();
    while (first < last && IsSpace(text[first]))
        ++first;
    while (last > first && IsSpace(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

}  // namespace

std::wstring XmlToWide(const std::string& bytes) {
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE')
        return Utf16ToWide(bytes.substr(2), false);
    if (bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF')
        return Utf16ToWide(bytes.substr(2), true);
    // compare takes only the bytes that exist, so input shorter than three bytes is simply
    // unequal.
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        return Utf8ToWide(bytes.substr(3));
    return Utf8ToWide(bytes);
}

std::wstring XmlElement::Attribute(const std::wstring& name) const {
    // Names are compared with their prefix and case; of duplicates the first wins.
    for (const auto& attribute : attributes) {
        if (attribute.first == name)
            return attribute.second;
    }
    return std::wstring();
}

std::vector<XmlElement> Elements(const std::wstring& xml, const std::wstring& localName) {
    std::vector<XmlElement> elements;
    // The search resumes just after the found name, so nested elements of the same name are listed
    // too, in document order.
    for (size_t pos = 0; (pos = FindStartTag(xml, localName, pos)) != std::wstring::npos;)
        elements.push_back(ReadAttributes(xml, pos));
    return elements;
}

std::wstring ElementText(const std::wstring& xml, const std::wstring& localName) {
    size_t pos = FindStartTag(xml, localName, 0);
    if (pos == std::wstring::npos)
        return std::wstring();
    size_t close = xml.find(L'>', pos);
    // An element closed in its own tag, such as <title/>, has no text; without this test the text
    // after it would be returned.
    if (close == std::wstring::npos || xml[close - 1] == L'/')
        return std::wstring();
    // The text ends at the next tag of whatever kind, so "<a>x<b>y</b></a>" gives "x" for a.
    size_t end = xml.find(L'<', close);
    if (end == std::wstring::npos)
        return std::wstring();
    // Trimming comes after decoding, so white space written as an entity at either end goes too.
    return Trimmed(DecodeEntities(xml.substr(close + 1, end - close - 1)));
}

}  // namespace app::source

// Just enough XML for the small parts of packages: the part's text, its
// elements' attributes and the text of one element, without a parser.
// Comments and CDATA sections are not told apart from markup.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace app::source {

// The part's bytes as text: UTF-16 with a byte-order mark, else UTF-8.
std::wstring XmlToWide(const std::string& bytes);

struct XmlElement {
    std::vector<std::pair<std::wstring, std::wstring>> attributes;  // values with entities resolved
    // The value of the attribute of that name, or empty.
    std::wstring Attribute(const std::wstring& name) const;
};

// Every start tag whose local name (after any prefix) is `localName`.
std::vector<XmlElement> Elements(const std::wstring& xml, const std::wstring& localName);

// The text of the first element whose local name is `localName`, entities
// resolved and surrounding white space trimmed; empty when there is none.
std::wstring ElementText(const std::wstring& xml, const std::wstring& localName);

}  // namespace app::source

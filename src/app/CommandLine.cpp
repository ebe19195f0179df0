/*
 * Strips the outer quotes from a command line and white space from a text.
 */
#include "app/CommandLine.h"

#include <cwctype>

namespace app {

std::wstring DocumentPathFromCommandLine(const std::wstring& commandLine) {
    size_t end = commandLine.find_last_not_of(L'"');
    // Npos means the text is empty or all quotes; past this check, begin is certain to be found.
    if (end == std::wstring::npos)
        return std::wstring();
    size_t begin = commandLine.find_first_not_of(L'"');
    // For "a b" in quotes, begin is 1 and end 3, so 3 characters remain.
    return commandLine.substr(begin, end + 1 - begin);
}

std::wstring TrimWhitespace(const std::wstring& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && std::iswspace(text[begin]))
        ++begin;
    while (end > begin && std::iswspace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

}  // namespace app

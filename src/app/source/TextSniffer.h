// Whether bytes read as plain text, the way the text view will show them.
#pragma once
#include <string>

namespace app::source {

// True when `sample` (the start of a file; `complete` when it is the whole
// file) is text: a UTF-8, UTF-16LE or UTF-16BE byte-order mark; or, when
// there are NUL bytes, UTF-16LE that the system's text classification takes
// for UTF-16 and that holds only printable characters and line breaks; or,
// without NUL bytes, printable characters and line breaks in valid UTF-8 or
// in the ANSI code page. An empty sample is no text.
bool LooksLikeText(const std::string& sample, bool complete);

}  // namespace app::source

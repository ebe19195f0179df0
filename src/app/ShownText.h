// Texts that a document supplies (its name, creator, contact) as the frame
// shows them in its title, the loading panel and the properties dialog.
#pragma once
#include <string>

namespace app {

// The longest such text shown, in UTF-16 code units.
constexpr size_t MAX_SHOWN_TEXT_LENGTH = 100;

// `text` without control characters (C0, DEL, C1) and without the
// direction marks, embeddings, overrides and isolates that could make it
// read differently from what it is, cut to MAX_SHOWN_TEXT_LENGTH (never
// inside a surrogate pair).
std::wstring ShownText(const std::wstring& text);

}  // namespace app

// Strings of the reader's string table.
#pragma once
#include <string>

namespace app {

// The string with that number, or empty when the table has none.
std::wstring LoadResString(unsigned id);

}  // namespace app

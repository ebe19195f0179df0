// The families of files the reader opens, by file-name extension: the open
// dialog's filter, and the hint a name gives where the content leaves the
// kind open.
#pragma once
#include <string>

namespace app::source {

// The lower-case extension of the path's file name, without the dot; empty
// when it has none.
std::wstring ExtensionOf(const std::wstring& path);

// The kind of the family whose extensions include the path's; 0 for none.
int KindForExtension(const std::wstring& path);

}  // namespace app::source

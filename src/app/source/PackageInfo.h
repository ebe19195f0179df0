// Kind and author of a ZIP package: XPS and OpenXPS documents, and the Office
// Open XML formats of Word, Excel, PowerPoint and Visio.
#pragma once
#include <string>

#include "app/source/SourceBytes.h"

namespace app::source {

struct PackageInfo {
    int kind = 0;          // 0: a ZIP archive, but no package the reader knows
    std::wstring creator;  // dc:creator of the core properties, or empty
    // An Office package holds controls or relationships the application
    // would follow outside the package by itself (see PackageInfo.cpp).
    bool reachesOut = false;
};

// False when the archive's directory cannot be read.
bool ReadPackageInfo(const SourceBytes& file, PackageInfo& info);

// The kind a package's content type gives its main part: Word, Excel,
// PowerPoint or Visio for their ".main" types, else 0.
int OfficeKindOfContentType(const std::wstring& contentType);

}  // namespace app::source

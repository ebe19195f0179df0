// A structural check of compound files before the system's structured
// storage opens them: some implementations (Wine's) follow a cyclic sector
// chain or directory tree for ever, as a damaged or truncated file has them.
#pragma once

#include "app/source/SourceBytes.h"

namespace app::source {

// True when the header is sound, every sector that the allocation tables and
// the directory use lies inside the file, every chain of the allocation table
// and of the mini allocation table ends, and the directory tree below the
// root has no cycle. Reads the header, the tables and the directory only.
bool IsSoundCompoundFile(const SourceBytes& file);

}  // namespace app::source

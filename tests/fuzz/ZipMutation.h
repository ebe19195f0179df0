// Damage inside a ZIP package: most of an XPS document is deflated, so blind
// byte damage mostly ends in the inflater. This reads the parts, damages the
// content of one of them (markup first) and writes the package again.
#pragma once
#include <string>

#include "FuzzRandom.h"

// False, with `package` unchanged, when it cannot be read as a ZIP archive.
bool MutateZipPart(std::string& package, FuzzRandom& rnd);

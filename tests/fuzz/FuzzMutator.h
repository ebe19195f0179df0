// Mutations of a seed document that reach past the first sanity checks of a
// parser: besides blind byte damage, they cut the file at its structural
// boundaries, damage offsets and lengths, swap the tokens of a PDF and
// rewrite the central directory or single parts of a ZIP package.
#pragma once
#include <string>

#include "FuzzKinds.h"
#include "FuzzRandom.h"

// One mutant of `seed`, a document of the given kind. Stacks one to a few
// mutations; never returns the seed unchanged unless it is empty.
std::string MutateDocument(const std::string& seed, DocKind kind, FuzzRandom& rnd);

// The single mutations, each on its own (exposed for the self-test).
void FlipBits(std::string& s, FuzzRandom& rnd);
void OverwriteBytes(std::string& s, FuzzRandom& rnd);
void InsertBytes(std::string& s, FuzzRandom& rnd);
void DeleteRange(std::string& s, FuzzRandom& rnd);
void DuplicateRange(std::string& s, FuzzRandom& rnd);
void TruncateAtBoundary(std::string& s, DocKind kind, FuzzRandom& rnd);
void DamageNumber(std::string& s, FuzzRandom& rnd);
void SwapPdfTokens(std::string& s, FuzzRandom& rnd);
// Rewrites a field of a ZIP local header, central directory entry or end
// record; false when the bytes hold none.
bool DamageZipDirectory(std::string& s, FuzzRandom& rnd);

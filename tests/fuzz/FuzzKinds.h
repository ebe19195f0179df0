// The kinds of seed documents the fuzzer tells apart, by their first bytes
// and, failing that, by their file name's extension.
#pragma once
#include <string>

enum class DocKind { Pdf, Xps, Image, Text, Other };

DocKind KindOfDocument(const std::string& bytes, const std::string& fileName);
const char* KindName(DocKind kind);
// The extension a mutant of the kind is written with (".pdf", ...), so that
// the document source sees a plausible name.
const char* KindExtension(DocKind kind, const std::string& seedName);

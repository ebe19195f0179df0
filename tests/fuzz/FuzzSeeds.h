// Seed documents the fuzzer makes itself, from the tests' own fixture
// builders: every kind and structure the reader parses, small enough that
// mutants run quickly.
#pragma once
#include <string>

// Writes them into `folder`; `fontPath` is a TrueType font for the XPS
// documents to embed. Returns how many were written.
// Writes the bytes as the whole content of the file; false on failure.
bool WriteFileBytes(const std::wstring& path, const std::string& bytes);

int WriteGeneratedSeeds(const std::wstring& folder, const std::wstring& fontPath);

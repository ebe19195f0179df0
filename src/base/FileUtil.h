// Paths and whole-file reading.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

bool IsPathSeparator(WCHAR c);
// The part of `path` after its last separator (all of it when there is none);
// points into `path`.
const WCHAR* PathFileName(const WCHAR* path);

// Size in bytes of an existing file opened for shared reading; -1 when it
// cannot be opened or is 4 GiB or larger.
int64_t FileSize(const WCHAR* path);
// Reads exactly n bytes from the start of the file; true only if all were read.
bool ReadFileInto(const WCHAR* path, void* buffer, size_t n);
// New block with the whole file followed by a zero byte, its size stored
// through outSize when given; none on any failure (never partial data).
char* ReadWholeFile(const WCHAR* path, size_t* outSize = nullptr);

// Hands the path to the shell's "open" verb without error dialogs; false when
// there is no path or the shell refused.
bool LaunchFile(const WCHAR* path);

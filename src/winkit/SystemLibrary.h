// DLLs of the system, taken from the system folder only. A DLL looked for by
// its bare name is found first in the program's folder (and, on old systems,
// in the current folder), where anyone who can put a file beside the reader or
// beside a document it opens could plant their own code.
#pragma once
#include <windows.h>

namespace winkit {

// Limits the search for every DLL the process loads by name from now on to
// the system folder; where the loader lacks that (Windows 7 without its
// loader update) it at least drops the current folder. The entry point's
// first call.
void RestrictDllSearchToSystem();

// Loads a DLL of the system (a bare file name such as L"riched20.dll") from
// the system folder; null when it is not there.
HMODULE LoadSystemLibrary(const wchar_t* fileName);

// GDI+, which the reader links for loading at run time, loaded from the
// system folder with all its functions bound, so that no call goes through
// the binding stub (which would lose floating-point arguments). Call it before
// the first GDI+ call; any thread may, any number of times: the first call
// binds. False when GDI+ cannot be loaded (a function the reader calls that
// the DLL lacks fails as a missing import does, with the delay-load
// exception). The common dialogs and the spooler, also linked for loading at
// run time, need no call: each of their functions binds at its first call.
bool BindDelayLoadedGdiplus();

}  // namespace winkit

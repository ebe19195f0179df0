// The fake server's call log: one UTF-8 line per call, appended to the file
// named by the log variable (nothing is written without it). The file is
// opened and closed for every line so that a test can read it at any time and
// a process that dies leaves every line it wrote.
#pragma once
#include <string>

namespace fakeoffice {

void LogLine(const std::wstring& line);
// The option (see FakeServerProtocol.h) is in the options variable.
bool HasOption(const wchar_t* option);
// The number of an option written "name=N"; 0 without it.
int OptionNumber(const wchar_t* name);
// With the option "name=MS", takes MS milliseconds, logging "WHERE slow" and
// "WHERE slow done" around them.
void Linger(const wchar_t* option, const std::wstring& where);
// Never returns: the server's thread stops answering.
[[noreturn]] void HangHere(const std::wstring& where);

}  // namespace fakeoffice

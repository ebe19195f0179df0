// Small helpers shared by the test executables.
#pragma once
#include <windows.h>

#include <string>

#include "support/MessagePump.h"

namespace testsupport {

// Whether the window and every window inside it have painted all they were
// asked to: a screen read now shows what they draw.
bool NothingLeftToPaint(HWND window);

// The clipboard's Unicode text; empty when it holds none.
std::wstring ClipboardText();

// Posts a key's down and up messages to `hwnd`, as the keyboard does (the
// caller pumps them).
void PostKeyPress(HWND hwnd, UINT vk);

// The value of a "--name=value" argument of the test executable, or empty.
std::wstring CommandLineOption(const wchar_t* name);

// A path of the machine that runs Wine ("/tmp/x") as Windows sees it ("Z:\tmp\x").
std::wstring HostPathToWindows(const std::wstring& path);

// The whole content of a file; empty when it cannot be read.
std::string FileBytes(const std::wstring& path);

// The most memory this process has had in use so far, in bytes (Wine keeps
// the peak of the working set, not of the committed memory).
unsigned long long PeakMemoryBytes();

// The text in lower case, as Windows compares file names.
std::wstring LowerCase(std::wstring text);

// A fresh, empty folder under the system temporary folder, removed with its
// files when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::wstring& Path() const { return path_; }
    // Writes `bytes` into a file of that name inside the folder; returns its full path.
    std::wstring Write(const std::wstring& name, const std::string& bytes) const;

private:
    std::wstring path_;
};

}  // namespace testsupport

// Fixtures of the Office host tests: documents made in memory, the fake
// server's call log, and a plain window to host a document in.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace officetest {

struct KindCase {
    int kind;
    const wchar_t* application;
    const wchar_t* clsid;  // the class the host creates for the kind
};
extern const KindCase KIND_CASES[5];

// A compound file of class `clsid` whose title stream holds `title`.
std::string CompoundDocument(const wchar_t* clsid, const std::wstring& title);
// A ZIP package (stored entries) with the parts of a word-processing document.
std::string WordPackage();
// Test messages: ASCII text of a wide string, lines joined with newlines.
std::string Narrow(const std::wstring& text);
std::string Join(const std::vector<std::string>& lines);

// Points the fake server at a fresh log and options for the life of the
// object; ends every server process it logged that is still running.
class FakeServer {
public:
    explicit FakeServer(const std::wstring& options = L"");
    ~FakeServer();
    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;

    std::vector<std::string> Lines() const;
    bool HasLine(const std::string& line) const;
    bool HasLineStartingWith(const std::string& prefix) const;
    // Lines that start with "invoke", "exec" or "key", in order.
    std::vector<std::string> Calls() const;
    bool WaitForLine(const std::string& line, DWORD ms = 15000) const;
    // The processes the log names ("start pid=N").
    std::vector<DWORD> Processes() const;
    // True once every logged server process has ended.
    bool WaitForExit(DWORD ms = 15000) const;
    void ClearLog() const;

private:
    testsupport::TempDir dir_;
    std::wstring log_;
};

// A visible top-level window of the given client size to host a document in.
class HostWindow {
public:
    HostWindow(int width, int height);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;
    HWND Hwnd() const { return hwnd_; }
    void SetClientSize(int width, int height);

private:
    HWND hwnd_ = nullptr;
};

// The window's rectangle in the coordinates of `reference`'s client area.
RECT RectIn(HWND window, HWND reference);

}  // namespace officetest

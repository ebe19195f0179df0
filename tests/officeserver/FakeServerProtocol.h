// What the fake Office server (a test fixture, never shipped) and the tests
// agree on: the classes it serves, the environment variables that steer it,
// and the lines of its call log.
#pragma once
#include <windows.h>

#include <string>

namespace fakeoffice {

// Every class the server registers (in test Wine prefixes only): the
// applications' document classes and the classes of their package formats.
struct ServedClass {
    const wchar_t* clsid;
    const wchar_t* application;  // "Word", "Excel", "PowerPoint", "Project", "Visio"
};
constexpr ServedClass SERVED_CLASSES[] = {
    {L"{00020906-0000-0000-C000-000000000046}", L"Word"},
    {L"{F4754C9B-64F5-4B40-8AF4-679732AC0607}", L"Word"},
    {L"{00020820-0000-0000-C000-000000000046}", L"Excel"},
    {L"{00020830-0000-0000-C000-000000000046}", L"Excel"},
    {L"{64818D10-4F9B-11CF-86EA-00AA00B929E8}", L"PowerPoint"},
    {L"{CF4F55F4-8F87-4D47-80BB-5808164BB3F8}", L"PowerPoint"},
    {L"{74B78F3A-C8C8-11D1-BE11-00C04FB6FAF1}", L"Project"},
    {L"{00021A14-0000-0000-C000-000000000046}", L"Visio"},
    {L"{00021A20-0000-0000-C000-000000000046}", L"Visio"},
};

// Windows path of the file every call is appended to (one line per call).
constexpr wchar_t LOG_VARIABLE[] = L"TAVREL_FAKE_OFFICE_LOG";
// Comma-separated options:
//   refuse      every activation fails (no view, every verb E_FAIL)
//   crash-load  the process dies inside IPersistStorage::Load
//   hang-load   Load never returns
//   crash-close the process dies inside IOleObject::Close
//   hang-close  Close never returns
//   no-docobj   no IOleDocument: the container must use DoVerb
//   no-dispatch no automation object (no IDispatch)
//   slideshow   the presentation runs as a slide show (SlideShowWindow exists)
//   hang-activate  UI activation never returns (the in-place window exists by then)
//   hang-invoke    the automation calls of the view commands never return
//   slow-invoke=MS each automation call of the view commands takes MS ms
//   slow-resize=MS each SetRect and ResizeBorder takes MS ms
//   reject=N    the message filter rejects the first N calls of DoVerb
//               (RPC_E_CALL_REJECTED reaches the container)
constexpr wchar_t OPTIONS_VARIABLE[] = L"TAVREL_FAKE_OFFICE_OPTIONS";

// The document window of the server: its text is the document's title.
constexpr wchar_t WINDOW_CLASS[] = L"TavrelFakeOfficeDocument";

// The stream the tests put the title into (UTF-16, no terminator).
constexpr wchar_t TITLE_STREAM[] = L"FakeTitle";

// The hash of a package's bytes the server logs (32-bit FNV-1a), so that a
// test can check the bytes that arrived.
inline unsigned Fnv1a(const std::string& bytes) {
    unsigned hash = 2166136261u;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

}  // namespace fakeoffice

// Following a link or a table-of-contents entry: a jump within the document,
// a web or mail address handed to the system, a named action posted to the
// frame as a command, or nothing. A link never starts a program or opens a
// local file: launch and embedded-file actions are ignored, and only
// addresses whose scheme is on the allowed list (http, https, mailto) and
// that pass SafeLinkAddress reach the shell. UI thread only.
#pragma once
#include <windows.h>

class PageDestination;
class WindowInfo;

class LinkHandler {
public:
    explicit LinkHandler(WindowInfo* owner) : owner(owner) {}

    // Performs the destination's action; the caller keeps dest (may be none).
    void GotoLink(PageDestination* dest);
    // Jumps to the destination's page and position; nothing without a page.
    void ScrollTo(PageDestination* dest);
    // Hands an address with an allowed scheme, made safe (LinkAddress.h),
    // to the shell's "open" verb; whether it did.
    bool LaunchBrowser(const WCHAR* url);

    WindowInfo* owner;
};

// The address schemes links may open, built once (LoadViewerResources).
void BuildAllowedSchemes();
// Whether the text before the address's first ':' is, lower-cased, one of
// the allowed schemes. Addresses without a scheme are not.
bool HasAllowedScheme(const WCHAR* url);

// What the handler calls to open an address (the shell's "open" verb by
// default). Tests put a recorder here; returns the previous one.
using ShellOpenFn = bool (*)(const WCHAR* url);
ShellOpenFn SetShellOpenForLinks(ShellOpenFn fn);

// The installer test's probe: what the installed package left in the
// registry, the Start menu and the shell, as a Windows program sees it.
// Each command prints what it verified and returns 0, or names what failed.
#pragma once
#include <string>
#include <vector>

namespace msiprobe {

// The text as UTF-8, for the probe's output.
std::string Utf8(const std::wstring& text);

// Every extension the reader's open dialog lists, with its dot (".pdf").
std::vector<std::wstring> DialogExtensions();

// The keys of an installation into INSTALLDIR, under ROOT ("HKCU" for one
// user, "HKLM" for all): document types, "Open with", the application's
// supported types, Default Programs.
int CheckRegistration(const std::wstring& root, const std::wstring& installDir);

// Prints ".ext user=<default> machine=<default>" ("-" for none), one line
// per extension: compared before and after an installation.
int PrintDefaults();

// The shortcut file points to the exe.
int CheckShortcut(const std::wstring& lnk, const std::wstring& exe);

// Opens the document with the shell's "open" verb (through the document type
// CLASS when given, as the shell's "Open with" does; else as a double click
// does) and waits for the reader's window that names it; then closes it.
int OpenThroughShell(const std::wstring& document, const std::wstring& cls);

// Code, version, name and publisher of every installed product of the upgrade
// code, as "Programs and Features" shows them.
int PrintProducts(const std::wstring& upgradeCode);

}  // namespace msiprobe

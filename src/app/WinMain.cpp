#include <windows.h>

#include "app/Application.h"
#include "TvPdfViewer/utils/StartTrace.h"
#include "winkit/SystemLibrary.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int showCommand) {
    // Before anything can load a DLL by name.
    winkit::RestrictDllSearchToSystem();
    starttrace::Begin();
    // Both are part of every Windows; on a damaged one that lacks either, its
    // first call ends the process, as the missing import would have kept it
    // from starting.
    winkit::BindDelayLoadedLibraries();
    return app::RunApplication(instance, commandLine, showCommand);
}

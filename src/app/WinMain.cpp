#include <windows.h>

#include "app/Application.h"
#include "base/StartTrace.h"
#include "winkit/SystemLibrary.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int showCommand) {
    // Before anything can load a DLL by name.
    winkit::RestrictDllSearchToSystem();
    starttrace::Begin();
    return app::RunApplication(instance, commandLine, showCommand);
}

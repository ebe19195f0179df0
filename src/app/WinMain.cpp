/*
 * Program entry: RunApplication does the work, its result becomes the exit code.
 */
#include <windows.h>

#include "app/Application.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int showCommand) {
    return app::RunApplication(instance, commandLine, showCommand);
}

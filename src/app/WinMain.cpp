#include <windows.h>

#include "app/Application.h"
#include "TvPdfViewer/utils/StartTrace.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int showCommand) {
    starttrace::Begin();
    return app::RunApplication(instance, commandLine, showCommand);
}

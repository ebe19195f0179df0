#include "app/Application.h"

#include <commctrl.h>
#include <objbase.h>

#include "app/CommandLine.h"
#include "app/MainFrame.h"
#include "winkit/PrivateHeap.h"
#include "TvPdfViewer/Viewer.h"
#include "winkit/GdiplusSession.h"
#include "base/StartTrace.h"
#include "winkit/AppModule.h"
#include "winkit/MessageLoop.h"

namespace app {

int Run(const wchar_t* commandLine, int showCommand) {
    winkit::MessageLoop loop;
    winkit::Module().AddMessageLoop(&loop);

    int exitCode = 0;
    {
        CMainFrame frame;
        if (commandLine && *commandLine)
            frame.SetDocPath(DocumentPathFromCommandLine(commandLine));
        if (frame.CreateEx()) {
            frame.PlaceFirstWindow();
            starttrace::Mark(starttrace::Milestone::FrameCreated);
            ShowWindow(frame.Hwnd(), showCommand);
            starttrace::Mark(starttrace::Milestone::FrameShown);
            exitCode = loop.Run();
        }
    }
    winkit::Module().RemoveMessageLoop();
    return exitCode;
}

int RunApplication(HINSTANCE instance, const wchar_t* commandLine, int showCommand) {
    // A missing heap is not fatal: allocations from it fail, and their users say so.
    winkit::CreatePrivateHeap();
    winkit::Module().Init(instance);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    starttrace::Mark(starttrace::Milestone::ComReady);
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_BAR_CLASSES | ICC_COOL_CLASSES};
    InitCommonControlsEx(&controls);
    starttrace::Mark(starttrace::Milestone::ControlsReady);
    // One render cache and render thread for the whole run.
    viewer::StartProcess();
    starttrace::Mark(starttrace::Milestone::RenderCacheStarted);

    int exitCode = Run(commandLine, showCommand);

    viewer::StopProcess();
    gdipdev::EndGdiplus();
    winkit::Module().Term();
    CoUninitialize();
    winkit::DestroyPrivateHeap();
    return exitCode;
}

}  // namespace app

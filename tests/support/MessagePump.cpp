#include "support/MessagePump.h"

namespace testsupport {

namespace {

constexpr wchar_t MARKER_CLASS[] = L"TavrelTestPumpMarker";
constexpr UINT MARKER_MESSAGE = WM_APP + 0x3A1;
constexpr UINT_PTR MARKER_TIMER = 1;

// The last marker number the marker window of this thread has received, and
// how often its timer has fired.
thread_local LONG_PTR tLastMarker = 0;
thread_local int tMarkerTicks = 0;

LRESULT CALLBACK MarkerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == MARKER_MESSAGE) {
        tLastMarker = static_cast<LONG_PTR>(wParam);
        return 0;
    }
    if (msg == WM_TIMER && wParam == MARKER_TIMER) {
        tMarkerTicks++;
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// A message-only window of this thread: a marker posted to a window still
// arrives when a modal loop (a dialog, a menu) is the one pumping.
HWND MarkerWindow() {
    thread_local HWND window = nullptr;
    if (window && IsWindow(window))
        return window;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    if (!GetClassInfoExW(instance, MARKER_CLASS, &wc)) {
        wc.lpfnWndProc = MarkerProc;
        wc.hInstance = instance;
        wc.lpszClassName = MARKER_CLASS;
        RegisterClassExW(&wc);
    }
    window = CreateWindowExW(0, MARKER_CLASS, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
    return window;
}

bool TakeMessage(MSG* msg, PumpedMessages which) {
    if (which == PumpedMessages::All)
        return PeekMessageW(msg, nullptr, 0, 0, PM_REMOVE) != 0;
    return PeekMessageW(msg, nullptr, 0, WM_TIMER - 1, PM_REMOVE) ||
           PeekMessageW(msg, nullptr, WM_TIMER + 1, 0xFFFF, PM_REMOVE);
}

}  // namespace

void PumpOnePass(PumpedMessages which, DWORD waitMs) {
    if (which == PumpedMessages::None) {
        Sleep(waitMs);
        return;
    }
    MSG msg;
    while (TakeMessage(&msg, which)) {
        if (msg.message == WM_QUIT) {
            // The quit belongs to the loop that runs after the test's pump.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, waitMs, QS_ALLINPUT);
}

bool PumpPostedMessages(int rounds, DWORD deadlineMs) {
    thread_local LONG_PTR sent = 0;
    HWND marker = MarkerWindow();
    if (!marker)
        return false;
    for (int round = 0; round < rounds; round++) {
        LONG_PTR number = ++sent;
        if (!PostMessageW(marker, MARKER_MESSAGE, static_cast<WPARAM>(number), 0))
            return false;
        if (!PumpUntil([number] { return tLastMarker == number; }, deadlineMs))
            return false;
    }
    return true;
}

bool PumpPastTimer(UINT periodMs, DWORD deadlineMs) {
    HWND marker = MarkerWindow();
    if (!marker || !SetTimer(marker, MARKER_TIMER, periodMs, nullptr))
        return false;
    int ticks = tMarkerTicks;
    bool fired = PumpUntil([ticks] { return tMarkerTicks > ticks; }, deadlineMs);
    KillTimer(marker, MARKER_TIMER);
    return fired;
}

}  // namespace testsupport

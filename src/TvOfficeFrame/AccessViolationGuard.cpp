// mingw has no __try/__except. The guard installs itself as the process's
// top-level exception filter for the time of the call: the system consults
// that filter only after every frame-based handler of the called code has
// declined, as it would an __except around the call. For an access violation
// on a guarded thread the filter resumes the thread at a stub that jumps back
// to the guard (the jump buffer lives in the guard's own frame, which is still
// on the stack); anything else goes to the filter that was there before.
#include "TvOfficeFrame/AccessViolationGuard.h"

namespace office {

namespace {

struct GuardFrame {
    void* jump[5];  // __builtin_setjmp's buffer
    GuardFrame* outer;
};

thread_local GuardFrame* tInnermost = nullptr;
LPTOP_LEVEL_EXCEPTION_FILTER gPreviousFilter = nullptr;
LONG gInstalled = 0;  // guards active in the process (the UI thread and bounded calls' workers)

[[noreturn]] __attribute__((noinline)) void ResumeAtGuard() { __builtin_longjmp(tInnermost->jump, 1); }

LONG WINAPI GuardFilter(EXCEPTION_POINTERS* info) {
    if (tInnermost && info->ExceptionRecord->ExceptionCode == EXCEPTION_ACCESS_VIOLATION) {
        CONTEXT* context = info->ContextRecord;
        // Continue below the faulting frame, aligned as right after a call.
#if defined(__x86_64__)
        context->Rsp = ((context->Rsp - 1024) & ~static_cast<DWORD64>(15)) - 8;
        context->Rip = reinterpret_cast<DWORD64>(&ResumeAtGuard);
#else
        context->Esp = ((context->Esp - 1024) & ~static_cast<DWORD>(15)) - 4;
        context->Eip = reinterpret_cast<DWORD>(&ResumeAtGuard);
#endif
        return EXCEPTION_CONTINUE_EXECUTION;
    }
    return gPreviousFilter ? gPreviousFilter(info) : EXCEPTION_CONTINUE_SEARCH;
}

void Install() {
    if (InterlockedIncrement(&gInstalled) == 1)
        gPreviousFilter = SetUnhandledExceptionFilter(GuardFilter);
}

void Uninstall() {
    if (InterlockedDecrement(&gInstalled) == 0)
        SetUnhandledExceptionFilter(gPreviousFilter);
}

// Kept out of line so that its frame (holding the jump buffer) is the one the
// stub returns into.
__attribute__((noinline)) HRESULT RunWithFrame(GuardFrame* frame, HRESULT (*call)(void*), void* context) {
    if (__builtin_setjmp(frame->jump))
        return kAccessViolationResult;
    return call(context);
}

}  // namespace

HRESULT CallGuarded(HRESULT (*call)(void*), void* context) {
    GuardFrame frame;
    frame.outer = tInnermost;
    tInnermost = &frame;
    Install();
    HRESULT hr = RunWithFrame(&frame, call, context);
    Uninstall();
    tInnermost = frame.outer;
    return hr;
}

}  // namespace office

#include "TvPdfViewer/engine/MuPdfContext.h"

#include <windows.h>

#include <atomic>
#include <mutex>

#include "TvPdfViewer/engine/MuPdfAllocator.h"

namespace {

// MuPDF takes these around every reference count change of its objects, so
// a free lock must cost next to nothing: a spin lock, one exchange to take
// it. They are held briefly and never recursively; a thread that finds one
// held spins a little and then yields its time slice.
struct alignas(64) MuPdfLock {
    std::atomic<bool> held{false};
};
MuPdfLock gLocks[FZ_LOCK_MAX];
fz_context* gBaseContext = nullptr;

SRWLOCK gObserverLock = SRWLOCK_INIT;
MuPdfWarningObserver gObserver = nullptr;
void* gObserverUser = nullptr;

void LockMuPdf(void*, int lock) {
    std::atomic<bool>& held = gLocks[lock].held;
    int spins = 0;
    while (held.exchange(true, std::memory_order_acquire)) {
        while (held.load(std::memory_order_relaxed)) {
            if (++spins < 100) {
                YieldProcessor();
            } else {
                SwitchToThread();
                spins = 0;
            }
        }
    }
}

void UnlockMuPdf(void*, int lock) { gLocks[lock].held.store(false, std::memory_order_release); }

// Without a debugger the message would go nowhere, and under Wine each one
// costs a round trip to the server: a damaged file can warn a million times.
void DebugOut(const char* prefix, const char* message) {
    if (!IsDebuggerPresent())
        return;
    char line[1100];
    wsprintfA(line, "%s%.1000s\n", prefix, message);
    OutputDebugStringA(line);
}

// There is no console: messages go to the debugger, warnings also to the
// observer.
void OnWarning(void*, const char* message) {
    DebugOut("mupdf warning: ", message);
    AcquireSRWLockShared(&gObserverLock);
    MuPdfWarningObserver observer = gObserver;
    void* user = gObserverUser;
    if (observer)
        observer(user, message);
    ReleaseSRWLockShared(&gObserverLock);
}

void OnError(void*, const char* message) { DebugOut("mupdf error: ", message); }

void CreateBaseContext() {
    static fz_locks_context locks = {nullptr, LockMuPdf, UnlockMuPdf};
    gBaseContext = fz_new_context(MuPdfAllocator(), &locks, FZ_STORE_DEFAULT);
    if (!gBaseContext)
        return;
    fz_set_warning_callback(gBaseContext, OnWarning, nullptr);
    fz_set_error_callback(gBaseContext, OnError, nullptr);
}

}  // namespace

fz_context* NewEngineContext() {
    // The base context lives as long as the process: clones share its parts.
    static std::once_flag once;
    std::call_once(once, CreateBaseContext);
    return gBaseContext ? fz_clone_context(gBaseContext) : nullptr;
}

void DropEngineContext(fz_context* ctx) {
    if (ctx)
        fz_drop_context(ctx);
}

void SetMuPdfWarningObserver(MuPdfWarningObserver observer, void* user) {
    AcquireSRWLockExclusive(&gObserverLock);
    gObserver = observer;
    gObserverUser = user;
    ReleaseSRWLockExclusive(&gObserverLock);
}

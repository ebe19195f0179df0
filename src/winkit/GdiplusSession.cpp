#include "winkit/GdiplusSession.h"

#include <windows.h>
#include <gdiplus.h>

#include "winkit/SystemLibrary.h"

namespace gdipdev {
namespace {

// Start and shut-down must not interleave between threads, so the session
// and the count of its users change under a lock (held only for those calls).
SRWLOCK gLock = SRWLOCK_INIT;
LONG gUsers = 0;
ULONG_PTR gToken = 0;
bool gStarted = false;

}  // namespace

bool AcquireGdiplus() {
    AcquireSRWLockExclusive(&gLock);
    if (!gStarted && winkit::BindDelayLoadedGdiplus()) {
        Gdiplus::GdiplusStartupInput input;
        gStarted = Gdiplus::GdiplusStartup(&gToken, &input, nullptr) == Gdiplus::Ok;
    }
    bool ok = gStarted;
    if (ok)
        gUsers++;
    ReleaseSRWLockExclusive(&gLock);
    return ok;
}

void ReleaseGdiplus() {
    AcquireSRWLockExclusive(&gLock);
    if (gUsers > 0)
        gUsers--;
    ReleaseSRWLockExclusive(&gLock);
}

void EndGdiplus() {
    AcquireSRWLockExclusive(&gLock);
    if (gStarted && gUsers == 0) {
        Gdiplus::GdiplusShutdown(gToken);
        gToken = 0;
        gStarted = false;
    }
    ReleaseSRWLockExclusive(&gLock);
}

}  // namespace gdipdev

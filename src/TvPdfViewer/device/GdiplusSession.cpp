#include "TvPdfViewer/device/GdiplusSession.h"

#include <windows.h>
#include <gdiplus.h>

namespace gdipdev {
namespace {

// Start and shut-down must not interleave between threads, so the count of
// live devices changes under a lock.
SRWLOCK gLock = SRWLOCK_INIT;
LONG gLiveDevices = 0;
ULONG_PTR gToken = 0;

}  // namespace

bool AcquireGdiplus() {
    AcquireSRWLockExclusive(&gLock);
    bool ok = true;
    if (gLiveDevices == 0) {
        Gdiplus::GdiplusStartupInput input;
        ok = Gdiplus::GdiplusStartup(&gToken, &input, nullptr) == Gdiplus::Ok;
    }
    if (ok)
        gLiveDevices++;
    ReleaseSRWLockExclusive(&gLock);
    return ok;
}

void ReleaseGdiplus() {
    AcquireSRWLockExclusive(&gLock);
    if (gLiveDevices > 0 && --gLiveDevices == 0) {
        Gdiplus::GdiplusShutdown(gToken);
        gToken = 0;
    }
    ReleaseSRWLockExclusive(&gLock);
}

}  // namespace gdipdev

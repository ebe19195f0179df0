// The thread that completes the page table after loading, and how others
// learn that it is complete.
#include "TvPdfViewer/PdfEngine/EngineLock.h"
#include "TvPdfViewer/PdfEngine/PdfEngineImpl.h"

namespace {

// Pages measured per hold of docLock: a render that wants the lock waits for
// about a millisecond at most.
constexpr int PAGES_PER_STEP = 16;

}  // namespace

// docLock held, while loading. A one-page document is complete at once;
// otherwise the thread measures the rest.
bool CPdfEngine::StartMeasuringPages() {
    measuredEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!measuredEvent)
        return false;
    LoadFirstPageGeometry();
    if (pageCount == 1) {
        geometry[0] = firstPage;
        PublishPageTable();
        return true;
    }
    measureThread = CreateThread(nullptr, 0, MeasureThreadMain, this, 0, nullptr);
    if (!measureThread)
        return false;
    SetThreadPriority(measureThread, THREAD_PRIORITY_BELOW_NORMAL);
    return true;
}

DWORD WINAPI CPdfEngine::MeasureThreadMain(void* engine) {
    static_cast<CPdfEngine*>(engine)->MeasurePages();
    return 0;
}

void CPdfEngine::MeasurePages() {
    bool complete = false;
    while (!complete && !stopMeasuring.load()) {
        {
            ScopedLock lock(&docLock);
            complete = MeasureSomePages(PAGES_PER_STEP);
        }
        // A render waiting for the document lock gets it now.
        SwitchToThread();
    }
    if (complete)
        PublishPageTable();
}

void CPdfEngine::PublishPageTable() {
    measured.store(geometry, std::memory_order_release);
    SetEvent(measuredEvent);
    NotifyPageSizesFinal();
}

// Whoever sees the table complete with a listener set calls it, once.
void CPdfEngine::NotifyPageSizesFinal() {
    void (*done)(void*) = nullptr;
    void* user = nullptr;
    AcquireSRWLockExclusive(&listenerLock);
    if (sizesListener && !listenerCalled && PageSizesFinal()) {
        done = sizesListener;
        user = sizesListenerUser;
        listenerCalled = true;
    }
    ReleaseSRWLockExclusive(&listenerLock);
    if (done)
        done(user);
}

bool CPdfEngine::PageSizesFinal() { return measured.load(std::memory_order_acquire) != nullptr; }

void CPdfEngine::WhenPageSizesFinal(void (*done)(void* user), void* user) {
    AcquireSRWLockExclusive(&listenerLock);
    sizesListener = done;
    sizesListenerUser = user;
    listenerCalled = false;
    ReleaseSRWLockExclusive(&listenerLock);
    NotifyPageSizesFinal();
}

bool CPdfEngine::WaitForPageSizes(DWORD timeoutMs) {
    return PageSizesFinal() || (measuredEvent && WaitForSingleObject(measuredEvent, timeoutMs) == WAIT_OBJECT_0);
}

// Before the document goes: the thread ends after its current step.
void CPdfEngine::StopMeasuringPages() {
    stopMeasuring.store(true);
    if (measureThread) {
        WaitForSingleObject(measureThread, INFINITE);
        CloseHandle(measureThread);
        measureThread = nullptr;
    }
    if (measuredEvent)
        CloseHandle(measuredEvent);
    measuredEvent = nullptr;
}

// The thread that completes the page table after loading, and how others
// learn that it is complete.
#include "TvPdfViewer/engine/EngineLock.h"
#include "TvPdfViewer/engine/PdfEngineImpl.h"

namespace {

// Pages measured between looks at the clock.
constexpr int PAGES_PER_STEP = 16;
// How long one hold of docLock measures: a render that wants the lock waits
// for about this long at most. Counting time rather than pages keeps a
// damaged tree (each page looked up on its own, maybe a million of them)
// from spending most of its time between holds.
constexpr double MS_PER_HOLD = 4.0;

double MillisecondsSince(const LARGE_INTEGER& start) {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

}  // namespace

// docLock held, while loading. The first page is measured now; the others
// when somebody first wants them all (the viewer does at once, a text search
// or a single render never does), by a thread of the engine.
void CPdfEngine::StartMeasuringPages() {
    LoadFirstPageGeometry();
    if (pageCount == 1) {
        geometry[0] = firstPage;
        PublishPageTable();
    }
}

// The measuring thread, started once. False when it cannot run.
bool CPdfEngine::EnsureMeasuring() {
    if (PageSizesFinal())
        return true;
    AcquireSRWLockExclusive(&listenerLock);
    if (!measureThread && !stopMeasuring.load()) {
        // Made with the thread, which sets it: an open pays for neither.
        if (!measuredEvent)
            measuredEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        if (measuredEvent)
            measureThread = CreateThread(nullptr, 0, MeasureThreadMain, this, 0, nullptr);
        if (measureThread)
            SetThreadPriority(measureThread, THREAD_PRIORITY_BELOW_NORMAL);
    }
    bool running = measureThread != nullptr;
    ReleaseSRWLockExclusive(&listenerLock);
    return running;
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
            LARGE_INTEGER start;
            QueryPerformanceCounter(&start);
            do {
                complete = MeasureSomePages(PAGES_PER_STEP);
            } while (!complete && !stopMeasuring.load() && MillisecondsSince(start) < MS_PER_HOLD);
        }
        // A render waiting for the document lock gets it now (a lock just
        // left is otherwise taken again before the waiting thread wakes).
        Sleep(1);
    }
    if (complete)
        PublishPageTable();
}

void CPdfEngine::PublishPageTable() {
    measured.store(geometry, std::memory_order_release);
    if (measuredEvent)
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
    EnsureMeasuring();
    NotifyPageSizesFinal();
}

bool CPdfEngine::WaitForPageSizes(DWORD timeoutMs) {
    if (PageSizesFinal())
        return true;
    if (!EnsureMeasuring())
        return false;
    // The event exists once the thread does, and the thread sets it.
    return WaitForSingleObject(measuredEvent, timeoutMs) == WAIT_OBJECT_0 || PageSizesFinal();
}

// Before the document goes: the thread ends after its current step.
void CPdfEngine::StopMeasuringPages() {
    AcquireSRWLockExclusive(&listenerLock);
    stopMeasuring.store(true);
    ReleaseSRWLockExclusive(&listenerLock);
    if (measureThread) {
        WaitForSingleObject(measureThread, INFINITE);
        CloseHandle(measureThread);
        measureThread = nullptr;
    }
    if (measuredEvent)
        CloseHandle(measuredEvent);
    measuredEvent = nullptr;
}

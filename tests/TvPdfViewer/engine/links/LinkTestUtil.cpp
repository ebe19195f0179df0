/*
 * Turns what the engine returns into plain values that can be compared and printed, and checks
 * whether an engine call gets by without the document lock. A destination is reduced to its facts,
 * with owned strings copied and freed on the way, so the facts stay valid after the destination is
 * gone.
 */
#include "LinkTestUtil.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <future>
#include <thread>

#include "TvPdfViewer/engine/PdfEngineImpl.h"

// Takes ownership: `s` is freed here and must not be used afterwards. It has to come from the
// malloc family; null is fine.
std::wstring Take(WCHAR* s) {
    std::wstring text = s ? s : L"<none>";
    free(s);
    return text;
}

std::string KindText(const char* kind) { return kind ? kind : "<none>"; }

DestFacts FactsOf(PageDestination* dest) {
    DestFacts facts;
    facts.kind = KindText(dest->DestinationKind());
    facts.page = dest->DestinationPage();
    facts.rect = dest->DestinationRect();
    facts.value = Take(dest->DestinationValue());
    return facts;
}

bool SameRect(const RectD& a, const RectD& b) {
    return std::fabs(a.x - b.x) < 0.01 && std::fabs(a.y - b.y) < 0.01 && std::fabs(a.dx - b.dx) < 0.01 &&
           std::fabs(a.dy - b.dy) < 0.01;
}

std::string RectText(const RectD& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.dx) + ", " +
           std::to_string(r.dy) + ")";
}

// The lock is held and the call made on two different threads because a critical section lets its
// owning thread in again: on one thread the call would never wait. The engine must really be a
// CPdfEngine, as the cast is unchecked.
bool AnswersWhileTheDocumentIsHeld(PdfEngine* engine, const std::function<void()>& call) {
    auto* impl = static_cast<CPdfEngine*>(engine);
    HANDLE held = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread drawing([&] {
        EnterCriticalSection(&impl->docLock);
        SetEvent(held);
        // Longer than the 20 seconds the call is given, so the lock is still held when that
        // deadline passes.
        WaitForSingleObject(release, 30000);
        LeaveCriticalSection(&impl->docLock);
    });
    bool answered = false;
    if (WaitForSingleObject(held, 30000) == WAIT_OBJECT_0) {
        auto answer = std::async(std::launch::async, call);
        answered = answer.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
        // Must come before the wait below: a call blocked on the lock can end only once the lock
        // is released.
        SetEvent(release);
        answer.wait();
    }
    // Needed when `held` was never seen, since the join would otherwise sit out the thread's own
    // timeout. Setting the event a second time does no harm.
    SetEvent(release);
    drawing.join();
    CloseHandle(held);
    CloseHandle(release);
    return answered;
}

// Interpreting a page that takes minutes: every kind of page work ends soon
// after its cookie is aborted from another thread, with its failure result,
// and the engine keeps answering meanwhile without interpreting the page.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <thread>

#include "EngineTestUtil.h"
#include "support/MessagePump.h"
#include "TestDocuments.h"

namespace {

constexpr DWORD START_DEADLINE_MS = 20000;
constexpr DWORD ABORT_DEADLINE_MS = 500;

struct PageWork {
    const char* name;
    // Runs the work on page 1 with the cookie; true when it gave its failure
    // result (the page was not finished).
    std::function<bool(BaseEngine*, RenderCookie*)> run;
};

bool WithMemoryDC(const std::function<bool(HDC)>& draw) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 300, 300);
    HGDIOBJ old = SelectObject(dc, bitmap);
    bool result = draw(dc);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return result;
}

const PageWork WORKS[] = {
    {"render", [](BaseEngine* e, RenderCookie* c) {
         PageBitmap* bitmap = e->RenderPageBitmap(1, 0.5f, 0, nullptr, RenderPurpose::View, c);
         delete bitmap;
         return bitmap == nullptr;
     }},
    {"render through GDI+ at a large zoom", [](BaseEngine* e, RenderCookie* c) {
         RectD corner(0, 0, 2, 2);
         PageBitmap* bitmap = e->RenderPageBitmap(1, 64.0f, 0, &corner, RenderPurpose::View, c);
         bool failed = !bitmap;
         delete bitmap;
         return failed;
     }},
    {"print drawing onto a DC", [](BaseEngine* e, RenderCookie* c) {
         return WithMemoryDC([&](HDC dc) {
             return !e->DrawPage(dc, RectI(0, 0, 300, 300), 1, 0.4f, 0, nullptr, RenderPurpose::Print, c);
         });
     }},
    {"text", [](BaseEngine* e, RenderCookie* c) {
         RectI* boxes = nullptr;
         WCHAR* text = e->PageText(1, L"\n", &boxes, RenderPurpose::View, c);
         bool failed = !text && !boxes;
         free(text);
         free(boxes);
         return failed;
     }},
    {"content box", [](BaseEngine* e, RenderCookie* c) {
         RectD box = e->PageContentBounds(1, RenderPurpose::Print, c);
         return box == e->PageBounds(1);
     }},
    {"page completion", [](BaseEngine* e, RenderCookie* c) {
         e->CompletePage(1, c);
         return true;
     }},
};

// Runs the work on a thread of its own, waits until the page is being
// interpreted (the cookie's progress moves), aborts it and times its end.
void ExpectStopsSoon(BaseEngine* engine, const PageWork& work, const char* kind) {
    SCOPED_TRACE(std::string(kind) + ": " + work.name);
    RenderCookie cookie;
    std::atomic<bool> done{false}, failed{false};
    std::thread worker([&] {
        failed = work.run(engine, &cookie);
        done = true;
    });
    testsupport::PumpUntil([&] { return cookie.progress != 0 || done; }, START_DEADLINE_MS,
                           testsupport::PumpedMessages::None);
    EXPECT_GT(cookie.progress, 0) << "the page was never interpreted";
    EXPECT_FALSE(done) << "the page was finished";
    DWORD aborted = GetTickCount();
    cookie.abort = 1;
    testsupport::PumpUntil([&] { return done.load(); }, 60000, testsupport::PumpedMessages::None);
    DWORD took = GetTickCount() - aborted;
    worker.join();
    EXPECT_LT(took, ABORT_DEADLINE_MS);
    EXPECT_TRUE(failed);
}

TEST(PageWorkAbort, EveryInterpretationOfAnEndlessPdfPageStopsWhenItsCookieIsAborted) {
    auto engine = LoadPdf(EndlessPagesPdf());
    ASSERT_TRUE(engine);
    ASSERT_TRUE(engine->PreloadPage(1));
    for (const PageWork& work : WORKS)
        ExpectStopsSoon(engine.get(), work, "pdf");
    // The first views drew without recording; the completion was stopped:
    // nothing was recorded, and asking painting's question interprets nothing.
    EXPECT_FALSE(engine->PageIsSingleImage(1));
}

TEST(PageWorkAbort, ACookieAbortedBeforehandStopsTheWorkAtOnce) {
    auto engine = LoadPdf(EndlessPagesPdf());
    ASSERT_TRUE(engine);
    for (const PageWork& work : WORKS) {
        SCOPED_TRACE(work.name);
        RenderCookie cookie;
        cookie.abort = 1;
        DWORD start = GetTickCount();
        EXPECT_TRUE(work.run(engine.get(), &cookie));
        EXPECT_LT(GetTickCount() - start, ABORT_DEADLINE_MS);
    }
}

}  // namespace

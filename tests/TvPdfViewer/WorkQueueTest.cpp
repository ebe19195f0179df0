// The queue that carries work from other threads to the UI thread.
#include <gtest/gtest.h>
#include <windows.h>

#include <mutex>
#include <thread>
#include <vector>

#include "TvPdfViewer/document/UIWorkQueue.h"
#include "TvPdfViewer/frame/WindowInfo.h"
#include "support/MessagePump.h"

namespace {

// What the items report, shared by the test and the items it queues; the mutex guards it while
// threads are at work. It has to outlive the items, because even their destructor writes to it.
struct Journal {
    std::mutex mutex;
    std::vector<std::pair<int, int>> ran;  // (source, sequence number)
    std::vector<DWORD> threads;
    int deleted = 0;
};

class JournalItem : public UIThreadWorkItem {
public:
    JournalItem(Journal* journal, int source, int seq, WindowInfo* win = nullptr)
        : UIThreadWorkItem(win), journal(journal), source(source), seq(seq) {}
    // Counts deletions apart from runs, so that a test can tell an item that ran from one that was
    // only discarded.
    ~JournalItem() override {
        std::lock_guard<std::mutex> lock(journal->mutex);
        journal->deleted++;
    }
    void Execute() override {
        std::lock_guard<std::mutex> lock(journal->mutex);
        journal->ran.emplace_back(source, seq);
        journal->threads.push_back(GetCurrentThreadId());
    }

private:
    Journal* journal;
    int source, seq;
};

}  // namespace

TEST(UIWorkQueue, ItemsFromSeveralThreadsRunOnTheUIThreadInTheOrderQueued) {
    Journal journal;
    constexpr int THREADS = 4, ITEMS = 250;
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; t++) {
        threads.emplace_back([&journal, t] {
            for (int i = 0; i < ITEMS; i++)
                QueueWorkItem(new JournalItem(&journal, t, i));
        });
    }
    // The UI thread runs the queue while the others fill it, until all ran.
    testsupport::PumpUntil(
        [&journal] {
            // Called before the lock is taken: Execute locks the same mutex, which is not
            // recursive, so holding it here would deadlock.
            ExecuteQueuedWorkItems();
            std::lock_guard<std::mutex> lock(journal.mutex);
            return journal.ran.size() == static_cast<size_t>(THREADS * ITEMS);
        },
        testsupport::PUMP_DEADLINE_MS, testsupport::PumpedMessages::None);
    for (std::thread& thread : threads)
        thread.join();
    // With the threads joined nothing more can be added, so this empties the queue before the
    // journal goes out of scope.
    ExecuteQueuedWorkItems();

    ASSERT_EQ(journal.ran.size(), static_cast<size_t>(THREADS * ITEMS));
    EXPECT_EQ(journal.deleted, THREADS * ITEMS);
    std::vector<int> next(THREADS, 0);
    // Only the order within one source is fixed; the sources may mix freely. After (2, 0) and (2,
    // 1), next[2] is 2, so a lost, doubled or swapped item of source 2 shows as a mismatch.
    for (auto [source, seq] : journal.ran) {
        EXPECT_EQ(seq, next[source]) << "source " << source;
        next[source] = seq + 1;
    }
    for (DWORD thread : journal.threads)
        EXPECT_EQ(thread, GetCurrentThreadId());
}

TEST(UIWorkQueue, ItemsOfAViewerThatGoesAwayAreDeletedWithoutRunning) {
    Journal journal;
    {
        // Leaving this scope destroys the window object, and its two items must go with it while
        // the item without a window stays queued.
        WindowInfo win(nullptr);
        QueueWorkItem(new JournalItem(&journal, 0, 0, &win));
        QueueWorkItem(new JournalItem(&journal, 1, 0));
        QueueWorkItem(new JournalItem(&journal, 0, 1, &win));
    }
    EXPECT_EQ(journal.deleted, 2);
    ExecuteQueuedWorkItems();
    ASSERT_EQ(journal.ran.size(), 1u);
    EXPECT_EQ(journal.ran[0].first, 1);

    QueueWorkItem(new JournalItem(&journal, 2, 0));
    DiscardQueuedWorkItems();
    ExecuteQueuedWorkItems();
    EXPECT_EQ(journal.ran.size(), 1u);
    EXPECT_EQ(journal.deleted, 4);
}

namespace {

// An item that, like closing a document, waits for another thread which
// queues work of its own meanwhile (the render thread queues repaints).
class WaitForQueueingThreadItem : public UIThreadWorkItem {
public:
    WaitForQueueingThreadItem(Journal* journal, std::thread* other, bool* finished)
        : UIThreadWorkItem(nullptr), journal(journal), other(other), finished(finished) {}
    void Execute() override {
        HANDLE queued = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        // The thread gets copies, not this, because the queue may delete the item before the
        // thread has ended.
        Journal* j = journal;
        *other = std::thread([j, queued] {
            // If the queue held its lock during Execute, this call would block, the event would
            // stay unset and the wait would end after 5 seconds with finished false instead of
            // hanging.
            QueueWorkItem(new JournalItem(j, 7, 0));
            SetEvent(queued);
        });
        *finished = WaitForSingleObject(queued, 5000) == WAIT_OBJECT_0;
        // The thread may still be blocked here; the test joins it later.
    }

private:
    Journal* journal;
    std::thread* other;
    bool* finished;
};

}  // namespace

TEST(UIWorkQueue, ItemsRunOutsideTheQueueLockSoTheyMayWaitForQueueingThreads) {
    Journal journal;
    std::thread other;
    bool finished = false;
    QueueWorkItem(new WaitForQueueingThreadItem(&journal, &other, &finished));
    ExecuteQueuedWorkItems();
    if (other.joinable())
        other.join();
    EXPECT_TRUE(finished) << "the queueing thread was blocked by the queue while the item ran";
    // The item queued meanwhile may have run in the first call or be left for this one; either way
    // it must run once.
    ExecuteQueuedWorkItems();
    ASSERT_EQ(1u, journal.ran.size());
    EXPECT_EQ(7, journal.ran[0].first);
}

// The allocator given to MuPDF: contents survive every kind of reallocation,
// freed large blocks are reused within the cache's bounds, and threads that
// share it never get each other's memory.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <thread>
#include <vector>

#include "TvPdfViewer/engine/MuPdfAllocator.h"

namespace {

fz_alloc_context* A() { return MuPdfAllocator(); }
void* Alloc(size_t n) { return A()->malloc(A()->user, n); }
void* Realloc(void* p, size_t n) { return A()->realloc(A()->user, p, n); }
void Free(void* p) { A()->free(A()->user, p); }

void Fill(void* p, size_t n, unsigned char seed) {
    auto* b = static_cast<unsigned char*>(p);
    for (size_t i = 0; i < n; i++)
        b[i] = static_cast<unsigned char>(seed + i * 7);
}

bool Holds(const void* p, size_t n, unsigned char seed) {
    auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; i++) {
        if (b[i] != static_cast<unsigned char>(seed + i * 7))
            return false;
    }
    return true;
}

constexpr size_t L = ALLOCATOR_LARGE_BLOCK;

}  // namespace

TEST(MuPdfAllocator, ReallocationKeepsContents) {
    struct Case {
        const char* what;
        size_t from, to;
    };
    const Case cases[] = {
        {"small grows", 100, 5000},
        {"small shrinks", 5000, 10},
        {"small becomes large", 1000, L + 1},
        {"large becomes small", 2 * L, 300},
        {"large grows", L, 3 * L},
        {"large shrinks in place", 2 * L, 2 * L - 1000},
        {"large shrinks by more than half", 4 * L, L + 5},
    };
    for (const Case& c : cases) {
        void* p = Alloc(c.from);
        ASSERT_NE(nullptr, p) << c.what;
        Fill(p, c.from, 3);
        void* q = Realloc(p, c.to);
        ASSERT_NE(nullptr, q) << c.what;
        EXPECT_TRUE(Holds(q, c.from < c.to ? c.from : c.to, 3)) << c.what;
        // The whole new size is usable.
        memset(q, 0xAB, c.to);
        Free(q);
    }
    Free(nullptr);
}

TEST(MuPdfAllocator, FreedLargeBlocksAreReusedWithinBounds) {
    ReleaseMuPdfAllocatorCache();
    ASSERT_EQ(0u, MuPdfAllocatorCachedBytes());

    // A page's pixmap freed and the next one of the same size.
    void* first = Alloc(3 * L);
    Free(first);
    EXPECT_EQ(3 * L, MuPdfAllocatorCachedBytes());
    void* second = Alloc(3 * L - 100);
    EXPECT_EQ(first, second);
    EXPECT_EQ(0u, MuPdfAllocatorCachedBytes());
    Free(second);

    // Too small a cached block is not handed out, nor one more than half too large.
    void* larger = Alloc(4 * L);
    EXPECT_NE(second, larger);
    void* smaller = Alloc(L);
    EXPECT_NE(second, smaller);
    Free(larger);
    Free(smaller);

    // Many freed blocks: the cache keeps within its limits.
    std::vector<void*> blocks;
    for (int i = 0; i < 2 * ALLOCATOR_CACHE_BLOCKS; i++)
        blocks.push_back(Alloc(ALLOCATOR_CACHE_LIMIT / 4));
    for (void* p : blocks)
        Free(p);
    EXPECT_LE(MuPdfAllocatorCachedBytes(), ALLOCATOR_CACHE_LIMIT);
    // One block above the limit is never kept.
    Free(Alloc(ALLOCATOR_CACHE_LIMIT + 1));
    EXPECT_LE(MuPdfAllocatorCachedBytes(), ALLOCATOR_CACHE_LIMIT);

    ReleaseMuPdfAllocatorCache();
    EXPECT_EQ(0u, MuPdfAllocatorCachedBytes());
}

TEST(MuPdfAllocator, ThreadsNeverShareABlock) {
    // Each thread writes its own pattern into large and small blocks and
    // checks it before freeing: a block handed to two threads at once shows.
    std::vector<std::thread> threads;
    std::vector<int> corrupt(4, 0);
    for (int t = 0; t < 4; t++) {
        threads.emplace_back([t, &corrupt] {
            for (int i = 0; i < 200; i++) {
                size_t n = (i % 3 == 0) ? 300 : L + static_cast<size_t>((i * 4096) % (2 * L));
                void* p = Alloc(n);
                if (!p)
                    continue;
                Fill(p, n, static_cast<unsigned char>(t * 50 + i));
                Sleep(0);
                if (!Holds(p, n, static_cast<unsigned char>(t * 50 + i)))
                    corrupt[t]++;
                Free(p);
            }
        });
    }
    for (std::thread& th : threads)
        th.join();
    for (int t = 0; t < 4; t++)
        EXPECT_EQ(0, corrupt[t]) << "thread " << t;
    ReleaseMuPdfAllocatorCache();
}

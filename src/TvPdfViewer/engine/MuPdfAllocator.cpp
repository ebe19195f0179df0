#include "TvPdfViewer/engine/MuPdfAllocator.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

namespace {

// Every block carries its size in front; 16 bytes keep the payload aligned
// as malloc's own result is.
struct alignas(16) BlockHeader {
    size_t size;
};

SRWLOCK gCacheLock = SRWLOCK_INIT;
// Oldest first.
BlockHeader* gCached[ALLOCATOR_CACHE_BLOCKS] = {};
int gCachedCount = 0;
size_t gCachedBytes = 0;

void* Payload(BlockHeader* block) { return block + 1; }
BlockHeader* HeaderOf(void* p) { return static_cast<BlockHeader*>(p) - 1; }

// Cache lock held.
BlockHeader* TakeCachedAt(int i) {
    BlockHeader* block = gCached[i];
    memmove(&gCached[i], &gCached[i + 1], sizeof(gCached[0]) * static_cast<size_t>(gCachedCount - i - 1));
    gCachedCount--;
    gCachedBytes -= block->size;
    return block;
}

// The smallest cached block that fits `size` with at most half of it to spare.
BlockHeader* TakeCached(size_t size) {
    AcquireSRWLockExclusive(&gCacheLock);
    int best = -1;
    for (int i = 0; i < gCachedCount; i++) {
        size_t have = gCached[i]->size;
        if (have >= size && have - size <= size / 2 && (best < 0 || have < gCached[best]->size))
            best = i;
    }
    BlockHeader* block = best >= 0 ? TakeCachedAt(best) : nullptr;
    ReleaseSRWLockExclusive(&gCacheLock);
    return block;
}

// Keeps the block, dropping the oldest ones to stay within the limits;
// false when it is too large to keep at all.
bool KeepBlock(BlockHeader* block) {
    if (block->size > ALLOCATOR_CACHE_LIMIT)
        return false;
    BlockHeader* dropped[ALLOCATOR_CACHE_BLOCKS];
    int droppedCount = 0;
    AcquireSRWLockExclusive(&gCacheLock);
    while (gCachedCount > 0 &&
           (gCachedCount == ALLOCATOR_CACHE_BLOCKS || gCachedBytes + block->size > ALLOCATOR_CACHE_LIMIT))
        dropped[droppedCount++] = TakeCachedAt(0);
    gCached[gCachedCount++] = block;
    gCachedBytes += block->size;
    ReleaseSRWLockExclusive(&gCacheLock);
    // Freed outside the lock: returning memory to the system takes a while.
    for (int i = 0; i < droppedCount; i++)
        free(dropped[i]);
    return true;
}

void* Allocate(void*, size_t size) {
    if (size >= ALLOCATOR_LARGE_BLOCK) {
        if (BlockHeader* block = TakeCached(size))
            return Payload(block);
    }
    if (size > SIZE_MAX - sizeof(BlockHeader))
        return nullptr;
    auto* block = static_cast<BlockHeader*>(malloc(sizeof(BlockHeader) + size));
    if (!block && MuPdfAllocatorCachedBytes() > 0) {
        // Short of memory: what the cache holds goes first.
        ReleaseMuPdfAllocatorCache();
        block = static_cast<BlockHeader*>(malloc(sizeof(BlockHeader) + size));
    }
    if (!block)
        return nullptr;
    block->size = size;
    return Payload(block);
}

void Free(void*, void* p) {
    if (!p)
        return;
    BlockHeader* block = HeaderOf(p);
    if (block->size >= ALLOCATOR_LARGE_BLOCK && KeepBlock(block))
        return;
    free(block);
}

void* Reallocate(void* user, void* p, size_t size) {
    if (!p)
        return Allocate(user, size);
    BlockHeader* block = HeaderOf(p);
    // A large block shrunk by at most half stays where it is, at its size.
    if (block->size >= ALLOCATOR_LARGE_BLOCK && size <= block->size && size >= block->size / 2)
        return p;
    if (block->size < ALLOCATOR_LARGE_BLOCK && size < ALLOCATOR_LARGE_BLOCK) {
        auto* moved = static_cast<BlockHeader*>(realloc(block, sizeof(BlockHeader) + size));
        if (!moved)
            return nullptr;
        moved->size = size;
        return Payload(moved);
    }
    void* q = Allocate(user, size);
    if (!q)
        return nullptr;
    memcpy(q, p, block->size < size ? block->size : size);
    Free(user, p);
    return q;
}

fz_alloc_context gAllocator = {nullptr, Allocate, Reallocate, Free};

}  // namespace

fz_alloc_context* MuPdfAllocator() { return &gAllocator; }

void ReleaseMuPdfAllocatorCache() {
    for (;;) {
        AcquireSRWLockExclusive(&gCacheLock);
        BlockHeader* block = gCachedCount > 0 ? TakeCachedAt(gCachedCount - 1) : nullptr;
        ReleaseSRWLockExclusive(&gCacheLock);
        if (!block)
            return;
        free(block);
    }
}

size_t MuPdfAllocatorCachedBytes() {
    AcquireSRWLockShared(&gCacheLock);
    size_t bytes = gCachedBytes;
    ReleaseSRWLockShared(&gCacheLock);
    return bytes;
}

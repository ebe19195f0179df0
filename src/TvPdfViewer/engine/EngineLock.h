// Holds a critical section for the lifetime of a scope.
#pragma once
#include <windows.h>

class ScopedLock {
public:
    explicit ScopedLock(CRITICAL_SECTION* cs) : cs(cs) { EnterCriticalSection(cs); }
    ~ScopedLock() { LeaveCriticalSection(cs); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    CRITICAL_SECTION* cs;
};

/*
 * Keeps a table from thread id to message loop behind one critical section, so that code can look
 * up the loop of its own thread or of another one. Adding and removing act on the calling thread's
 * entry. The table holds plain pointers and does not own the loops.
 */
#include "winkit/AppModule.h"

namespace winkit {

namespace {
// Locks the table for one scope.
class TableLock {
public:
    explicit TableLock(CRITICAL_SECTION& cs) : cs_(cs) { EnterCriticalSection(&cs_); }
    ~TableLock() { LeaveCriticalSection(&cs_); }
    TableLock(const TableLock&) = delete;
    TableLock& operator=(const TableLock&) = delete;

private:
    CRITICAL_SECTION& cs_;
};
}  // namespace

AppModule::AppModule() {
    InitializeCriticalSection(&lock_);
    instance_ = GetModuleHandleW(nullptr);
}

AppModule::~AppModule() { DeleteCriticalSection(&lock_); }

void AppModule::Init(HINSTANCE instance) { instance_ = instance; }

void AppModule::Term() {
    TableLock hold(lock_);
    loops_.clear();
}

void AppModule::AddMessageLoop(MessageLoop* loop) {
    TableLock hold(lock_);
    // A loop added later on the same thread replaces the earlier one, and removal does not bring
    // that one back.
    loops_[GetCurrentThreadId()] = loop;
}

void AppModule::RemoveMessageLoop() {
    TableLock hold(lock_);
    loops_.erase(GetCurrentThreadId());
}

MessageLoop* AppModule::GetMessageLoop(DWORD threadId) {
    TableLock hold(lock_);
    auto it = loops_.find(threadId);
    return it == loops_.end() ? nullptr : it->second;
}

AppModule& Module() {
    static AppModule module;
    return module;
}

}  // namespace winkit

// The module object: the instance handle and the table that maps a thread to
// its message loop, so that windows can find the loop of their thread.
#pragma once
#include <windows.h>

#include <map>

namespace winkit {

class MessageLoop;

class AppModule {
public:
    AppModule();
    ~AppModule();
    AppModule(const AppModule&) = delete;
    AppModule& operator=(const AppModule&) = delete;

    void Init(HINSTANCE instance);
    void Term();
    HINSTANCE Instance() const { return instance_; }

    void AddMessageLoop(MessageLoop* loop);
    void RemoveMessageLoop();
    // The loop of the given thread (the calling one by default), or null.
    MessageLoop* GetMessageLoop(DWORD threadId = GetCurrentThreadId());

private:
    HINSTANCE instance_ = nullptr;
    CRITICAL_SECTION lock_;
    std::map<DWORD, MessageLoop*> loops_;
};

// The process's module object.
AppModule& Module();

}  // namespace winkit

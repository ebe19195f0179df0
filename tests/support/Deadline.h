// Calls a function on a thread of its own when a deadline passes before the
// object is destroyed; nothing happens when it goes in time.
#pragma once
#include <windows.h>

#include <functional>
#include <thread>

namespace testsupport {

class Deadline {
public:
    Deadline(DWORD timeoutMs, std::function<void()> onTimeout)
        : done(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
          thread([this, timeoutMs, onTimeout = std::move(onTimeout)] {
              if (WaitForSingleObject(done, timeoutMs) == WAIT_TIMEOUT)
                  onTimeout();
          }) {}
    ~Deadline() {
        SetEvent(done);
        thread.join();
        CloseHandle(done);
    }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

private:
    HANDLE done;
    std::thread thread;
};

}  // namespace testsupport

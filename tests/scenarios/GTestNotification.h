#pragma once

// GoogleTest's one use of std::mutex and std::condition_variable, which the
// mingw-w64 compiler of the Win32 thread model does not have: a flag that
// lets threads GoogleTest starts wait until they may run. GoogleTest takes a
// Notification provided beforehand (GTEST_HAS_NOTIFICATION_); this one
// waits on an atomic flag. The window's tests run on one thread and never
// wait on it.

#include <atomic>

namespace testing::internal {

class Notification {
public:
    Notification() = default;
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;

    void Notify() { notified_.store(true, std::memory_order_release); }
    void WaitForNotification() const {
        while (!notified_.load(std::memory_order_acquire)) {
        }
    }

private:
    std::atomic<bool> notified_{false};
};

} // namespace testing::internal

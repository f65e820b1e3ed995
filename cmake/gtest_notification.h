#pragma once
// GoogleTest's Notification is built on std::mutex, which the win32 thread
// model of the Windows toolchain lacks. GoogleTest uses it only to start the
// threads of its own self-tests; the tests here run on one thread, so a flag
// is enough.

#include <atomic>

namespace testing::internal {

class Notification {
 public:
  Notification() = default;
  Notification(const Notification&) = delete;
  Notification& operator=(const Notification&) = delete;

  void Notify() { notified_.store(true); }
  void WaitForNotification() {
    while (!notified_.load()) {
    }
  }

 private:
  std::atomic<bool> notified_{false};
};

}  // namespace testing::internal

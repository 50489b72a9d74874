// What the reliability tests accept as a failure: a skerrow::Error whose text is one of the
// system's own messages, and a guard that ends the test program should an operation hang.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/error.h"
#include "support/own_error_text.h"

namespace skerrow::testing {

// Runs action: "" when it succeeds, the error text when it raises the system's own error; any
// other exception fails the test.
inline std::string OutcomeOf(const std::function<void()>& action) {
  try {
    action();
    return std::string();
  } catch (const Error& error) {
    EXPECT_TRUE(IsOwnErrorText(error.what())) << error.what();
    return error.what();
  } catch (const std::exception& error) {
    ADD_FAILURE() << "not an error of the system: " << error.what();
    return error.what();
  }
}

// Ends the whole test program when the scope is not left within the given time: a hang fails
// the run instead of stalling it. A watching thread, so it works on every platform.
class HangGuard {
 public:
  explicit HangGuard(unsigned seconds)
      : watch_([this, seconds] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (!left_changed_.wait_for(lock, std::chrono::seconds(seconds),
                                      [this] { return left_; })) {
            std::fprintf(stderr, "HangGuard: still running after %u s\n", seconds);
            std::_Exit(124);
          }
        }) {}
  ~HangGuard() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      left_ = true;
    }
    left_changed_.notify_one();
    watch_.join();
  }
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable left_changed_;
  bool left_ = false;
  std::thread watch_;  // last: it starts once the members it uses are there
};

}  // namespace skerrow::testing

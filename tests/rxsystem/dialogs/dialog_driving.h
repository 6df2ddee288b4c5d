// A library dialog worked from a second thread while the test's thread waits in the export that
// shows it, as a user works it: what the second thread finds wrong is kept and reported on the
// test's thread, since the test's checks are not made from two threads at once.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/gui_driver.h"
#include "tests/support/wait.h"
#include "tests/support/window_lookup.h"

namespace rxsystem_tests {

class Problems {
 public:
  void Check(bool ok, const std::string& what) {
    if (ok) return;
    std::lock_guard<std::mutex> lock(mutex_);
    list_.push_back(what);
  }
  void Check(const ::testing::AssertionResult& waited) { Check(static_cast<bool>(waited), waited.message()); }
  void Report() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const std::string& p : list_) ADD_FAILURE() << p;
    list_.clear();
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> list_;
};

// Runs `call` (the export) on the test's thread while `act` works the dialog captioned
// `caption` from a second thread; a dialog that `act` leaves open is closed, so that the test
// ends. What `act` found wrong fails the test.
template <class Result>
Result DriveDialog(Problems& problems, const std::wstring& caption, const std::function<void(HWND)>& act,
                   const std::function<Result()>& call) {
  testing_support::Driver driver([&] {
    HWND dialog = testing_support::WaitForTopWindow(caption);
    problems.Check(dialog != nullptr, "a dialog with the caption asked for comes");
    if (!dialog) return;
    act(dialog);
    const auto closed = testing_support::WaitUntil([&] { return !IsWindow(dialog); }, "the dialog is closed");
    problems.Check(closed);
    if (!closed) PostMessageW(dialog, WM_CLOSE, 0, 0);
  });
  Result result = call();
  driver.Join();
  problems.Report();
  return result;
}

}  // namespace rxsystem_tests

/*
 * Bounded waits for tests: WaitUntil and PumpUntil share one polling loop that checks a condition
 * every few milliseconds against a deadline, pumping the calling thread's messages first when
 * asked. PumpUntilQuiet pumps until the queue has stayed empty for a while. Each timeout is
 * reported by RanOut, naming what was waited for.
 */
#include "tests/support/wait.h"

#include <string>

#include "forms/application.h"

namespace testing_support {
namespace {

::testing::AssertionResult RanOut(std::string_view what, DWORD timeoutMs) {
  return ::testing::AssertionFailure()
         << "waited " << timeoutMs << " ms, and still not: " << std::string(what);
}

// Polls with short rests, handling this thread's messages first when `pump` is set.
::testing::AssertionResult Poll(const std::function<bool()>& done, std::string_view what, DWORD timeoutMs,
                                bool pump) {
  // Unsigned DWORD subtraction keeps the elapsed time right across GetTickCount's wrap, which
  // comes after about 49.7 days.
  const DWORD start = GetTickCount();
  while (true) {
    if (pump) forms::Application::Get().ProcessMessages();
    // The condition is checked before the deadline, so a timeout of 0 still looks once.
    if (done()) return ::testing::AssertionSuccess();
    if (GetTickCount() - start >= timeoutMs) return RanOut(what, timeoutMs);
    if (pump) {
      // Woken at once by a message, so that a pump answers as fast as the program posts.
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    } else {
      Sleep(5);
    }
  }
}

}  // namespace

::testing::AssertionResult WaitUntil(const std::function<bool()>& done, std::string_view what,
                                     DWORD timeoutMs) {
  return Poll(done, what, timeoutMs, false);
}

::testing::AssertionResult PumpUntil(const std::function<bool()>& done, std::string_view what,
                                     DWORD timeoutMs) {
  return Poll(done, what, timeoutMs, true);
}

::testing::AssertionResult PumpUntilQuiet(DWORD quietMs, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  DWORD quietSince = start;
  while (true) {
    MSG msg;
    const DWORD now = GetTickCount();
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      forms::Application::Get().ProcessMessages();
      // Each batch that is handled restarts the quiet span. With quietMs 50, a queue last busy at
      // tick 100 succeeds at the first empty look from tick 150 on.
      quietSince = GetTickCount();
    } else if (now - quietSince >= quietMs) {
      return ::testing::AssertionSuccess();
    }
    if (GetTickCount() - start >= timeoutMs) {
      return RanOut("this thread's queue stays empty for " + std::to_string(quietMs) + " ms", timeoutMs);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

}  // namespace testing_support

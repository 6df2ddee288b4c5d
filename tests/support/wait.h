// A test waits for what it needs to see, never for a time: every wait has a deadline, and a
// wait that ran out says what did not happen. A check made before the other side can have
// acted proves nothing, and one made after a fixed sleep proves only that the machine was fast
// that day.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

namespace testing_support {

// Long enough for a busy machine (the Windows tests run one per core, beside the fuzzers of
// another run); a wait that succeeds returns as soon as its condition holds.
constexpr DWORD kWaitMs = 10000;

// Polls `done` until it holds. Fails once `timeoutMs` have passed, with a message naming
// `what` was waited for ("the questions form is hidden"): the condition, said as a fact.
::testing::AssertionResult WaitUntil(const std::function<bool()>& done, std::string_view what,
                                     DWORD timeoutMs = kWaitMs);

// The same on the thread that owns the windows: its messages are handled between the polls.
::testing::AssertionResult PumpUntil(const std::function<bool()>& done, std::string_view what,
                                     DWORD timeoutMs = kWaitMs);

// This thread's messages handled until its queue has had nothing for `quietMs` in a row (what
// Wine's own window tests call flushing the events): the moment the program has nothing left
// to do. Fails when the queue did not go quiet within `timeoutMs`.
::testing::AssertionResult PumpUntilQuiet(DWORD quietMs = 50, DWORD timeoutMs = kWaitMs);

}  // namespace testing_support

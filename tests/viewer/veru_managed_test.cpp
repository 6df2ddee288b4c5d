// The viewer on a desktop that a window manager manages, as every user's desktop has one.
// The manager activates each window that appears, a click activates the window clicked, and
// Wine lets the keys follow the activation: the progress window of the histogram count must
// refuse it, or Esc typed during the count goes to a window where it does nothing. The clicks
// and keys go through the X server, as a user's do.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/wait.h"
#include "tests/support/window_lookup.h"
#include "tests/support/x_desktop.h"
#include "tests/viewer/bmp_writer.h"

using namespace testing_support;

namespace {

// A thread of another process stopped where it is, as on a machine too busy to run it, until
// released: what the user does meanwhile waits for it in the queues, in the order it was done.
class HeldThread {
 public:
  explicit HeldThread(DWORD threadId)
      : thread_(OpenThread(THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT, FALSE, threadId)) {
    if (!thread_ || SuspendThread(thread_) == static_cast<DWORD>(-1)) return;
    held_ = true;
    // A suspension takes effect a moment later; the thread's registers are read only from a
    // thread that has stopped.
    CONTEXT context{};
    context.ContextFlags = CONTEXT_CONTROL;
    GetThreadContext(thread_, &context);
  }
  ~HeldThread() {
    Release();
    if (thread_) CloseHandle(thread_);
  }
  HeldThread(const HeldThread&) = delete;
  HeldThread& operator=(const HeldThread&) = delete;

  bool Held() const { return held_; }
  void Release() {
    if (held_) ResumeThread(thread_);
    held_ = false;
  }

 private:
  HANDLE thread_;
  bool held_ = false;
};

class UnderWindowManager : public ::testing::Test {
 protected:
  // The viewer started on a large picture, at 1:1 and the window the manager made active.
  void StartOnALargePicture() {
    const int W = 8000, H = 6000;
    std::vector<std::uint8_t> bytes = Bmp24(W, H, [](int x, int y) {
      return (static_cast<std::uint32_t>(x) * 2654435761u ^ static_cast<std::uint32_t>(y) * 40503u) &
             0xFFFFFFu;
    });
    ASSERT_TRUE(WriteFileBytes(picture, std::string(bytes.begin(), bytes.end())));
    ASSERT_TRUE(program.Start(PathOnDriveZ(VERU_EXE), L"\"" + picture + L"\""));
    viewer = WaitForTopWindow(program.Pid(), picture + L" (8000,6000,24-bit) - [1:1]", 60000);
    ASSERT_NE(viewer, nullptr);
    progress = FindTopWindowShownOrNot(program.Pid(), L"Viewer");
    ASSERT_NE(progress, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return ManagerActiveWindow() == XWindowOf(viewer); },
                          "the window manager made the viewer active"))
        << State();
  }

  // F2 from the keyboard, and the count it starts held still once its progress window shows
  // and the manager has taken that window over (and activated it, if it would): whatever the
  // test does while it holds comes to the count after that, however slow the machine.
  void StartTheCount() {
    XKeys("F2");
    ASSERT_TRUE(
        WaitUntil([&] { return IsWindowVisible(progress) != FALSE; }, "the count's progress window shows"));
    ASSERT_TRUE(ManagerLists(progress));
    count = std::make_unique<HeldThread>(GetWindowThreadProcessId(viewer, nullptr));
    ASSERT_TRUE(count->Held()) << "the viewer's thread cannot be held: " << GetLastError();
    // The count hides its window as it ends: still shown, it is still counting.
    ASSERT_TRUE(IsWindowVisible(progress))
        << "the count ended before it was held: a larger picture is needed";
  }

  // The end of what the user did during the count: the program ended, or the count ran to its
  // end and showed the histograms, which keep it running.
  void WaitForTheEnd(bool& histogramsShown) {
    count->Release();
    histogramsShown = false;
    ASSERT_TRUE(WaitUntil(
        [&] {
          histogramsShown = histogramsShown || FindTopWindow(program.Pid(), L"Histograms") != nullptr;
          return program.Ended(0) || histogramsShown;
        },
        "the program ended or the histograms came", 30000));
  }

  std::string State() {
    return ManagerState({{viewer, "viewer"}, {progress, "progress"}}) + "; the progress window is " +
           XId(XWindowOf(progress));
  }

  ScratchFolder folder{"veru_managed_"};
  std::wstring picture = folder.File(L"large.bmp");
  ChildProcess program;
  HWND viewer = nullptr;
  HWND progress = nullptr;
  std::unique_ptr<HeldThread> count;
};

// Esc from the keyboard during the count, after the manager has had its say on the progress
// window: it ends the program there. A count that went on to its end would show the histograms
// window, which keeps the program running.
TEST_F(UnderWindowManager, EscTypedDuringTheHistogramCountEndsTheProgram) {
  StartOnALargePicture();
  if (HasFatalFailure()) return;
  StartTheCount();
  if (HasFatalFailure()) return;
  XKeys("Escape");
  bool histogramsShown = false;
  WaitForTheEnd(histogramsShown);
  if (HasFatalFailure()) return;
  EXPECT_FALSE(histogramsShown) << "the count ran to its end: Esc did not reach the viewer; " << State();
  ASSERT_TRUE(program.Ended(0)) << "Esc did not end the program";
  EXPECT_EQ(program.ExitCode(), 0u);
}

// A click on the progress window during the count, and then Esc: the click leaves the keys with
// the viewer, and Esc ends the program.
TEST_F(UnderWindowManager, EscAfterAClickOnTheProgressWindowEndsTheProgram) {
  StartOnALargePicture();
  if (HasFatalFailure()) return;
  StartTheCount();
  if (HasFatalFailure()) return;
  const RECT r = WindowRectOf(progress);
  XClickAt({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  XKeys("Escape");
  bool histogramsShown = false;
  WaitForTheEnd(histogramsShown);
  if (HasFatalFailure()) return;
  EXPECT_FALSE(histogramsShown) << "the count ran to its end: the click took the keys from the viewer; "
                                << State();
  ASSERT_TRUE(program.Ended(0)) << "Esc did not end the program";
  EXPECT_EQ(program.ExitCode(), 0u);
}

// The window manager's close of the progress window (its close box) cancels the count: no
// histograms, and the viewer goes on.
TEST_F(UnderWindowManager, ClosingTheProgressWindowCancelsTheCount) {
  StartOnALargePicture();
  if (HasFatalFailure()) return;
  StartTheCount();
  if (HasFatalFailure()) return;
  XClose(progress);
  count->Release();
  bool histogramsShown = false;
  auto histogramsCame = [&] {
    return histogramsShown = histogramsShown || FindTopWindow(program.Pid(), L"Histograms") != nullptr;
  };
  ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(progress); }, "closing the progress window hid it"));
  // The viewer starts a count on F2 only when none runs: a new count shows that the closed one
  // is over, and a count that was not cancelled shows its histograms before it is over. An F2
  // handled along with the close's last messages, still inside the closed count, is passed
  // over like any F2 during a count, so F2 is pressed again until one of the two shows.
  bool over = false;
  for (int press = 0; press < 3 && !over; ++press) {
    XKeys("F2");
    over = static_cast<bool>(WaitUntil([&] { return histogramsCame() || IsWindowVisible(progress); },
                                       "F2 started a new count", 5000));
  }
  EXPECT_FALSE(histogramsCame()) << "closing the progress window did not cancel the count";
  EXPECT_TRUE(over) << "F2 started no new count: the closed one never ended";
  EXPECT_FALSE(program.Ended(0)) << "the viewer ended";
  EXPECT_TRUE(IsWindowVisible(viewer));
}

}  // namespace

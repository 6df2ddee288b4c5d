// Drives real windows from a second thread while the test's thread runs a modal loop or the
// message loop: find a window, read it, click it, type into it.
#pragma once
#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/support/window_lookup.h"

namespace testing_support {

// What the message box of process `pid` captioned `caption` says (its NonButtonTexts, joined),
// once its OK has been pressed and the box has gone; a note naming the caption when no such
// box came. A box that stays after its OK is a failure of the test, which says so.
std::wstring AnswerProcessMessage(DWORD pid, const std::wstring& caption);
// A left click at the centre of a child, as the mouse would give it.
void ClickChild(HWND child);
void PressKey(HWND target, UINT vk);
// The window that has the keyboard focus in `thread`; null when none has.
HWND FocusOf(DWORD thread);
// The focus of `thread` as soon as it has one; null when none came within `timeoutMs`.
HWND WaitForFocus(DWORD thread, DWORD timeoutMs = 1000);
// The focus of `thread` as soon as it is inside the top-level window `root`, which takes it a
// moment after it is shown; once `timeoutMs` passed, the focus as it is then (null when none).
HWND WaitForFocusIn(DWORD thread, HWND root, DWORD timeoutMs = 1000);

// The real mouse, as a hand moves it (SendInput): the pointer goes to (x, y) on the screen,
// pressing or releasing the left button when `flags` holds MOUSEEVENTF_LEFTDOWN or
// MOUSEEVENTF_LEFTUP. The application's messages are handled until the pointer is there and no
// mouse input waits in this thread's queue; a failure saying so when that did not come within
// `timeoutMs`.
::testing::AssertionResult SendMouse(DWORD flags, int x, int y, DWORD timeoutMs = kWaitMs);
// A drag with the left button from `from` (on the screen) by `dx` pixels across, in moves of
// `step` pixels as a hand drags; a failure naming the first of its inputs that was not handled.
::testing::AssertionResult DragMouse(POINT from, int dx, int step = 2);

// A left click of the real mouse at a point of the screen, where another program's window is:
// the pointer goes there first, and again when that program's late word of an earlier pointer
// position (its X events) took it back meanwhile, as a hand puts it back; the press and the
// release carry the point themselves. False when the pointer did not stay there within
// `timeoutMs` or the platform did not take the click.
bool ClickOtherProgramAt(POINT at, DWORD timeoutMs = kWaitMs);

// A left click of the real mouse at a point of the screen, the move, press and release given
// at once: it goes through the platform's input queue, so it activates the window under it as a
// user's click does. False when the platform did not take it.
bool RealClickAt(POINT at);

// The real keyboard, as a hand types (SendInput): the platform hands the keys to the focus of
// the foreground window, whichever program it belongs to. Each character goes as the key that
// types it, with Shift when it needs it (a space is the space bar, which presses a focused
// button); one that no key of the layout types (a Greek letter) goes as that character. False
// when the platform did not take every key.
bool TypeKeys(const std::wstring& text);
// One key pressed and let go, with Shift held around it when `shift` (Shift+Tab).
bool PressRealKey(WORD vk, bool shift = false);

// Runs `body` on a second thread, which drives the windows of the thread that makes the
// Driver (its GUI thread); joins in the destructor.
class Driver {
 public:
  explicit Driver(std::function<void()> body);
  ~Driver() { Join(); }
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;
  // On the GUI thread. When the body gave up, the program's end that this caused is cleared
  // here, once the body is done, so that the test's later steps and the tests after it run.
  void Join();

 private:
  std::shared_ptr<std::atomic<bool>> gaveUp_;
  std::thread thread_;
};

// From a driver's body, when what it waited for did not come: the test fails with `why`, and
// every modal run of the driver's GUI thread (its forms, dialogs and message boxes) ends, as at
// the program's end, so that the test goes on to its checks at once instead of waiting in a run
// that nobody will end.
void GiveUp(const ::testing::AssertionResult& why, std::source_location at = std::source_location::current());
// From a driver: the window of this process captioned `caption`, once it is shown; when none
// came within `timeoutMs`, GiveUp saying so, and null.
HWND WaitForTopWindowOrGiveUp(const std::wstring& caption, DWORD timeoutMs = kWaitMs,
                              std::source_location at = std::source_location::current());
// From a driver, after the step that ends the modal run of `window`: true once the window is
// hidden (or gone); when it is still shown after `timeoutMs`, GiveUp saying `what`, and false.
bool WaitForHiddenOrGiveUp(HWND window, std::string_view what, DWORD timeoutMs = kWaitMs,
                           std::source_location at = std::source_location::current());

}  // namespace testing_support

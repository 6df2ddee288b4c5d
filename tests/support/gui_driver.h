// Drives real windows from a second thread while the test's thread runs a modal loop or the
// message loop: find a window, read it, click it, type into it.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/window_lookup.h"

namespace testing_support {

// What the message box of process `pid` captioned `caption` says (its NonButtonTexts, joined),
// once its OK has been pressed and the box has gone; a note naming the caption when no such
// box came.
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

// The application's messages handled for `ms` milliseconds (at least once), resting
// `stepMs` between rounds.
void PumpFor(DWORD ms, DWORD stepMs = 5);
// The application's messages handled until `done` holds; false when `timeoutMs` passed first.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000, DWORD stepMs = 1);

// The real mouse, as a hand moves it (SendInput): the pointer goes to (x, y) on the screen,
// pressing or releasing the left button when `flags` holds MOUSEEVENTF_LEFTDOWN or
// MOUSEEVENTF_LEFTUP. The application's messages are handled until the pointer is there and no
// mouse input waits in this thread's queue; false when that did not come within `timeoutMs`.
bool SendMouse(DWORD flags, int x, int y, DWORD timeoutMs = 5000);
// A drag with the left button from `from` (on the screen) by `dx` pixels across, in moves of
// `step` pixels as a hand drags; false when any of its inputs was not handled.
bool DragMouse(POINT from, int dx, int step = 2);

// A left click of the real mouse at a point of the screen, where another program's window is:
// the pointer goes there first, and again when that program's late word of an earlier pointer
// position (its X events) took it back meanwhile, as a hand puts it back; the press and the
// release carry the point themselves. False when the pointer did not stay there within
// `timeoutMs` or the platform did not take the click.
bool ClickOtherProgramAt(POINT at, DWORD timeoutMs = kWaitMs);

// The real keyboard, as a hand types (SendInput): the platform hands the keys to the focus of
// the foreground window, whichever program it belongs to. Each character goes as the key that
// types it, with Shift when it needs it (a space is the space bar, which presses a focused
// button); one that no key of the layout types (a Greek letter) goes as that character. False
// when the platform did not take every key.
bool TypeKeys(const std::wstring& text);
// One key pressed and let go, with Shift held around it when `shift` (Shift+Tab).
bool PressRealKey(WORD vk, bool shift = false);

// Runs `body` on a second thread; joins in the destructor.
class Driver {
 public:
  explicit Driver(std::function<void()> body) : thread_(std::move(body)) {}
  ~Driver() {
    if (thread_.joinable()) thread_.join();
  }
  void Join() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
};

}  // namespace testing_support

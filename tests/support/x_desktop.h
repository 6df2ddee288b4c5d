// The X side of a test desktop: programs of the host system run from a Windows test, what the
// window manager says of the windows, and input given through the X server (XTEST), which the
// window manager sees as a user's. Wine's own SendInput reaches the programs but never the
// window manager, which is what a click on a managed desktop first meets.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/wait.h"

namespace testing_support {

// The unix path of the test's own Wine prefix (WINEPREFIX), the place for the files of host
// commands: Windows process ids, which name such files, are unique only among the processes
// of one wineserver, so a folder shared by prefixes (/tmp) would meet another test's.
std::string PrefixFolder();

// Runs `commandLine` with the host's /bin/sh (a unix program, not a Windows one) and waits for
// it; what it printed, output and errors. It must hold no double quote. Throws when the
// command cannot be started or has not ended within `timeoutMs`.
std::string RunHostCommand(const std::string& commandLine, DWORD timeoutMs = kWaitMs);

// The X window that Wine made for a top-level window; 0 when it has none (not shown yet).
unsigned long XWindowOf(HWND hwnd);
// An X window as the X tools print and take it: "0x400001".
std::string XId(unsigned long window);

// The X window that has the X server's keyboard focus, as xdotool reads it; 0 when none is
// named (no focus, or the pointer's).
unsigned long XFocusWindow();

// The windows the window manager manages, from the bottom of its stack to the top
// (_NET_CLIENT_LIST_STACKING); empty without a window manager.
std::vector<unsigned long> ManagedStacking();
// Holds once the window manager lists `w`: it has taken the window over, placed and stacked
// it, and given it the activation or not. A window Win32 shows is not yet one the manager has.
::testing::AssertionResult ManagerLists(HWND w, DWORD timeoutMs = kWaitMs);
// Waits until the window manager lists both windows, then holds when it stacks `upper` above
// `lower`. A failure tells a window the manager never listed from one it stacks below, and
// gives the stacking it read.
::testing::AssertionResult ManagerStacksAbove(HWND upper, HWND lower, DWORD timeoutMs = kWaitMs);
// The window the window manager made active (_NET_ACTIVE_WINDOW); 0 when none.
unsigned long ManagerActiveWindow();
// What the window manager says now, for a failure message: the active window and the stack
// from the bottom, the windows given marked with their names.
std::string ManagerState(const std::vector<std::pair<HWND, std::string>>& named = {});
// The windows of one of the window manager's window properties as xprop prints it
// ("NAME(WINDOW): window id # 0x400001, 0x600003"), for a test's own xprop command.
std::vector<unsigned long> ParseWindowList(const std::string& xpropOutput);

// A left click of the real pointer at a point of the screen.
void XClickAt(POINT screen);
// Keys pressed and let go one after the other, by their X names ("Escape", "Return", "x").
void XKeys(const std::string& keyNames);
// Asks the window manager to activate `w`, as a taskbar does when the user picks it there.
void XActivate(HWND w);
// Asks the window manager to close `w`, as its close box does.
void XClose(HWND w);

// A window of another program on the desktop, the one the user worked in last: a plain
// captioned window at `place` (screen coordinates), served by a thread of its own, so that it
// answers the window manager and the other programs whatever the test's thread is doing.
class OtherProgramWindow {
 public:
  explicit OtherProgramWindow(RECT place);
  ~OtherProgramWindow();
  OtherProgramWindow(const OtherProgramWindow&) = delete;
  OtherProgramWindow& operator=(const OtherProgramWindow&) = delete;

  // Null when it could not be made.
  HWND Handle() const { return window_; }

 private:
  std::thread thread_;
  DWORD threadId_ = 0;
  HWND window_ = nullptr;
};

}  // namespace testing_support

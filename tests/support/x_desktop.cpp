/*
 * Test helpers for the X desktop under Wine. RunHostCommand runs a shell command on the host
 * through /bin/sh, captures its output to a file and learns that it ended from a mark file. The
 * other functions build on it to read the window manager's stacking and active window with xprop,
 * to click, type, activate and close with xdotool and wmctrl, and to map a Wine window to its X
 * window. OtherProgramWindow owns a thread with its own message loop, so that a second window
 * lives apart from the test's GUI thread.
 */
#include "tests/support/x_desktop.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "tests/support/child_process.h"
#include "tests/support/file_bytes.h"

namespace testing_support {

std::string PrefixFolder() {
  const char* prefix = std::getenv("WINEPREFIX");
  // An unset and an empty variable both throw, before any file is named under the prefix.
  if (!prefix || !*prefix) throw std::runtime_error("WINEPREFIX is not set: these tests run under Wine");
  return prefix;
}

std::string RunHostCommand(const std::string& commandLine, DWORD timeoutMs) {
  // The command goes inside the double quotes of sh -c below, so a quote in it would end that
  // argument early.
  if (commandLine.find('"') != std::string::npos)
    throw std::invalid_argument("a double quote in " + commandLine);
  // Wine starts a unix program given by its unix path like a Windows one, but hands back no
  // process to wait for: the shell leaves a mark when the command is done.
  static int count = 0;
  // The pid and a per-process count keep the files of separate commands apart, e.g.
  // kelmora-host-412-3.out for the third call in process 412.
  std::string base = PrefixFolder() + "/kelmora-host-" + std::to_string(GetCurrentProcessId()) + "-" +
                     std::to_string(++count);
  std::string output = base + ".out", mark = base + ".done";
  std::wstring markPath = PathOnDriveZ(mark), outputPath = PathOnDriveZ(output);
  // Process ids come round again: a command of an earlier process of the same id that ran
  // out of time may have left its files behind.
  DeleteFileW(markPath.c_str());
  DeleteFileW(outputPath.c_str());
  // Output and errors both go to the output file. The mark is touched after the command whatever
  // its exit status, since ';' does not depend on it.
  std::string cmd = "/bin/sh -c \"(" + commandLine + ") >" + output + " 2>&1; touch " + mark + "\"";
  STARTUPINFOA si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    throw std::runtime_error("cannot run " + commandLine);
  }
  if (pi.hThread) CloseHandle(pi.hThread);
  // The handles are closed at once, because the end is learned from the mark file, not from the
  // process.
  if (pi.hProcess) CloseHandle(pi.hProcess);
  const auto ended =
      WaitUntil([&] { return GetFileAttributesW(markPath.c_str()) != INVALID_FILE_ATTRIBUTES; },
                "the host command has ended: " + commandLine, timeoutMs);
  // A timeout is thrown, not returned, and carries WaitUntil's message, which names the command.
  if (!ended) throw std::runtime_error(ended.message());
  std::string printed = ReadFileBytes(outputPath);
  DeleteFileW(markPath.c_str());
  DeleteFileW(outputPath.c_str());
  return printed;
}

unsigned long XWindowOf(HWND hwnd) {
  // This is the property Wine's X11 driver sets on a window; a window without it gives 0, which
  // Listed treats as not listed.
  return static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(GetPropW(hwnd, L"__wine_x11_whole_window")));
}

unsigned long XFocusWindow() {
  // A reply that is not a number reads as 0.
  return std::strtoul(RunHostCommand("xdotool getwindowfocus -f").c_str(), nullptr, 10);
}

std::vector<unsigned long> ParseWindowList(const std::string& xpropOutput) {
  std::vector<unsigned long> windows;
  size_t at = xpropOutput.find('#');
  if (at == std::string::npos) return windows;
  const char* p = xpropOutput.c_str() + at + 1;
  while (*p) {
    char* end = nullptr;
    // Base 16 accepts the 0x prefix of xprop's ids: after '#', " 0x1a, 0x2b\n" gives 26, then 43,
    // and stops at the newline.
    unsigned long w = std::strtoul(p, &end, 16);
    // A place where a number should be but holds no digits ends the list; output without a '#'
    // gives an empty list.
    if (end == p) break;
    windows.push_back(w);
    p = end;
    while (*p == ',' || *p == ' ') ++p;
    if (*p == '\n' || *p == '\r') break;
  }
  return windows;
}

std::vector<unsigned long> ManagedStacking() {
  return ParseWindowList(RunHostCommand("xprop -root _NET_CLIENT_LIST_STACKING"));
}

std::string XId(unsigned long window) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%lx", window);
  return text;
}

namespace {

// The stack as read, from the bottom, with the windows a check is about marked.
std::string Described(const std::vector<unsigned long>& stack, unsigned long upper, unsigned long lower) {
  std::string text = "the manager's stack from the bottom: [";
  for (size_t i = 0; i < stack.size(); ++i) {
    if (i) text += ", ";
    text += XId(stack[i]);
    // One window gets both marks when upper and lower map to the same X window.
    if (stack[i] == upper) text += " (the one meant above)";
    if (stack[i] == lower) text += " (the one meant below)";
  }
  return text + "]";
}

bool Listed(const std::vector<unsigned long>& stack, unsigned long w) {
  return w && std::find(stack.begin(), stack.end(), w) != stack.end();
}

}  // namespace

::testing::AssertionResult ManagerLists(HWND w, DWORD timeoutMs) {
  std::vector<unsigned long> stack;
  const auto listed = WaitUntil(
      [&] {
        stack = ManagedStacking();
        return Listed(stack, XWindowOf(w));
      },
      "the window manager lists the window", timeoutMs);
  if (listed) return listed;
  return ::testing::AssertionFailure() << listed.message() << " (its X window " << XId(XWindowOf(w)) << "; "
                                       << Described(stack, 0, 0) << ")";
}

::testing::AssertionResult ManagerStacksAbove(HWND upper, HWND lower, DWORD timeoutMs) {
  std::vector<unsigned long> stack;
  unsigned long up = 0, low = 0;
  const auto listed = WaitUntil(
      [&] {
        // The X ids are read on every poll, not once, so ids that appear during the wait are seen.
        up = XWindowOf(upper);
        low = XWindowOf(lower);
        stack = ManagedStacking();
        return Listed(stack, up) && Listed(stack, low);
      },
      "the window manager lists both windows", timeoutMs);
  if (!listed) {
    std::string missing;
    if (!Listed(stack, up)) missing = "the one meant above (" + XId(up) + ")";
    if (!Listed(stack, low))
      missing += (missing.empty() ? "" : " and ") + ("the one meant below (" + XId(low) + ")");
    return ::testing::AssertionFailure()
           << listed.message() << "; not listed: " << missing << "; " << Described(stack, up, low);
  }
  auto at = [&](unsigned long w) { return std::find(stack.begin(), stack.end(), w) - stack.begin(); };
  // The stack lists from the bottom, so a larger index is higher: up at 3 and low at 1 passes.
  if (at(up) > at(low)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "both listed, and " << XId(up) << " lies below " << XId(low) << "; " << Described(stack, up, low);
}

unsigned long ManagerActiveWindow() {
  auto windows = ParseWindowList(RunHostCommand("xprop -root _NET_ACTIVE_WINDOW"));
  // This falls back to 0 when xprop shows no id after '#'.
  return windows.empty() ? 0 : windows.front();
}

std::string ManagerState(const std::vector<std::pair<HWND, std::string>>& named) {
  auto name = [&](unsigned long w) {
    std::string text = XId(w);
    for (const auto& [hwnd, what] : named) {
      // The w test keeps an active id of 0 from being named after windows that have no X window.
      if (w && XWindowOf(hwnd) == w) text += " (" + what + ")";
    }
    return text;
  };
  std::string text =
      "the manager has " + name(ManagerActiveWindow()) + " active; its stack from the bottom: [";
  const std::vector<unsigned long> stack = ManagedStacking();
  for (size_t i = 0; i < stack.size(); ++i) text += (i ? ", " : "") + name(stack[i]);
  return text + "]";
}

void XClickAt(POINT screen) {
  // No --sync: it waits for a move, and a pointer already there never moves. The server takes
  // the move before the click all the same.
  RunHostCommand("xdotool mousemove " + std::to_string(screen.x) + " " + std::to_string(screen.y) +
                 " click 1");
}

void XKeys(const std::string& keyNames) { RunHostCommand("xdotool key --delay 30 " + keyNames); }

void XActivate(HWND w) { RunHostCommand("xdotool windowactivate " + XId(XWindowOf(w))); }

void XClose(HWND w) { RunHostCommand("wmctrl -i -c " + XId(XWindowOf(w))); }

OtherProgramWindow::OtherProgramWindow(RECT place) {
  HANDLE made = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  thread_ = std::thread([this, place, made] {
    threadId_ = GetCurrentThreadId();
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    wc.lpszClassName = L"KelmoraOtherProgram";
    RegisterClassW(&wc);  // fails harmlessly when an earlier window registered it
    window_ = CreateWindowExW(0, wc.lpszClassName, L"Another program", WS_OVERLAPPEDWINDOW, place.left,
                              place.top, place.right - place.left, place.bottom - place.top, nullptr, nullptr,
                              wc.hInstance, nullptr);
    // SW_SHOWNOACTIVATE shows the window without activating it, leaving activation where it was.
    if (window_) ShowWindow(window_, SW_SHOWNOACTIVATE);
    SetEvent(made);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (window_) DestroyWindow(window_);
  });
  // Waiting on the manual-reset event makes sure window_ and threadId_ are set before the
  // constructor returns, so the destructor's PostThreadMessageW has a thread to reach.
  WaitForSingleObject(made, INFINITE);
  CloseHandle(made);
}

OtherProgramWindow::~OtherProgramWindow() {
  // WM_QUIT makes GetMessageW return 0 and ends the loop; the window is then destroyed on the
  // thread that made it, as Windows requires.
  PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
  thread_.join();
}

}  // namespace testing_support

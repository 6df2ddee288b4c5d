/*
 * Runs a driver's body on a second thread that keeps, in thread-locals, the GUI thread it drives
 * and a flag shared with its Driver. GiveUp fails the test and, on such a thread, sets the flag
 * and posts WM_QUIT to that GUI thread so its modal runs end; Driver::Join then clears the
 * application's terminated state. The wait helpers poll the window lookups and give up on
 * time-out. Input either goes as messages posted straight to a window or goes through SendInput,
 * where SendMouse handles this thread's messages until the pointer has arrived.
 */
#include "tests/support/gui_driver.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "forms/application.h"

namespace testing_support {
namespace {
// In a driver's thread: the GUI thread it drives, and where to note that it gave up.
thread_local DWORD drivenThread = 0;
// Both stay zero and null on any thread that no Driver started, so GiveUp there only records the
// failure.
thread_local std::atomic<bool>* gaveUp = nullptr;
}  // namespace

// The shared_ptr copied into the lambda keeps the flag alive for the thread even if the Driver
// goes first. GetCurrentThreadId runs here on the constructing thread, so that thread becomes the
// one driven.
Driver::Driver(std::function<void()> body)
    : gaveUp_(std::make_shared<std::atomic<bool>>(false)),
      thread_([gui = GetCurrentThreadId(), flag = gaveUp_, body = std::move(body)] {
        drivenThread = gui;
        gaveUp = flag.get();
        body();
      }) {}

void Driver::Join() {
  if (!thread_.joinable()) return;
  thread_.join();
  // The body's WM_QUIT ended the runs as at the program's end, so the terminated state is cleared
  // only in that case.
  if (*gaveUp_) forms::Application::Get().ResetTerminated();
}

void GiveUp(const ::testing::AssertionResult& why, std::source_location at) {
  ADD_FAILURE_AT(at.file_name(), static_cast<int>(at.line())) << why.message();
  // Without a driven thread there is no GUI thread to quit.
  if (!drivenThread) return;
  *gaveUp = true;
  // A quit ends every modal loop it passes through, the system's dialogs included.
  PostThreadMessageW(drivenThread, WM_QUIT, 0, 0);
}

HWND WaitForTopWindowOrGiveUp(const std::wstring& caption, DWORD timeoutMs, std::source_location at) {
  HWND found = WaitForTopWindow(caption, timeoutMs);
  if (!found) {
    GiveUp(::testing::AssertionFailure()
               << "waited " << timeoutMs
               << " ms, and still not: a window of this process is shown captioned \"" << caption << "\"",
           at);
  }
  return found;
}

bool WaitForHiddenOrGiveUp(HWND window, std::string_view what, DWORD timeoutMs, std::source_location at) {
  // A destroyed window counts as hidden too.
  const auto hidden =
      WaitUntil([&] { return !IsWindow(window) || !IsWindowVisible(window); }, what, timeoutMs);
  if (!hidden) GiveUp(hidden, at);
  return static_cast<bool>(hidden);
}

std::wstring AnswerProcessMessage(DWORD pid, const std::wstring& caption) {
  HWND box = WaitForTopWindow(pid, caption);
  if (!box) return L"(no \"" + caption + L"\" message)";
  std::wstring text;
  // Every non-button text is joined with nothing between.
  for (const std::wstring& t : NonButtonTexts(box)) text += t;
  ClickChild(ChildWithText(box, L"OK"));
  EXPECT_TRUE(
      WaitUntil([&] { return !IsWindowVisible(box); }, "the message box has gone after its OK was pressed"))
      << "the box captioned \"" << caption << "\"";
  return text;
}

void ClickChild(HWND child) {
  RECT r;
  GetClientRect(child, &r);
  // The client rectangle's centre: a 75 by 23 button is clicked at (37, 11).
  LPARAM at = MAKELPARAM(r.right / 2, r.bottom / 2);
  PostMessageW(child, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(child, WM_LBUTTONUP, 0, at);
}

void PressKey(HWND target, UINT vk) {
  PostMessageW(target, WM_KEYDOWN, vk, 1);
  // lParam 1 is a repeat count of 1; 0xC0000001 adds the previous-state and transition bits of a
  // release.
  PostMessageW(target, WM_KEYUP, vk, 0xC0000001);
}

HWND FocusOf(DWORD thread) {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  GetGUIThreadInfo(thread, &info);
  return info.hwndFocus;
}

HWND WaitForFocus(DWORD thread, DWORD timeoutMs) {
  HWND focus = nullptr;
  // A caller that needs the focus says so at the null it gets.
  (void)WaitUntil([&] { return (focus = FocusOf(thread)) != nullptr; }, "the thread has a focus", timeoutMs);
  return focus;
}

HWND WaitForFocusIn(DWORD thread, HWND root, DWORD timeoutMs) {
  HWND focus = nullptr;
  (void)WaitUntil(
      [&] {
        focus = FocusOf(thread);
        return focus && GetAncestor(focus, GA_ROOT) == root;
      },
      "the thread's focus is inside the window", timeoutMs);
  return focus;
}

namespace {

// The pointer to (x, y) on the screen, with the button changes `flags` names.
INPUT MouseInput(int x, int y, DWORD flags) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  // Absolute coordinates run from 0 to 65535, and dividing by width minus one puts the last pixel
  // at 65535: on a 1024-pixel screen x 1023 gives 65535 and x 511 gives 32735.
  in.mi.dx = x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
  in.mi.dy = y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
  // MOVE is always added, so a press or release also puts the pointer at the point.
  in.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
  return in;
}

}  // namespace

::testing::AssertionResult SendMouse(DWORD flags, int x, int y, DWORD timeoutMs) {
  INPUT in = MouseInput(x, y, flags);
  const std::string where = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
  if (SendInput(1, &in, sizeof(in)) != 1) {
    return ::testing::AssertionFailure() << "the system took no mouse input for " << where;
  }
  return PumpUntil(
      [&] {
        POINT at{};
        GetCursorPos(&at);
        // The pointer must be at the point and the high word of GetQueueStatus must show no mouse
        // input left in this thread's queue.
        return at.x == x && at.y == y && HIWORD(GetQueueStatus(QS_MOUSE)) == 0;
      },
      "the pointer is at " + where + " and its mouse input has been handled", timeoutMs);
}

::testing::AssertionResult DragMouse(POINT from, int dx, int step) {
  ::testing::AssertionResult handled = SendMouse(0, from.x, from.y);
  if (handled) handled = SendMouse(MOUSEEVENTF_LEFTDOWN, from.x, from.y);
  const int sign = dx < 0 ? -1 : 1;
  for (int moved = 0; handled && moved != dx;) {
    // Each move is at most `step`, and the last one is shorter: dx -5 with step 2 moves to -2, -4,
    // then -5.
    moved += sign * std::min(step, std::abs(dx - moved));
    handled = SendMouse(0, from.x + moved, from.y);
  }
  // The button goes up whatever happened before, so that no drag is left held.
  ::testing::AssertionResult released = SendMouse(MOUSEEVENTF_LEFTUP, from.x + dx, from.y);
  // The first failure wins over the release's result.
  return handled ? released : handled;
}

namespace {

INPUT KeyInput(WORD vk, bool up) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  // The scan code comes from the current keyboard layout.
  in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
  in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return in;
}

bool Send(std::vector<INPUT> inputs) {
  // SendInput answers how many inputs it inserted; anything less than all of them is false.
  return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size();
}

}  // namespace

bool ClickOtherProgramAt(POINT at, DWORD timeoutMs) {
  // Each try gives SendMouse 200 ms, and tries repeat until the pointer stays at the point.
  if (!WaitUntil([&] { return SendMouse(0, at.x, at.y, 200); }, "the pointer is at the point", timeoutMs)) {
    return false;
  }
  return Send({MouseInput(at.x, at.y, MOUSEEVENTF_LEFTDOWN), MouseInput(at.x, at.y, MOUSEEVENTF_LEFTUP)});
}

bool RealClickAt(POINT at) {
  return Send({MouseInput(at.x, at.y, 0), MouseInput(at.x, at.y, MOUSEEVENTF_LEFTDOWN),
               MouseInput(at.x, at.y, MOUSEEVENTF_LEFTUP)});
}

bool PressRealKey(WORD vk, bool shift) {
  std::vector<INPUT> keys;
  if (shift) keys.push_back(KeyInput(VK_SHIFT, false));
  keys.push_back(KeyInput(vk, false));
  keys.push_back(KeyInput(vk, true));
  if (shift) keys.push_back(KeyInput(VK_SHIFT, true));
  return Send(keys);
}

bool TypeKeys(const std::wstring& text) {
  for (wchar_t c : text) {
    const SHORT key = VkKeyScanW(c);
    // VkKeyScanW puts the key in the low byte and the shift state in the high byte, with bit 0 for
    // Shift; -1 or any other modifier bit sends the character as Unicode instead.
    const bool onKeyboard = key != -1 && (HIBYTE(key) & ~1) == 0;
    if (onKeyboard) {
      if (!PressRealKey(LOBYTE(key), HIBYTE(key) & 1)) return false;
      continue;
    }
    INPUT in[2] = {};
    for (INPUT& i : in) {
      i.type = INPUT_KEYBOARD;
      // With KEYEVENTF_UNICODE, wScan carries the UTF-16 unit itself and wVk stays 0.
      i.ki.wScan = c;
      i.ki.dwFlags = KEYEVENTF_UNICODE;
    }
    in[1].ki.dwFlags |= KEYEVENTF_KEYUP;
    if (!Send({in[0], in[1]})) return false;
  }
  return true;
}

}  // namespace testing_support

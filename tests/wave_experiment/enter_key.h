// Enter pressed in a value edit of the main window as the keyboard gives it, with the
// "Λάθος τιμή" message that a bad value brings closed by Enter too: the key goes down in the
// window that has the focus and comes up in the window that has it then.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <string_view>

#include "forms/edit.h"
#include "tests/support/gui_driver.h"
#include "tests/support/wait.h"

namespace kelmora_test {

// From a driver, once the step that puts `box` away is done: the window of the GUI thread
// `gui` that has the focus when it is back in `main`; null, having given up, when the box
// stayed (`gone` says what was waited for) or the focus did not come back.
inline HWND FocusBackAfter(HWND box, std::string_view gone, DWORD gui, HWND main) {
  using namespace testing_support;
  if (auto hidden = WaitUntil([&] { return !IsWindowVisible(box); }, gone); !hidden) {
    GiveUp(hidden);
    return nullptr;
  }
  HWND back = nullptr;
  if (auto returned = WaitUntil(
          [&] {
            back = FocusOf(gui);
            return back && GetAncestor(back, GA_ROOT) == main;
          },
          "the focus is back in the main window after the box");
      !returned) {
    GiveUp(returned);
    return nullptr;
  }
  return back;
}

// Types `text` into `edit` and presses Enter on this (the window's) thread; every message
// that comes is closed by Enter. Returns the number of messages shown.
inline int TypeAndPressEnter(forms::Edit& edit, const std::string& text) {
  using namespace testing_support;
  edit.SetFocus();
  edit.SetText(text);
  const DWORD gui = GetCurrentThreadId();
  const HWND main = GetAncestor(edit.Handle(), GA_ROOT);
  std::atomic<int> keyUps{0}, boxes{0};
  std::atomic<bool> done{false}, finished{false};
  auto inner = edit.onKeyUp;
  edit.onKeyUp = [&](unsigned& key, unsigned shift) {
    ++keyUps;
    if (inner) inner(key, shift);
  };
  Driver d([&] {
    // Boxes are looked for until this thread has handled its keys: one may come at any of them.
    while (!done) {
      HWND box = WaitForTopWindow(L"Λάθος τιμή", 20);
      if (!box) continue;
      ++boxes;
      PostMessageW(FocusOf(gui), WM_KEYDOWN, VK_RETURN, 1);
      HWND back = FocusBackAfter(box, "the wrong-value box has gone at the Enter", gui, main);
      if (!back) break;
      PostMessageW(back, WM_KEYUP, VK_RETURN, 0xC0000001);
    }
    finished = true;
  });
  PostMessageW(edit.Handle(), WM_KEYDOWN, VK_RETURN, 1);
  PostMessageW(edit.Handle(), WM_KEYUP, VK_RETURN, 0xC0000001);
  // Every key-up handled: the one typed, and one for each message closed.
  EXPECT_TRUE(
      PumpUntil([&] { return keyUps >= 1 + boxes; }, "every Enter that went down has come up in the edit"));
  done = true;
  // The driver reads window texts, which this thread answers.
  EXPECT_TRUE(PumpUntil([&] { return finished.load(); }, "the driver has stopped looking for boxes"));
  d.Join();
  edit.onKeyUp = inner;
  return boxes;
}

// How the student puts the "Λάθος τιμή" message away.
enum class MessageAway { Enter, OkButton, CloseBox };

// Puts `text` into `edit` and presses `leave` (VK_RETURN or VK_TAB) in it on this (the
// window's) thread; every message that comes is put away by `away`. Returns the number of
// messages shown.
inline int LeaveWithABadValue(forms::Edit& edit, const std::string& text, UINT leave, MessageAway away) {
  using namespace testing_support;
  edit.SetFocus();
  edit.SetText(text);
  const DWORD gui = GetCurrentThreadId();
  const HWND main = GetAncestor(edit.Handle(), GA_ROOT);
  std::atomic<int> boxes{0};
  std::atomic<bool> settled{false}, done{false}, finished{false};
  Driver d([&] {
    while (!done) {
      HWND box = WaitForTopWindow(L"Λάθος τιμή", 20);
      if (!box) continue;
      ++boxes;
      switch (away) {
        case MessageAway::Enter: {
          const HWND focus = WaitForFocusIn(gui, box, 3000);
          PostMessageW(focus ? focus : box, WM_KEYDOWN, VK_RETURN, 1);
          break;
        }
        case MessageAway::OkButton:
          ClickChild(ChildWithText(box, L"OK"));
          break;
        case MessageAway::CloseBox:
          PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0);
          break;
      }
      HWND back = FocusBackAfter(box, "the wrong-value box has been put away", gui, main);
      if (!back) break;
      // The Enter comes up in the window that has the focus once the message is gone.
      if (away == MessageAway::Enter) PostMessageW(back, WM_KEYUP, VK_RETURN, 0xC0000001);
      settled = true;
    }
    finished = true;
  });
  PressKey(edit.Handle(), leave);
  EXPECT_TRUE(PumpUntil([&] { return settled.load(); }, "a wrong-value box came and was put away"));
  // What the driver posted last, the key coming up, handled too.
  EXPECT_TRUE(PumpUntilQuiet());
  done = true;
  // The driver reads window texts, which this thread answers.
  EXPECT_TRUE(PumpUntil([&] { return finished.load(); }, "the driver has stopped looking for boxes"));
  d.Join();
  return boxes;
}

}  // namespace kelmora_test

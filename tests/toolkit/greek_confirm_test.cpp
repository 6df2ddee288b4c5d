/*
 * Drives the modal VeruGreekConfirm dialog from a second thread. Each test calls the dialog on its
 * own thread, which blocks in the modal loop. Meanwhile a Driver finds the window by its caption,
 * reads its layout, clicks a button, presses a key or closes it, and then waits until it is
 * hidden, so the call returns and Join can follow. kLayouts and kResults hold the expected form
 * and label widths, button positions and return codes for layout kinds 0 to 3. KeyMark tells a key
 * that did nothing from one that ended the dialog. The last test shows that with a MessageRecorder
 * present the call is answered from the recorder.
 */
#include "toolkit/GreekConfirm.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>

#include "tests/support/gui_driver.h"
#include "tests/support/message_recorder.h"
#include "tests/support/wait.h"

using namespace testing_support;

namespace {

// The caption as the driver looks for it among the top windows.
const wchar_t kCaption[] = L"Μήνυμα προς τον μαθητή";
// The same caption as narrow text, as VeruGreekConfirm takes it.
const char kCaptionCp[] = "Μήνυμα προς τον μαθητή";

// Filled by the driver thread from the shown dialog and read by the test only after Join.
struct Seen {
  int formWidth = 0;
  int formLeft = 0, formTop = 0, formHeight = 0;
  int labelWidth = 0;
  std::map<std::wstring, int> buttonLefts;  // visible buttons by caption
  std::wstring labelText;
};

// A window of the dialog's thread that answers a posted mark: a thread's posted messages are
// handled in the order they came, so when the mark posted after a key is handled, so is the
// key; the mark goes round the queue a few times, to come after what the key's handling
// posted in turn (its character, a click). Whether the dialog was still up then tells what
// the key did.
class KeyMark {
 public:
  // The window is made on the constructing thread. That is the test's thread, which also runs the
  // dialog's modal loop, so the marks pass through that loop's queue.
  KeyMark() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KeyMarkWindow";
    RegisterClassW(&wc);
    window_ = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance,
                              nullptr);
    // Lets the static Proc reach this object from the window.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~KeyMark() { DestroyWindow(window_); }
  // Posted after the key to `dialog`; `round` tells this mark from one of an earlier round
  // that is handled late, after its dialog had ended.
  void Post(HWND dialog, int round) {
    dialog_ = dialog;
    // wParam carries the round and lParam the passes still to go.
    PostMessageW(window_, WM_APP, static_cast<WPARAM>(round), kTurns);
  }
  int Seen() const { return seen_; }
  bool DialogWasUp() const { return dialogWasUp_; }

 private:
  // Proc posts the mark again while lParam is above 1. Starting at 4, it is read on its fourth
  // arrival, after three re-posts.
  static constexpr LPARAM kTurns = 4;
  static LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_APP) {
      if (lp > 1) {
        PostMessageW(w, WM_APP, wp, lp - 1);
        return 0;
      }
      auto* self = reinterpret_cast<KeyMark*>(GetWindowLongPtrW(w, GWLP_USERDATA));
      HWND dialog = self->dialog_;
      // A destroyed dialog and a hidden one both count as ended.
      self->dialogWasUp_ = IsWindow(dialog) && IsWindowVisible(dialog);
      self->seen_ = static_cast<int>(wp);
      return 0;
    }
    return DefWindowProcW(w, m, wp, lp);
  }
  HWND window_ = nullptr;
  // These are written on the dialog's thread by Proc (dialog_ by the driver in Post) and read on
  // the other thread, so they are atomic.
  std::atomic<HWND> dialog_{nullptr};
  std::atomic<int> seen_{0};
  std::atomic<bool> dialogWasUp_{false};
};

// A visible child of class Button is recorded by its caption. Any other child is taken as the
// label, and if there are several, the last one enumerated wins.
Seen Inspect(HWND form) {
  Seen s;
  RECT r = WindowRectOf(form);
  s.formLeft = r.left;
  s.formTop = r.top;
  s.formWidth = r.right - r.left;
  s.formHeight = r.bottom - r.top;
  EnumChildWindows(
      form, [](HWND w, LPARAM lp) __attribute__((stdcall))->BOOL {
        auto* s = reinterpret_cast<Seen*>(lp);
        RECT b = ChildBounds(w);
        if (ClassName(w) == L"Button") {
          if (IsWindowVisible(w)) s->buttonLefts[WindowText(w)] = b.left;
        } else {
          s->labelWidth = b.right - b.left;
          s->labelText = WindowText(w);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&s));
  return s;
}

struct Layout {
  int kind;
  int formWidth;
  int labelWidth;
  std::map<std::wstring, int> lefts;
};

// Each extra button widens the form by 80, and the label stays 25 narrower than the form. Two
// buttons sit 144 apart and three sit 120 apart.
const Layout kLayouts[] = {
    {0, 218, 193, {{L"OK", 56}}},
    {1, 298, 273, {{L"OK", 24}, {L"&Ακύρωση", 168}}},
    {2, 298, 273, {{L"&Ναι", 24}, {L"&Οχι", 168}}},
    {3, 378, 353, {{L"&Ναι", 16}, {L"&Οχι", 136}, {L"&Ακύρωση", 256}}},
};

// These are the Win32 dialog codes: IDOK 1, IDCANCEL 2, IDYES 6 and IDNO 7.
const std::map<std::wstring, int> kResults = {{L"OK", 1}, {L"&Ακύρωση", 2}, {L"&Ναι", 6}, {L"&Οχι", 7}};

class GreekConfirmWindow : public ::testing::Test {
 protected:
  void SetUp() override { forms::Application::Get().Initialize(); }
  // The thread that runs the dialog, for WaitForFocus to find its focused control.
  DWORD thread_ = GetCurrentThreadId();
};

TEST_F(GreekConfirmWindow, LayoutsShowTheirButtonsCentredOnScreen) {
  for (const Layout& layout : kLayouts) {
    SCOPED_TRACE("layout " + std::to_string(layout.kind));
    Seen seen;
    Driver d([&] {
      HWND w = WaitForTopWindowOrGiveUp(kCaption);
      if (!w) return;
      seen = Inspect(w);
      PostMessageW(w, WM_SYSCOMMAND, SC_CLOSE, 0);
      WaitForHiddenOrGiveUp(w, "the dialog has closed at its close box");
    });
    int result = GreekConfirm::VeruGreekConfirm(kCaptionCp, "Το κείμενο του μηνύματος",
                                                static_cast<std::uint8_t>(layout.kind));
    d.Join();
    // Every layout returns Cancel at the close box, even kind 0, which has no Cancel button.
    EXPECT_EQ(result, 2) << "the close box gives Cancel";
    EXPECT_EQ(seen.formWidth, layout.formWidth);
    EXPECT_EQ(seen.labelWidth, layout.labelWidth);
    EXPECT_EQ(seen.buttonLefts, layout.lefts);
    EXPECT_EQ(seen.labelText, L"Το κείμενο του μηνύματος");
    // The dialog is centred on the screen; for example, on a 1024-pixel-wide screen, layout 0 sits
    // at (1024 - 218) / 2 = 403.
    EXPECT_EQ(seen.formLeft, (GetSystemMetrics(SM_CXSCREEN) - seen.formWidth) / 2);
    EXPECT_EQ(seen.formTop, (GetSystemMetrics(SM_CYSCREEN) - seen.formHeight) / 2);
  }
}

TEST_F(GreekConfirmWindow, EachButtonGivesItsResult) {
  for (const Layout& layout : kLayouts) {
    for (const auto& [caption, left] : layout.lefts) {
      SCOPED_TRACE("layout " + std::to_string(layout.kind));
      // The init-capture copies the structured binding into the lambda.
      Driver d([&, caption = caption] {
        HWND w = WaitForTopWindowOrGiveUp(kCaption);
        if (!w) return;
        ClickChild(ChildWithText(w, caption));
        // A click that went nowhere fails the case instead of hanging the modal loop.
        WaitForHiddenOrGiveUp(w, "the dialog has closed at the click on its button");
      });
      int result =
          GreekConfirm::VeruGreekConfirm(kCaptionCp, "κείμενο", static_cast<std::uint8_t>(layout.kind));
      d.Join();
      EXPECT_EQ(result, kResults.at(caption));
    }
  }
}

TEST_F(GreekConfirmWindow, EnterAndEscape) {
  struct Case {
    int kind;
    UINT key;
    // In cases that leave defaultResult at mrNone, Enter gives No (7) on the Yes/No layouts; with
    // mrYes it gives Yes (6), and Esc still gives 2 either way.
    int expected;  // 0: the key does nothing, the close box ends the dialog instead
    int defaultResult = forms::mrNone;
  };
  // Esc on the Yes/No layout is neither answer, whichever button Enter presses.
  const Case cases[] = {
      {0, VK_RETURN, 1},
      {0, VK_ESCAPE, 0},
      {1, VK_RETURN, 1},
      {1, VK_ESCAPE, 2},
      {2, VK_RETURN, 7},
      {2, VK_ESCAPE, 2},
      {3, VK_RETURN, 7},
      {3, VK_ESCAPE, 2},
      {2, VK_RETURN, 6, forms::mrYes},
      {2, VK_ESCAPE, 2, forms::mrYes},
      {3, VK_RETURN, 6, forms::mrYes},
      {3, VK_ESCAPE, 2, forms::mrYes},
  };
  // One mark serves every case, and the rising round keeps a late mark from an earlier dialog from
  // counting for the current one.
  KeyMark mark;
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("layout " + std::to_string(c.kind) + (c.key == VK_RETURN ? " Enter" : " Esc") +
                 ", default " + std::to_string(c.defaultResult));
    std::atomic<bool> stillOpen{false};
    ++round;
    Driver d([&] {
      HWND w = WaitForTopWindowOrGiveUp(kCaption);
      if (!w) return;
      HWND focus = WaitForFocus(thread_);
      // The key goes to the focused control when there is one, otherwise to the dialog itself.
      PressKey(focus ? focus : w, c.key);
      mark.Post(w, round);
      // Either the key ended the dialog, or the mark after it came while the dialog was up.
      EXPECT_TRUE(
          WaitUntil([&] { return !IsWindowVisible(w) || (mark.Seen() == round && mark.DialogWasUp()); },
                    "the key has ended the dialog, or what was posted after it came while it was up"));
      // Still up after the mark came, so the key did nothing; the close box ends the modal call so
      // the test can go on.
      if (IsWindowVisible(w)) {
        stillOpen = true;
        PostMessageW(w, WM_SYSCOMMAND, SC_CLOSE, 0);
        WaitForHiddenOrGiveUp(w, "the dialog has closed at its close box");
      }
    });
    int result = GreekConfirm::VeruGreekConfirm(kCaptionCp, "κείμενο", static_cast<std::uint8_t>(c.kind),
                                                c.defaultResult);
    d.Join();
    // A key that does nothing must leave the dialog open and then give the close box's Cancel.
    if (c.expected == 0) {
      EXPECT_TRUE(stillOpen);
      EXPECT_EQ(result, 2);
    } else {
      EXPECT_FALSE(stillOpen);
      EXPECT_EQ(result, c.expected);
    }
  }
}

TEST_F(GreekConfirmWindow, LongTextWrapsInsideTheLabel) {
  Seen seen;
  int lineHeight = 0;
  Driver d([&] {
    HWND w = WaitForTopWindowOrGiveUp(kCaption);
    if (!w) return;
    seen = Inspect(w);
    HWND label = nullptr;
    EnumChildWindows(
        w, [](HWND c, LPARAM lp) __attribute__((stdcall))->BOOL {
          if (ClassName(c) != L"Button") *reinterpret_cast<HWND*>(lp) = c;
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&label));
    HDC dc = GetDC(label);
    // The label's own font gives the height of one wrapped line.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
    TEXTMETRICW tm;
    GetTextMetricsW(dc, &tm);
    lineHeight = tm.tmHeight;
    SelectObject(dc, old);
    ReleaseDC(label, dc);
    PostMessageW(w, WM_SYSCOMMAND, SC_CLOSE, 0);
    WaitForHiddenOrGiveUp(w, "the dialog has closed at its close box");
  });
  forms::FontSpec f;
  std::string longText;
  for (int i = 0; i < 12; ++i) longText += "Η ταχύτητα διάδοσης του κύματος ";
  GreekConfirm::VeruGreekConfirm(kCaptionCp, longText, 0);
  d.Join();
  // Twelve repetitions of the sentence leave the label at layout 0's width, so the text wraps
  // instead of widening the dialog.
  EXPECT_EQ(seen.labelWidth, 193);
  EXPECT_GT(lineHeight, 0);
}

TEST_F(GreekConfirmWindow, HundredCallsLeaveNoWindowBehind) {
  int before = CountTopWindows(false);
  std::atomic<bool> stop{false};
  Driver d([&] {
    for (int i = 0; i < 100; ++i) {
      HWND w = WaitForTopWindowOrGiveUp(kCaption);
      if (!w) return;
      PostMessageW(w, WM_SYSCOMMAND, SC_CLOSE, 0);
      // The driver stops at the first dialog that does not hide, so Join is not left waiting on a
      // lost window.
      if (!WaitForHiddenOrGiveUp(w, "the dialog has closed at its close box")) return;
    }
  });
  for (int i = 0; i < 100; ++i)
    GreekConfirm::VeruGreekConfirm(kCaptionCp, "κείμενο", static_cast<std::uint8_t>(i % 4));
  d.Join();
  EXPECT_EQ(CountTopWindows(false), before);
  // After the hundred calls of all four kinds, no top window is left and the global form pointer
  // is back to null.
  EXPECT_EQ(GreekConfirm::GreekConfirmForm, nullptr);
}

TEST(GreekConfirmRecorded, RecorderSeesCaptionTextAndLayout) {
  testing_support::MessageRecorder rec;
  // No driver thread runs here, so the call returns with this queued answer, 6, and no shown
  // dialog; buttons records the layout kind.
  rec.answers.push_back(6);
  EXPECT_EQ(GreekConfirm::VeruGreekConfirm("Λάθος", "Μη έγκυρη τιμή", 2), 6);
  ASSERT_EQ(rec.Count(), 1u);
  EXPECT_EQ(rec.messages[0].kind, forms::MessageKind::GreekConfirm);
  EXPECT_EQ(rec.messages[0].caption, "Λάθος");
  EXPECT_EQ(rec.messages[0].text, "Μη έγκυρη τιμή");
  EXPECT_EQ(rec.messages[0].buttons, 2u);
}

}  // namespace

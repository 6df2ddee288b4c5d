// Kelmora2.exe's two wave kinds on the keyboard, as the student starts the program and types:
// the two radio buttons are one Tab stop, the chosen kind, and the arrow keys move between them
// and choose, with what choosing a kind does to the window (the waveform check box and the
// captions of the first two quantities).
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

#include "forms/core/text.h"
#include "tests/support/child_process.h"
#include "tests/support/file_bytes.h"
#include "tests/support/gui_driver.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/wait.h"
#include "tests/support/window_lookup.h"
#include "tests/support/x_desktop.h"

using namespace testing_support;

namespace {

const wchar_t kMainCaption[] = L"Ταχύτητα Διάδοσης Κυμάτων";

// The window as the steps read it.
struct Seen {
  std::string focus;
  bool transverse = false;    // the transverse kind is checked
  bool longitudinal = false;  // the longitudinal kind is checked
  bool waveform = false;      // the waveform check box is enabled
  std::wstring forceCaption, densityCaption;

  bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << "focus on " << s.focus << ", transverse " << s.transverse << ", longitudinal "
            << s.longitudinal << ", waveform box enabled " << s.waveform << ", captions \""
            << forms::ToUtf8(forms::Narrow(s.forceCaption)) << "\" and \""
            << forms::ToUtf8(forms::Narrow(s.densityCaption)) << "\"";
}

class WaveKindKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(WriteFileBytes(data, ReadFileBytes(std::string(KELMORA2_SAMPLE))));
    ASSERT_TRUE(program.Start(PathOnDriveZ(KELMORA2_EXE), L"\"" + data + L"\""));
    main = WaitForTopWindow(program.Pid(), kMainCaption);
    ASSERT_NE(main, nullptr) << "the main window did not come";
    thread = GetWindowThreadProcessId(main, nullptr);
    ASSERT_TRUE(WaitUntil(
        [&] {
          auto bars = ChildrenOfClass(main, TRACKBAR_CLASSW);
          return !bars.empty() && SendMessageW(bars[0], TBM_GETPOS, 0, 0) == 350;
        },
        "the set-up at the first activation has run"));
    transverse = ChildWithText(main, L"Εγκάρσια κύματα");
    longitudinal = ChildWithText(main, L"Διαμήκη κύματα");
    waveform = ChildWithText(main, L"&Κυματομορφή");
    forceCaption = ChildWithText(main, L"Δύναμη (F)");
    densityCaption = ChildWithText(main, L"Γραμμική πυκνότητα (μ)");
    peirama = ChildWithText(main, L"&2° Πείραμα");
    work = ChildWithText(main, L"Έ&ναρξη");
    ASSERT_TRUE(transverse && longitudinal && waveform && forceCaption && densityCaption && peirama && work);

    // The questions form, opened and closed: the experiment's controls are enabled after it and
    // the start button has the focus.
    PostMessageW(peirama, BM_CLICK, 0, 0);
    HWND questions = WaitForTopWindow(program.Pid(), L"Πείραμα 2");
    ASSERT_NE(questions, nullptr);
    PostMessageW(questions, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitUntil(
        [&] {
          return !IsWindowVisible(questions) && FocusOf(thread) == work && GetForegroundWindow() == main;
        },
        "the questions form closed and the start button has the focus in the foreground window"));
    // The X server has taken its keyboard focus off the hidden form, so the program has its
    // word of that, and of the main window's focus, before the keys come: read later, that word
    // would put the keyboard's state as the X server has it (no Shift) between a Shift and its
    // Tab.
    const unsigned long x = XWindowOf(questions);
    ASSERT_TRUE(
        WaitUntil([&] { return XFocusWindow() != x; }, "the X focus has left the hidden form's window"));
  }

  std::string NameOf(HWND w) const {
    if (w == transverse) return "the transverse kind";
    if (w == longitudinal) return "the longitudinal kind";
    if (w == waveform) return "the waveform check box";
    if (w == peirama) return "the questions button";
    if (w == work) return "the start button";
    return w ? forms::Narrow(ClassName(w)) + " \"" + forms::ToUtf8(forms::Narrow(WindowText(w))) + "\""
             : "nothing";
  }

  Seen Now() const {
    return {NameOf(FocusOf(thread)),
            SendMessageW(transverse, BM_GETCHECK, 0, 0) == BST_CHECKED,
            SendMessageW(longitudinal, BM_GETCHECK, 0, 0) == BST_CHECKED,
            IsWindowEnabled(waveform) != FALSE,
            WindowText(forceCaption),
            WindowText(densityCaption)};
  }

  ScratchFolder folder{"kelmora-wave-kind-"};
  std::wstring data = folder.File(L"data.txt");
  ChildProcess program;
  HWND main = nullptr, transverse = nullptr, longitudinal = nullptr, waveform = nullptr;
  HWND forceCaption = nullptr, densityCaption = nullptr, peirama = nullptr, work = nullptr;
  DWORD thread = 0;
};

TEST_F(WaveKindKeys, TheKindsAreOneTabStopAndTheArrowsChooseAKind) {
  const std::wstring force = L"Δύναμη (F)", modulus = L"Μέτρο ελαστικότητας (E)";
  const std::wstring linear = L"Γραμμική πυκνότητα (μ)", density = L"Πυκνότητα μέσου (d)";
  struct Step {
    WORD key;
    bool shift;
    Seen after;
  };
  const Step steps[] = {
      {VK_TAB, true, {"the questions button", true, false, true, force, linear}},
      {VK_TAB, true, {"the transverse kind", true, false, true, force, linear}},
      {VK_DOWN, false, {"the longitudinal kind", false, true, false, modulus, density}},
      {VK_TAB, false, {"the questions button", false, true, false, modulus, density}},
      {VK_TAB, true, {"the longitudinal kind", false, true, false, modulus, density}},
      // 5
      {VK_UP, false, {"the transverse kind", true, false, true, force, linear}},
      {VK_UP, false, {"the longitudinal kind", false, true, false, modulus, density}},
      {VK_RIGHT, false, {"the transverse kind", true, false, true, force, linear}},
      {VK_TAB, true, {"the waveform check box", true, false, true, force, linear}},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    const Step& s = steps[i];
    SCOPED_TRACE(testing::Message() << "step " << i << ": key " << s.key << (s.shift ? " with Shift" : ""));
    ASSERT_TRUE(PressRealKey(s.key, s.shift));
    Seen seen;
    ASSERT_TRUE(WaitUntil([&] { return (seen = Now()) == s.after; }, "the window is as the step leaves it"))
        << "expected " << s.after << "\n     saw " << seen;
  }
}

}  // namespace

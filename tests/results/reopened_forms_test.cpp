// Both experiment programs started as the student starts them, their questions form and results
// dialog closed with a click of the real mouse on OK (which leaves the focus on OK) and opened
// again: the student's keys, typed on the real keyboard, land where the student types, in the
// first answer and in the table, and at the exit the questions form shown once more for the
// answers keeps what is typed into it, a space included.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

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

struct Program {
  const char* name;
  const char* exe;
  const char* sample;
  const wchar_t* mainCaption;
  // The first track bar's position once the set-up at the first activation has run.
  LRESULT setUpPosition;
};

void PrintTo(const Program& p, std::ostream* os) { *os << p.name; }

const Program kPrograms[] = {
    {"Kelmora2", KELMORA2_EXE, KELMORA2_SAMPLE, L"Ταχύτητα Διάδοσης Κυμάτων", 350},
    {"Kelmora4", KELMORA4_EXE, KELMORA4_SAMPLE, L"Θερμοκρασία και Ταχύτητα του Ήχου", 100},
};

const wchar_t kQuestionsCaption[] = L"Πείραμα 2";
const wchar_t kResultsCaption[] = L" ";

// Where the focus is, said for a failure message.
std::string Described(HWND w) {
  if (!w) return "nowhere";
  return forms::Narrow(ClassName(w)) + " \"" + forms::ToUtf8(forms::Narrow(WindowText(w))) + "\"";
}

class ReopenedForms : public ::testing::TestWithParam<Program> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(WriteFileBytes(data, ReadFileBytes(std::string(GetParam().sample))));
    ASSERT_TRUE(program.Start(PathOnDriveZ(GetParam().exe), L"\"" + data + L"\""));
    main = WaitForTopWindow(program.Pid(), GetParam().mainCaption);
    ASSERT_NE(main, nullptr) << "the main window did not come";
    thread = GetWindowThreadProcessId(main, nullptr);
    ASSERT_TRUE(WaitUntil(
        [&] {
          auto bars = ChildrenOfClass(main, TRACKBAR_CLASSW);
          return !bars.empty() && SendMessageW(bars[0], TBM_GETPOS, 0, 0) == GetParam().setUpPosition;
        },
        "the set-up at the first activation has run"));
    work = ChildWithText(main, L"Έ&ναρξη");
    ASSERT_NE(work, nullptr);
  }

  // A left click of the real mouse near the centre of `control`. One click lands left of the
  // centre, the next right of it: two clicks at one point in quick succession would be a
  // double click, which an owner-drawn button takes for no click at all.
  void Click(HWND control) {
    ASSERT_NE(control, nullptr);
    RECT r = WindowRectOf(control);
    const int x = (r.left + r.right) / 2 + (++clicks % 2 ? -12 : 12), y = (r.top + r.bottom) / 2;
    ASSERT_TRUE(ClickOtherProgramAt({x, y})) << "the mouse did not click " << Described(control);
  }

  // `form` is on the screen, the window the keyboard types into, its thread has finished
  // showing it (a message sent to it has been handled), and the focus is inside it.
  ::testing::AssertionResult ReadyForKeys(HWND form) {
    return WaitUntil(
        [&] {
          HWND focus = FocusOf(thread);
          return IsWindowVisible(form) && GetForegroundWindow() == form &&
                 SendMessageTimeoutW(form, WM_NULL, 0, 0, SMTO_BLOCK, 3000, nullptr) != 0 && focus &&
                 GetAncestor(focus, GA_ROOT) == form;
        },
        "the form is shown, in the foreground, with the focus inside it");
  }

  // The questions form opened by its button on the main window; null when it did not come.
  HWND OpenQuestions() {
    Click(ChildWithText(main, L"&2° Πείραμα"));
    return WaitForTopWindow(program.Pid(), kQuestionsCaption);
  }

  // The questions form closed with a click on its OK: the focus is left on OK until the form
  // is hidden, and the main window gives it to the start button after.
  void CloseQuestionsWithAClick(HWND questions) {
    ASSERT_TRUE(ReadyForKeys(questions));
    Click(ChildWithText(questions, L"OK"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(questions) && FocusOf(thread) == work; },
                          "the questions form closed and the start button has the focus"));
    ASSERT_TRUE(XFocusLeft(questions));
  }

  // The X server has taken its keyboard focus off the hidden form's window, so its word of
  // that is on its way to the program, which reads it before the next input it takes. Opened
  // again before then, the form would be deactivated by that late word under the student's
  // keys, a moment no student gives it.
  static ::testing::AssertionResult XFocusLeft(HWND form) {
    const unsigned long x = XWindowOf(form);
    return WaitUntil([&] { return XFocusWindow() != x; }, "the X focus has left the hidden form's window");
  }

  // A visible top-level window of the program that says `text`; null when none does.
  HWND WindowSaying(const std::wstring& text) const {
    struct Search {
      DWORD pid;
      const std::wstring& text;
      HWND found = nullptr;
    } s{program.Pid(), text};
    EnumWindows(
        [](HWND w, LPARAM lp) __attribute__((stdcall))->BOOL {
          auto* s = reinterpret_cast<Search*>(lp);
          DWORD pid = 0;
          GetWindowThreadProcessId(w, &pid);
          if (pid == s->pid && IsWindowVisible(w) && ChildWithText(w, s->text)) s->found = w;
          return !s->found;
        },
        reinterpret_cast<LPARAM>(&s));
    return s.found;
  }

  // The first answer's memo: the upper of the two.
  static HWND FirstAnswer(HWND questions) {
    std::vector<HWND> memos = ChildrenOfClass(questions, L"Edit");
    if (memos.size() != 2) return nullptr;
    return ChildBounds(memos[0]).top < ChildBounds(memos[1]).top ? memos[0] : memos[1];
  }

  ScratchFolder folder{"kelmora-reopened-"};
  std::wstring data = folder.File(L"data.txt");
  ChildProcess program;
  HWND main = nullptr;
  HWND work = nullptr;
  DWORD thread = 0;
  int clicks = 0;
};

TEST_P(ReopenedForms, TheQuestionsFormReopenedTakesTheTypingInTheFirstAnswer) {
  HWND questions = OpenQuestions();
  ASSERT_NE(questions, nullptr);
  CloseQuestionsWithAClick(questions);

  ASSERT_EQ(OpenQuestions(), questions);
  ASSERT_TRUE(ReadyForKeys(questions));
  HWND answer = FirstAnswer(questions);
  ASSERT_NE(answer, nullptr);
  ASSERT_EQ(WindowText(answer), L"") << "the sample's answers are empty";
  ASSERT_TRUE(TypeKeys(L"abc"));
  EXPECT_TRUE(
      WaitUntil([&] { return WindowText(answer) == L"abc"; }, "the typed letters are in the first answer"))
      << "the first answer holds \"" << forms::ToUtf8(forms::Narrow(WindowText(answer)))
      << "\"; the focus is on " << Described(FocusOf(thread));
  EXPECT_TRUE(IsWindowVisible(questions));
}

TEST_P(ReopenedForms, TheResultsDialogReopenedTakesTheTypingInTheTable) {
  HWND questions = OpenQuestions();
  ASSERT_NE(questions, nullptr);
  CloseQuestionsWithAClick(questions);

  HWND opener = ChildWithText(main, L"&Πίνακας Μετρήσεων");
  Click(opener);
  HWND dialog = WaitForTopWindow(program.Pid(), kResultsCaption);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(ReadyForKeys(dialog));
  Click(ChildWithText(dialog, L"&OK"));
  ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, "the results dialog closed by its OK"));
  ASSERT_TRUE(XFocusLeft(dialog));

  Click(opener);
  ASSERT_EQ(WaitForTopWindow(program.Pid(), kResultsCaption), dialog);
  ASSERT_TRUE(ReadyForKeys(dialog));
  // The grid's cell editor: the first key typed on the grid opens it on the current cell.
  HWND editor = nullptr;
  for (HWND e : ChildrenOfClass(dialog, L"Edit")) {
    if (GetParent(e) != dialog) editor = e;
  }
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(TypeKeys(L"4"));
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(editor) && WindowText(editor) == L"4"; },
                        "the typed digit is in the table's cell"))
      << "the focus is on " << Described(FocusOf(thread));
  ASSERT_TRUE(TypeKeys(L"2"));
  EXPECT_TRUE(
      WaitUntil([&] { return WindowText(editor) == L"42"; }, "the typed number is in the table's cell"))
      << "the cell holds \"" << forms::ToUtf8(forms::Narrow(WindowText(editor))) << "\"";
  EXPECT_TRUE(IsWindowVisible(dialog));
}

TEST_P(ReopenedForms, TheQuestionsFormAtTheExitKeepsWhatIsTypedSpacesIncluded) {
  HWND questions = OpenQuestions();
  ASSERT_NE(questions, nullptr);
  CloseQuestionsWithAClick(questions);

  Click(ChildWithText(main, L"Έξ&οδος"));
  ASSERT_TRUE(
      WaitUntil([&] { return IsWindowVisible(questions); }, "the questions form is shown at the exit"));
  ASSERT_TRUE(ReadyForKeys(questions));
  HWND answer = FirstAnswer(questions);
  ASSERT_NE(answer, nullptr);
  ASSERT_TRUE(TypeKeys(L"ab cd"));
  EXPECT_TRUE(
      WaitUntil([&] { return WindowText(answer) == L"ab cd"; }, "the typed words are in the first answer"))
      << "the first answer holds \"" << forms::ToUtf8(forms::Narrow(WindowText(answer)))
      << "\"; the focus is on " << Described(FocusOf(thread));
  ASSERT_TRUE(IsWindowVisible(questions)) << "the space closed the questions form";

  // The student closes the form and leaves without saving: the program ends.
  Click(ChildWithText(questions, L"OK"));
  HWND ask = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (ask = WindowSaying(L"Να αποθηκευτούν οι αλλαγές;")) != nullptr; },
                        "the unsaved-changes question is asked"));
  Click(ChildWithText(ask, L"&Οχι"));
  ASSERT_TRUE(program.Ended(kWaitMs)) << "the program did not end";
  EXPECT_EQ(program.ExitCode(), 0u);
}

INSTANTIATE_TEST_SUITE_P(BothExperiments, ReopenedForms, ::testing::ValuesIn(kPrograms),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// Both experiments' modal windows on a desktop that a window manager manages, as every
// student's desktop has one: the questions form, the results dialog and a Greek message each
// stay above the main window when the student, back from another program, clicks the main
// window (the window manager raises what is clicked, and with it only the windows that belong
// to it), and the keys still reach them. The clicks and keys go through the X server, where
// the window manager sees them.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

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
};

void PrintTo(const Program& p, std::ostream* os) { *os << p.name; }

const Program kPrograms[] = {
    {"Kelmora2", KELMORA2_EXE, KELMORA2_SAMPLE, L"Ταχύτητα Διάδοσης Κυμάτων"},
    {"Kelmora4", KELMORA4_EXE, KELMORA4_SAMPLE, L"Θερμοκρασία και Ταχύτητα του Ήχου"},
};

RECT ScreenRect(HWND w) {
  RECT r{};
  GetWindowRect(w, &r);
  return r;
}

// A point of the main window's client area that neither `form` nor `other` covers: a click
// there reaches the main window itself.
POINT UncoveredPointOf(HWND main, HWND form, HWND other) {
  RECT client{};
  GetClientRect(main, &client);
  RECT covered = ScreenRect(form), coveredToo = ScreenRect(other);
  const POINT candidates[] = {{12, client.bottom / 2},
                              {client.right - 12, client.bottom / 2},
                              {client.right / 2, 12},
                              {client.right / 2, client.bottom - 12},
                              {12, 12},
                              {client.right - 12, client.bottom - 12}};
  for (POINT p : candidates) {
    ClientToScreen(main, &p);
    if (!PtInRect(&covered, p) && !PtInRect(&coveredToo, p)) return p;
  }
  ADD_FAILURE() << "the form and the other program's window cover the whole main window";
  return {};
}

class UnderWindowManager : public ::testing::TestWithParam<Program> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(WriteFileBytes(data, ReadFileBytes(std::string(GetParam().sample))));
    ASSERT_TRUE(program.Start(PathOnDriveZ(GetParam().exe), L"\"" + data + L"\""));
    main = WaitForTopWindow(program.Pid(), GetParam().mainCaption);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(ManagerLists(main)) << "no window manager manages this desktop";
  }

  // The student, working in another program while `form` is open, clicks the main window: the
  // form comes up above it, where it was, and is the window the keys go to again. Coming from
  // another program, the click changes what the manager says however it goes: it raises the
  // main window above the other program's, and the activation leaves that one.
  void ClickTheMainWindowUnder(HWND form) {
    ASSERT_TRUE(ManagerStacksAbove(form, main)) << "the form opened below the main window";
    // The form opens as the window the keys go to; only then does the student turn to the
    // other program (a program still busy opening the form would take the keys back).
    ASSERT_TRUE(WaitUntil([&] { return ManagerActiveWindow() == XWindowOf(form); }, "the form opened active"))
        << ManagerState({{main, "main"}, {form, "form"}});
    // Where the manager has put it, which the program learns before it takes the activation.
    const RECT before = ScreenRect(form);
    // A small window in the top left corner, clear of the main window; the click below misses
    // it wherever the manager puts it.
    OtherProgramWindow other({0, 0, 160, 60});
    ASSERT_NE(other.Handle(), nullptr);
    auto state = [&] { return ManagerState({{main, "main"}, {form, "form"}, {other.Handle(), "other"}}); };
    ASSERT_TRUE(ManagerLists(other.Handle()));
    XActivate(other.Handle());
    ASSERT_TRUE(WaitUntil([&] { return ManagerActiveWindow() == XWindowOf(other.Handle()); },
                          "the other program's window is the active window"))
        << state();
    ASSERT_TRUE(ManagerStacksAbove(other.Handle(), main)) << "activated, the other program stays below";

    const POINT click = UncoveredPointOf(main, form, other.Handle());
    XClickAt(click);
    ASSERT_TRUE(WaitUntil([&] { return static_cast<bool>(ManagerStacksAbove(main, other.Handle(), 0)); },
                          "the window manager raised the clicked main window above the other program's"))
        << "clicked at (" << click.x << ", " << click.y << "); " << state();
    // The manager activates what is clicked; the program hands the activation on to the form.
    EXPECT_TRUE(
        WaitUntil([&] { return ManagerActiveWindow() == XWindowOf(form); }, "the form is the active window"))
        << state();
    EXPECT_TRUE(ManagerStacksAbove(form, main)) << "the click on the main window buried the form";
    RECT after = ScreenRect(form);
    EXPECT_TRUE(EqualRect(&before, &after)) << "the form moved from (" << before.left << ", " << before.top
                                            << ") to (" << after.left << ", " << after.top << ")";
  }

  // The window captioned `caption` that the main window's button `button` opens.
  HWND OpenedBy(const wchar_t* button, const wchar_t* caption) {
    PostMessageW(ChildWithText(main, button), BM_CLICK, 0, 0);
    return WaitForTopWindow(program.Pid(), caption);
  }

  ScratchFolder folder{"kelmora-managed-"};
  std::wstring data = folder.File(L"data.txt");
  ChildProcess program;
  HWND main = nullptr;
};

TEST_P(UnderWindowManager, ModalFormsStayAboveTheMainWindowAndKeepTheKeys) {
  const DWORD pid = program.Pid();

  // The questions form: typed letters land in its first answer.
  HWND opener = ChildWithText(main, L"&2° Πείραμα");
  ASSERT_NE(opener, nullptr);
  RECT r = ScreenRect(opener);
  XClickAt({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  HWND questions = WaitForTopWindow(pid, L"Πείραμα 2");
  ASSERT_NE(questions, nullptr);
  {
    SCOPED_TRACE("questions form");
    ClickTheMainWindowUnder(questions);
    std::vector<HWND> memos = ChildrenOfClass(questions, L"Edit");
    ASSERT_EQ(memos.size(), 2u);
    std::sort(memos.begin(), memos.end(),
              [](HWND a, HWND b) { return ChildBounds(a).top < ChildBounds(b).top; });
    std::wstring answer = WindowText(memos[0]);
    XKeys("x y z");
    EXPECT_TRUE(WaitUntil([&] { return WindowText(memos[0]) == answer + L"xyz"; },
                          "the keys typed reached the questions form's first answer"))
        << "it says: " << AnsiOfWide(WindowText(memos[0]));
  }
  ClickChild(ChildWithText(questions, L"OK"));
  ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(questions); }, "the questions form is hidden"));

  // The results dialog: Esc closes it.
  HWND results = OpenedBy(L"&Πίνακας Μετρήσεων", L" ");
  ASSERT_NE(results, nullptr);
  {
    SCOPED_TRACE("results dialog");
    ClickTheMainWindowUnder(results);
    XKeys("Escape");
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(results); }, "Esc closed the results dialog"));
  }

  // A Greek message: the save finds no floppy drive here and says so; Enter closes the
  // message, and the next one comes.
  HWND message = OpenedBy(L"Α&ποθήκευση", L"Σφάλμα δισκέτας");
  ASSERT_NE(message, nullptr);
  {
    SCOPED_TRACE("Greek message");
    ClickTheMainWindowUnder(message);
    XKeys("Return");
    HWND next = WaitForTopWindow(pid, L"2ο Πείραμα");
    EXPECT_NE(next, nullptr) << "Enter did not reach the message";
    if (next) {
      ClickTheMainWindowUnder(next);
      XKeys("Return");
      EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(next); }, "Enter closed the second message"));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothExperiments, UnderWindowManager, ::testing::ValuesIn(kPrograms),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

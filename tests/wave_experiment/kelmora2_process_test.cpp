// Kelmora2.exe as the student starts it: on a data file, and on one it cannot read, and the
// exit code each run ends with.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/gui_driver.h"
#include "tests/support/wait.h"
#include "tests/support/window_lookup.h"
#include "tests/wave_experiment/test_files.h"

using namespace kelmora_test;

namespace {

// The program's path in this build, as Wine sees the build folder.
std::wstring ProgramPath() { return testing_support::PathOnDriveZ(KELMORA2_EXE); }

using testing_support::ChildrenOfClass;
using testing_support::ChildWithText;
using testing_support::kWaitMs;
using testing_support::WaitForTopWindow;
using testing_support::WaitUntil;
using testing_support::WindowText;

constexpr const wchar_t* kMainCaption = L"Ταχύτητα Διάδοσης Κυμάτων";
constexpr const wchar_t* kReadErrorCaption = L"Σφάλμα ανάγνωσης";

class Kelmora2Process : public ::testing::Test {
 protected:
  // The program started on `argument`, as the student starts it.
  bool Start(const std::wstring& argument) { return p.Start(ProgramPath(), L"\"" + argument + L"\""); }
  // The program started on the fixture data file; its main window once the set-up, which
  // runs at the first activation, has put the first track bar at its start.
  HWND StartOnTheFixtureFile() {
    WriteFileBytes(data, FixtureFile());
    if (!Start(data)) return nullptr;
    HWND main = WaitForTopWindow(p.Pid(), kMainCaption);
    if (!main) return nullptr;
    EXPECT_TRUE(WaitUntil(
        [&] {
          auto bars = ChildrenOfClass(main, TRACKBAR_CLASSW);
          return !bars.empty() && SendMessageW(bars[0], TBM_GETPOS, 0, 0) == 350;
        },
        "the set-up at the first activation has put the force's track bar at 350"));
    return main;
  }

  ScratchFolder folder;
  std::wstring data = folder.File(L"data.txt");
  testing_support::ChildProcess p;
};

TEST_F(Kelmora2Process, StartsOnAFixtureFileAndItsExitButtonEndsItWithCode0) {
  HWND main = StartOnTheFixtureFile();
  ASSERT_TRUE(p.Started());
  ASSERT_NE(main, nullptr);
  auto bars = ChildrenOfClass(main, TRACKBAR_CLASSW);
  auto edits = ChildrenOfClass(main, L"Edit");
  ASSERT_EQ(bars.size(), 3u);
  ASSERT_EQ(edits.size(), 3u);
  const int positions[] = {350, 40, 25};
  const wchar_t* texts[] = {L"3.5", L"0.4", L"0.25"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(SendMessageW(bars[i], TBM_GETPOS, 0, 0), positions[i]);
    EXPECT_EQ(WindowText(edits[i]), texts[i]);
  }
  HWND exit = ChildWithText(main, L"Έξ&οδος");
  ASSERT_NE(exit, nullptr);
  PostMessageW(exit, BM_CLICK, 0, 0);
  ASSERT_TRUE(p.Ended(kWaitMs)) << "the exit button did not end the program";
  EXPECT_EQ(p.ExitCode(), 0u) << "a lesson that ended normally";
  EXPECT_EQ(ReadFileBytes(data), FixtureFile()) << "closing without changes writes nothing";
}

// A data file the program cannot read: its message, the program waiting behind it for the
// student, then its end with exit code 1, so that a script that started it can tell.
struct ReadErrorCase {
  const char* name;
  std::optional<std::string> bytes;  // none: no file of that name
  const wchar_t* text;
};

void PrintTo(const ReadErrorCase& c, std::ostream* os) { *os << c.name; }

const ReadErrorCase kReadErrors[] = {
    {"Missing", std::nullopt, L"Το αρχείο δεδομένων δεν βρέθηκε."},
    {"Empty", "", L"Λάθος τιμές στο αρχείο δεδομένων."},
    {"TableCountNotANumber",
     "Q1\r\n----------\r\nA1\r\n----------\r\nQ2\r\n----------\r\n\r\n----------\r\nδύο\r\n",
     L"Λάθος τιμές στο αρχείο δεδομένων."},
};

class Kelmora2ReadError : public Kelmora2Process, public ::testing::WithParamInterface<ReadErrorCase> {};

TEST_P(Kelmora2ReadError, EndsWithCode1AfterItsMessage) {
  const ReadErrorCase& c = GetParam();
  if (c.bytes) WriteFileBytes(data, *c.bytes);
  ASSERT_TRUE(Start(data));
  ASSERT_NE(WaitForTopWindow(p.Pid(), kReadErrorCaption), nullptr) << "no read-error message came";
  EXPECT_FALSE(p.Ended(0)) << "the program waits for the student behind its message";
  EXPECT_EQ(testing_support::AnswerProcessMessage(p.Pid(), kReadErrorCaption), c.text);
  ASSERT_TRUE(p.Ended(kWaitMs)) << "the program did not end once its message was answered";
  EXPECT_EQ(p.ExitCode(), 1u) << "a data-file error must not read as a lesson that ended normally";
}

INSTANTIATE_TEST_SUITE_P(DataFiles, Kelmora2ReadError, ::testing::ValuesIn(kReadErrors),
                         [](const auto& info) { return std::string(info.param.name); });

// The window's close box while the wave runs: the questions form once more, then the program
// ends by itself, normally.
TEST_F(Kelmora2Process, ClosingWhileTheWaveRunsEndsTheProgramWithCode0) {
  HWND main = StartOnTheFixtureFile();
  ASSERT_TRUE(p.Started());
  ASSERT_NE(main, nullptr);
  const DWORD pid = p.Pid();
  PostMessageW(ChildWithText(main, L"&2° Πείραμα"), BM_CLICK, 0, 0);
  HWND questions = WaitForTopWindow(pid, L"Πείραμα 2");
  ASSERT_NE(questions, nullptr);
  PostMessageW(questions, WM_CLOSE, 0, 0);
  HWND work = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (work = ChildWithText(main, L"Έ&ναρξη")) != nullptr; },
                        "the start button is there"));
  ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(work) != FALSE; },
                        "the start button is enabled after the questions form"));
  PostMessageW(work, BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return WindowText(work) == L"&Παύση"; }, "the start button reads \"&Παύση\""));
  PostMessageW(main, WM_CLOSE, 0, 0);
  questions = WaitForTopWindow(pid, L"Πείραμα 2");
  ASSERT_NE(questions, nullptr);
  PostMessageW(questions, WM_CLOSE, 0, 0);
  ASSERT_TRUE(p.Ended(kWaitMs)) << "the program did not end after the questions form";
  EXPECT_EQ(p.ExitCode(), 0u);
}

}  // namespace

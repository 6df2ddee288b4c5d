// Kelmora4.exe as the student starts it: on a data file, and on one it cannot read, and the
// exit code each run ends with.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/sound_experiment/sound_files.h"
#include "tests/support/child_process.h"
#include "tests/support/gui_driver.h"
#include "tests/support/wait.h"
#include "tests/support/window_lookup.h"
#include "tests/wave_experiment/test_files.h"

using namespace kelmora_test;

namespace {

std::wstring ProgramPath() { return testing_support::PathOnDriveZ(KELMORA4_EXE); }

using testing_support::ChildrenOfClass;
using testing_support::ChildWithText;
using testing_support::kWaitMs;
using testing_support::WaitForTopWindow;
using testing_support::WaitUntil;
using testing_support::WindowText;

constexpr const wchar_t* kReadErrorCaption = L"Σφάλμα ανάγνωσης";

class Kelmora4Process : public ::testing::Test {
 protected:
  bool Start(const std::wstring& argument) { return p.Start(ProgramPath(), L"\"" + argument + L"\""); }
  ScratchFolder folder;
  std::wstring data = folder.File(L"sound.txt");
  testing_support::ChildProcess p;
};

TEST_F(Kelmora4Process, StartsOnAFixtureFileWithItsStartValuesAndItsExitButtonEndsItWithCode0) {
  WriteFileBytes(data, sound_test::SoundFixtureFile());
  ASSERT_TRUE(Start(data));
  HWND main = WaitForTopWindow(p.Pid(), L"Θερμοκρασία και Ταχύτητα του Ήχου");
  ASSERT_NE(main, nullptr);
  // The set-up runs at the first activation and puts the track bars at their start.
  ASSERT_TRUE(WaitUntil(
      [&] {
        auto bars = ChildrenOfClass(main, TRACKBAR_CLASSW);
        return bars.size() == 2 && SendMessageW(bars[0], TBM_GETPOS, 0, 0) == 100 &&
               SendMessageW(bars[1], TBM_GETPOS, 0, 0) == 1000;
      },
      "the set-up at the first activation has put the track bars at 100 and 1000"));
  auto bars = ChildrenOfClass(main, TRACKBAR_CLASSW);
  auto edits = ChildrenOfClass(main, L"Edit");
  ASSERT_EQ(bars.size(), 2u);
  ASSERT_EQ(edits.size(), 2u);
  const int positions[] = {100, 1000};
  const wchar_t* texts[] = {L"100", L"10"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(SendMessageW(bars[i], TBM_GETPOS, 0, 0), positions[i]);
    EXPECT_EQ(WindowText(edits[i]), texts[i]);
  }
  HWND exit = ChildWithText(main, L"Έξ&οδος");
  ASSERT_NE(exit, nullptr);
  PostMessageW(exit, BM_CLICK, 0, 0);
  ASSERT_TRUE(p.Ended(kWaitMs)) << "the exit button did not end the program";
  EXPECT_EQ(p.ExitCode(), 0u) << "a lesson that ended normally";
  EXPECT_EQ(ReadFileBytes(data), sound_test::SoundFixtureFile()) << "closing without changes writes nothing";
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
    // No final full stop in this program.
    {"Missing", std::nullopt, L"Το αρχείο δεδομένων δεν βρέθηκε"},
    {"Empty", "", L"Λάθος τιμές στο αρχείο δεδομένων."},
    {"TableCountNotANumber",
     "Q1\r\n----------\r\nA1\r\n----------\r\nQ2\r\n----------\r\n\r\n----------\r\nένα\r\n",
     L"Λάθος τιμές στο αρχείο δεδομένων."},
    // Five rows of four declared, nineteen cells written: here the end of the file before a
    // cell is an error too.
    {"CellsCutShort", sound_test::SoundFixtureLines(19), L"Λάθος τιμές στο αρχείο δεδομένων."},
};

class Kelmora4ReadError : public Kelmora4Process, public ::testing::WithParamInterface<ReadErrorCase> {};

TEST_P(Kelmora4ReadError, EndsWithCode1AfterItsMessage) {
  const ReadErrorCase& c = GetParam();
  if (c.bytes) WriteFileBytes(data, *c.bytes);
  ASSERT_TRUE(Start(data));
  ASSERT_NE(WaitForTopWindow(p.Pid(), kReadErrorCaption), nullptr) << "no read-error message came";
  EXPECT_FALSE(p.Ended(0)) << "the program waits for the student behind its message";
  EXPECT_EQ(testing_support::AnswerProcessMessage(p.Pid(), kReadErrorCaption), c.text);
  ASSERT_TRUE(p.Ended(kWaitMs)) << "the program did not end once its message was answered";
  EXPECT_EQ(p.ExitCode(), 1u) << "a data-file error must not read as a lesson that ended normally";
}

INSTANTIATE_TEST_SUITE_P(DataFiles, Kelmora4ReadError, ::testing::ValuesIn(kReadErrors),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

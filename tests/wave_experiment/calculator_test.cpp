// The calculator button and the close path with the calculator stand-in (tests/scicalc,
// built as calc.exe beside this test): started, brought forward, shown again from hiding,
// closed at the exit.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/gui_driver.h"
#include "tests/support/wait.h"
#include "tests/wave_experiment/main_window_fixture.h"

using namespace kelmora_test;

namespace {

class Calculator : public MainWindow {
 protected:
  void SetUp() override {
    MainWindow::SetUp();
    log = folder.File(L"calc_log.txt");
    SetEnvironmentVariableW(L"KELMORA_CALC_LOG", log.c_str());
    Start();
    Unlock();
  }
  void TearDown() override {
    if (HWND w = FindWindowA("SciCalc", "Calculator")) {
      PostMessageW(w, WM_CLOSE, 0, 0);
      EXPECT_TRUE(testing_support::PumpUntil([] { return FindWindowA("SciCalc", "Calculator") == nullptr; },
                                             "the calculator left over has closed"));
    }
    MainWindow::TearDown();
  }
  // The stand-in's window, waiting for it while this thread keeps handling messages; null, and
  // a failure saying so, when it did not come.
  HWND WaitForCalculator(bool visible) {
    HWND w = nullptr;
    EXPECT_TRUE(testing_support::PumpUntil(
        [&] {
          w = FindWindowA("SciCalc", "Calculator");
          return w && (!visible || IsWindowVisible(w));
        },
        visible ? "the calculator's window is shown" : "the calculator's window is there"));
    return w && (!visible || IsWindowVisible(w)) ? w : nullptr;
  }
  std::string Log() { return ReadFileBytes(log); }
  ::testing::AssertionResult LogHas(const std::string& line) {
    return testing_support::PumpUntil([&] { return Log().find(line + "\r\n") != std::string::npos; },
                                      "the calculator's log has the line " + line);
  }
  std::wstring log;
};

TEST_F(Calculator, StartedBroughtForwardAndClosedAtTheExit) {
  ASSERT_EQ(FindWindowA("SciCalc", "Calculator"), nullptr);
  Click(form->calc_Button->Handle());
  HWND calc = WaitForCalculator(true);
  ASSERT_NE(calc, nullptr);
  EXPECT_TRUE(LogHas("started 5")) << "WinExec with SW_SHOW";

  // Minimised: restored and brought forward; no second calculator.
  ShowWindow(calc, SW_MINIMIZE);
  ASSERT_TRUE(
      testing_support::PumpUntil([&] { return IsIconic(calc) != FALSE; }, "the calculator is minimised"));
  Click(form->calc_Button->Handle());
  EXPECT_TRUE(testing_support::PumpUntil([&] { return !IsIconic(calc); }, "the calculator is restored"));
  EXPECT_EQ(FindWindowA("SciCalc", "Calculator"), calc);
  EXPECT_EQ(Log().find("WM_USER"), std::string::npos) << "a visible calculator gets no call";

  // Hidden: its first private message brings it back.
  ShowWindow(calc, SW_HIDE);
  ASSERT_TRUE(testing_support::PumpUntil([&] { return !IsWindowVisible(calc); }, "the calculator is hidden"));
  Click(form->calc_Button->Handle());
  EXPECT_TRUE(LogHas("WM_USER"));
  EXPECT_NE(WaitForCalculator(true), nullptr);

  // The exit closes it (after the questions form once more).
  testing_support::Driver d([] {
    if (HWND q = testing_support::WaitForTopWindowOrGiveUp(L"Πείραμα 2")) PostMessageW(q, WM_CLOSE, 0, 0);
  });
  PostMessageW(form->exit_button->Handle(), BM_CLICK, 0, 0);
  forms::Application::Get().Run(*form);
  d.Join();
  EXPECT_TRUE(LogHas("WM_CLOSE"));
  EXPECT_TRUE(LogHas("ended"));
  EXPECT_EQ(FindWindowA("SciCalc", "Calculator"), nullptr);
}

}  // namespace

// The wave program's main window in the test's own process, started on a data file of the
// test's own, as the program block starts it.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "forms/application.h"
#include "tests/support/gui_driver.h"
#include "tests/support/message_recorder.h"
#include "tests/support/wait.h"
#include "tests/wave_experiment/probe_program.h"
#include "tests/wave_experiment/program_run.h"
#include "tests/wave_experiment/test_files.h"
#include "wave_experiment/Unit1.h"
#include "wave_experiment/form_seams.h"
#include "wave_experiment/wave_program.h"

namespace kelmora_test {

// This thread's messages handled until the program has nothing left to do.
inline void Settle() { EXPECT_TRUE(testing_support::PumpUntilQuiet()) << "the program never went quiet"; }

class MainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::Application::Get().Initialize();
    forms::Application::Get().ResetTerminated();
    dataFile = folder.File(L"data.txt");
    WriteFileBytes(dataFile, FixtureFile());
    Unit1::DataFileArgument = dataFile;
  }
  void TearDown() override {
    if (form) form->Hide();
    forms::Application::Get().ResetTerminated();
  }

  // A fresh program run in the same process: the unit-level state as at load.
  void ResetProgram() { EndProgramRun(form); }

  // Creates the forms as the program block does and shows the main window, which runs the
  // set-up at its first activation.
  void Start() {
    form = std::make_unique<Unit1::TForm1>(program);
    peirama::CreatePeiramaForm();
    results::CreateResultsForm();
    form->Show();
    EXPECT_TRUE(testing_support::PumpUntil([] { return Unit1::SetupDone; },
                                           "the set-up of the window's first activation has run"));
    Settle();
  }

  // Opens the questions form by its button, as the student does, and closes it: the
  // experiment's controls are enabled after it.
  void Unlock() {
    OpenAndCloseQuestions(*form);
    Settle();
  }

  // A click the button's window handles at once (the handler runs inside this call).
  static void Click(HWND button) { SendMessageW(button, BM_CLICK, 0, 0); }
  static void PostClick(HWND button) { PostMessageW(button, BM_CLICK, 0, 0); }

  ScratchFolder folder;
  std::wstring dataFile;
  ProbeProgram<WaveProgram::Program> program;
  std::unique_ptr<Unit1::TForm1> form;
};

}  // namespace kelmora_test

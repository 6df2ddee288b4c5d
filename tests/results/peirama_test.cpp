#include "wave_experiment/peirama.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/core/message_service.h"
#include "forms/core/text.h"
#include "tests/support/gui_driver.h"
#include "tests/support/gui_thread.h"
#include "tests/support/wait.h"
#include "wave_experiment/experiment_data.h"

using namespace testing_support;
using Lines = std::vector<std::string>;

namespace {

const wchar_t kCaption[] = L"Πείραμα 2";

class QuestionsForm : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::Application::Get().ResetTerminated();
    Unit1::Question1 = "Πώς μεταβάλλεται η ταχύτητα διάδοσης όταν αυξάνεται η τάση του νήματος;";
    Unit1::Question2 = "Εξαρτάται η ταχύτητα διάδοσης από τη συχνότητα;";
    Unit1::Answer1Lines.clear();
    Unit1::Answer2Lines.clear();
    peirama::peirama_form = &form;
  }
  void TearDown() override { peirama::peirama_form = nullptr; }
  GuiThread gui;
  peirama::Tpeirama_form form;
};

TEST_F(QuestionsForm, OpensWithTheQuestionsAndTheAnswersSoFar) {
  struct Case {
    Lines stored;
    std::wstring memoText;
    Lines back;  // the answer lists after closing untouched
  };
  const Case cases[] = {
      {{}, L"", {}},
      {{""}, L"", {}},  // the file's empty answer shows as an empty memo
      {{"", ""}, L"\r\n\r\n", {"", ""}},
      {{"Αυξάνεται.", "Με τη ρίζα."}, L"Αυξάνεται.\r\nΜε τη ρίζα.\r\n", {"Αυξάνεται.", "Με τη ρίζα."}},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(++row));
    Unit1::Answer1Lines = c.stored;
    Unit1::Answer2Lines = c.stored;
    std::wstring q1, q2, m1, m2;
    Driver d([&] {
      HWND w = WaitForTopWindowOrGiveUp(kCaption);
      if (!w) return;
      gui.Sync();
      q1 = WindowText(form.StaticText1.Handle());
      q2 = WindowText(form.StaticText2.Handle());
      m1 = WindowText(form.Memo1.Handle());
      m2 = WindowText(form.Memo2.Handle());
      ClickChild(ChildWithText(w, L"OK"));
      WaitForHiddenOrGiveUp(w, "the questions form has closed at its OK");
    });
    peirama::ShowPeiramaForm();
    d.Join();
    EXPECT_EQ(q1, L"Πώς μεταβάλλεται η ταχύτητα διάδοσης όταν αυξάνεται η τάση του νήματος;");
    EXPECT_EQ(q2, L"Εξαρτάται η ταχύτητα διάδοσης από τη συχνότητα;");
    EXPECT_EQ(m1, c.memoText);
    EXPECT_EQ(m2, c.memoText);
    EXPECT_EQ(Unit1::Answer1Lines, c.back);
    EXPECT_EQ(Unit1::Answer2Lines, c.back);
  }
}

TEST_F(QuestionsForm, TypedAnswersComeBackByOkAndByTheCloseBox) {
  for (bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "OK");
    Unit1::Answer1Lines = {"Πρώτη γραμμή"};
    Unit1::Answer2Lines.clear();
    int result = 0;
    Driver d([&] {
      HWND w = WaitForTopWindowOrGiveUp(kCaption);
      if (!w) return;
      // The form shows before it fills its memos: a call sent now could run in between, and
      // the filling would then take the caret away from the end.
      gui.Sync();
      gui.Call([&] {
        form.Memo1.SetFocus();
        // The caret after the answer so far.
        SendMessageW(form.Memo1.Handle(), EM_SETSEL, 0x7FFFFFFF, 0x7FFFFFFF);
      });
      gui.Type("Δεύτερη");
      gui.Key(VK_TAB);
      gui.Type("Όχι");
      gui.Key(VK_RETURN);
      gui.Type("δεν εξαρτάται.");
      if (closeBox) {
        PostMessageW(w, WM_SYSCOMMAND, SC_CLOSE, 0);
      } else {
        ClickChild(ChildWithText(w, L"OK"));
      }
      WaitForHiddenOrGiveUp(w, "the questions form has closed");
    });
    result = form.ShowModal();
    d.Join();
    EXPECT_EQ(result, closeBox ? forms::mrCancel : forms::mrOk);
    EXPECT_EQ(Unit1::Answer1Lines, (Lines{"Πρώτη γραμμή", "Δεύτερη"}));
    EXPECT_EQ(Unit1::Answer2Lines, (Lines{"Όχι", "δεν εξαρτάται."}));
    // Wine tells the hidden form late that it lost the X focus: shown again at once, it would
    // be deactivated under the next round's keys. No student reopens it that fast. The news
    // brings this thread no message while the form is hidden, so there is nothing to wait for
    // but quiet: the queue is handled, the display's events read at every look, until nothing
    // has come for a good while.
    ASSERT_TRUE(PumpUntilQuiet(200));
  }
}

}  // namespace

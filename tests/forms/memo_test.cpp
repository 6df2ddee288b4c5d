/*
 * Tests the multi-line memo control in three ways. A modal dialog with two memos and an OK button
 * is driven by a Driver callback that runs alongside ShowModal; it types text, presses Enter and
 * Tab, and clicks OK, and the memos' lines are checked after Join. SetLines is checked against the
 * window's text and the lines read back, and SplitMemoText is checked against a table of texts and
 * their lines.
 */
#include "forms/memo.h"

#include <gtest/gtest.h>

#include "forms/button.h"
#include "forms/core/message_service.h"
#include "forms/form.h"
#include "forms/core/text.h"
#include "tests/support/gui_driver.h"
#include "tests/support/gui_thread.h"

using namespace testing_support;
using Lines = std::vector<std::string>;

namespace {

// Must match the caption the form's constructor sets, because the driver finds the dialog's top
// window by this text.
const wchar_t kCaption[] = L"Απαντήσεις δοκιμής";

class MemoForm : public forms::Form {
 public:
  // Each child is built with the form as its parent. The tab orders 0, 1 and 2 put Tab from memo1
  // onto memo2 and then onto the OK button.
  MemoForm() : memo1(this), memo2(this), ok(this) {
    SetBorderStyle(forms::BorderStyle::Dialog);
    SetCaption("Απαντήσεις δοκιμής");
    SetClientSize(402, 240);
    memo1.SetBounds(16, 16, 369, 57);
    memo1.SetTabOrder(0);
    memo2.SetBounds(16, 90, 369, 57);
    memo2.SetTabOrder(1);
    ok.SetKind(forms::BitBtnKind::OK);
    ok.SetBounds(149, 180, 105, 33);
    ok.SetTabOrder(2);
  }
  forms::Memo memo1;
  forms::Memo memo2;
  forms::BitBtn ok;
};

TEST(MemoWindow, EnterMakesLinesAndTabMovesOnWhileTheDefaultButtonWaits) {
  forms::Application::Get().ResetTerminated();
  GuiThread gui;
  MemoForm form;
  bool stillOpenAfterEnter = false;
  HWND focusAfterTab = nullptr;
  Driver d([&] {
    // If the window never appears, the callback returns early, and the expectations below fail on
    // what was never typed.
    HWND w = WaitForTopWindowOrGiveUp(kCaption);
    if (!w) return;
    gui.Call([&] { form.memo1.SetFocus(); });
    gui.Type("Η ταχύτητα");
    gui.Key(VK_RETURN);
    gui.Key(VK_RETURN);
    gui.Type("αυξάνεται");
    // Read after two Enters in memo1: had Enter reached the OK button, the dialog would already be
    // hidden here.
    stillOpenAfterEnter = IsWindowVisible(w) != FALSE;
    gui.Key(VK_TAB);
    focusAfterTab = gui.Focus();
    gui.Type("μένει ίδια");
    // Enter in the second memo is a new line too, not OK.
    gui.Key(VK_RETURN);
    ClickChild(form.ok.Handle());
    WaitForHiddenOrGiveUp(w, "the form has closed at its OK");
  });
  // Blocks in the form's own loop until the OK click closes it; the driver's keys and click are
  // handled in this loop, and Join then waits for the driver to finish.
  int result = form.ShowModal();
  d.Join();
  EXPECT_EQ(result, forms::mrOk);
  EXPECT_TRUE(stillOpenAfterEnter);
  EXPECT_EQ(focusAfterTab, form.memo2.Handle());
  EXPECT_EQ(form.memo1.Lines(), (Lines{"Η ταχύτητα", "", "αυξάνεται"}));
  // The final Enter leaves an empty last line, which is no line of the answer.
  EXPECT_EQ(form.memo2.Lines(), (Lines{"μένει ίδια"}));
}

TEST(MemoLines, SetAndReadBack) {
  forms::Application::Get().Initialize();
  forms::Form form;
  forms::Memo memo(&form);
  struct Case {
    Lines set;
    std::string text;  // the window's text
    Lines read;
  };
  // Each row is set, then read back both as the window's text and as lines. Every line, the last
  // one too, ends in "\r\n" in the text, so {"α","β"} gives "α\r\nβ\r\n".
  const Case cases[] = {
      {{}, "", {}},
      {{""}, "\r\n", {""}},  // one empty line stays one line
      {{"", ""}, "\r\n\r\n", {"", ""}},
      {{"α", "β"}, "α\r\nβ\r\n", {"α", "β"}},
      {{"a\nb"}, "a\nb\r\n", {"a\nb"}},  // 5: a lone line feed is text of its line
      {{"----------"}, "----------\r\n", {"----------"}},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(++row));
    memo.SetLines(c.set);
    EXPECT_EQ(memo.Text(), c.text);
    EXPECT_EQ(memo.Lines(), c.read);
  }
  // A long answer is not cut at the platform's default limit.
  std::string longLine(40000, 'x');
  memo.SetLines({longLine});
  EXPECT_EQ(memo.Lines(), (Lines{longLine}));
}

TEST(MemoLines, SplitAtCrLfOnly) {
  struct Case {
    std::string text;
    Lines lines;
  };
  // Only "\r\n" splits. A final "\r\n" ends the last line without adding an empty one, so
  // "abc\r\n\r\n" gives {"abc",""}, and a lone "\r" stays in its line.
  const Case cases[] = {
      {"", {}},
      {"abc", {"abc"}},
      {"abc\r\n", {"abc"}},
      {"abc\r\n\r\n", {"abc", ""}},
      {"\r\nabc", {"", "abc"}},  // 5
      {"a\rb", {"a\rb"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(forms::SplitMemoText(c.text), c.lines);
  }
}

}  // namespace

// The radio buttons of one parent as a group on the keyboard: one Tab stop, the checked button
// (the first when none is), and the arrow keys move through the group and choose, running the
// chosen button's click handler as a click does. The keys are real keys (SendInput), handled by
// the forms' own pump and dialog keys.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "forms/application.h"
#include "forms/button.h"
#include "forms/check_box.h"
#include "forms/core/text.h"
#include "forms/form.h"
#include "forms/radio_button.h"
#include "tests/support/gui_driver.h"
#include "tests/support/wait.h"
#include "tests/support/window_lookup.h"

using namespace testing_support;

namespace {

// A radio button checked as it is made, before the buttons after it exist, as a form built
// from its design checks it.
class DesignedRadio : public forms::RadioButton {
 public:
  DesignedRadio(forms::Control* parent, bool checked) : RadioButton(parent) {
    if (checked) SetChecked(true);
  }
};

// A check box, three radio buttons (the first checked) and a button, in this tab order.
class GroupForm : public forms::Form {
 public:
  GroupForm()
      : box(this),
        radio{DesignedRadio(this, true), DesignedRadio(this, false), DesignedRadio(this, false)},
        after(this) {
    SetBorderStyle(forms::BorderStyle::Dialog);
    SetCaption("Ομάδα επιλογών");
    SetPosition(forms::FormPosition::ScreenCenter);
    SetClientSize(260, 200);
    box.SetCaption("Πριν");
    box.SetBounds(16, 16, 150, 20);
    for (int i = 0; i < 3; ++i) {
      radio[i].SetCaption("Επιλογή " + std::to_string(i + 1));
      radio[i].SetBounds(16, 48 + 24 * i, 150, 20);
      radio[i].onClick = [this, i] { ++clicks[i]; };
    }
    after.SetCaption("Μετά");
    after.SetBounds(16, 140, 100, 30);
  }
  forms::CheckBox box;
  std::array<DesignedRadio, 3> radio;
  forms::Button after;
  std::array<int, 3> clicks{};
};

std::string NameOf(const GroupForm& form, HWND w) {
  if (w == form.box.Handle()) return "the check box";
  for (int i = 0; i < 3; ++i) {
    if (w == form.radio[i].Handle()) return "radio " + std::to_string(i + 1);
  }
  if (w == form.after.Handle()) return "the button after";
  return w ? forms::Narrow(ClassName(w)) : "nothing";
}

// Which radio buttons are checked, "1" to "3" in order ("-" for none).
std::string CheckedOf(const GroupForm& form) {
  std::string s;
  for (int i = 0; i < 3; ++i) {
    if (form.radio[i].Checked()) s += std::to_string(i + 1);
  }
  return s.empty() ? "-" : s;
}

class RadioGroup : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::Application::Get().Initialize();
    forms::Application::Get().ResetTerminated();
  }
  void TearDown() override {
    form.Hide();
    forms::Application::Get().ResetTerminated();
  }

  // The form shown and in the foreground with the focus on `start`.
  void ShowWithTheFocusOn(forms::Control& start) {
    form.Show();
    ASSERT_TRUE(
        PumpUntil([&] { return GetForegroundWindow() == form.Handle(); }, "the form is in the foreground"));
    start.SetFocus();
    ASSERT_TRUE(
        PumpUntil([&] { return GetFocus() == start.Handle(); }, "the focus is on the starting control"));
    // What the display says back about the showing handled first: Wine's word of the X focus
    // that the new window took puts the keyboard's state as the X server has it (no Shift),
    // which read between a Shift and its Tab would lose the Shift.
    ASSERT_TRUE(PumpUntilQuiet());
  }

  GroupForm form;
};

struct Step {
  WORD key;
  bool shift;
  const char* focus;    // where the focus is after the key
  const char* checked;  // the checked radio buttons after it
  std::array<int, 3> clicks;
};

// Steps one after the other, from the focus on the check box and the first button checked.
void Walk(GroupForm& form, const Step* steps, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const Step& s = steps[i];
    SCOPED_TRACE(testing::Message() << "step " << i << ": key " << s.key << (s.shift ? " with Shift" : ""));
    ASSERT_TRUE(PressRealKey(s.key, s.shift));
    // The walk goes on from where the focus is: once it is lost, the steps after say nothing.
    ASSERT_TRUE(PumpUntil([&] { return NameOf(form, GetFocus()) == s.focus; },
                          std::string("the focus is on ") + s.focus))
        << "it is on " << NameOf(form, GetFocus()) << ", checked " << CheckedOf(form);
    // The key's own messages handled to the end before the state is read.
    ASSERT_TRUE(PumpUntilQuiet());
    EXPECT_EQ(NameOf(form, GetFocus()), s.focus);
    EXPECT_EQ(CheckedOf(form), s.checked);
    EXPECT_EQ(form.clicks, s.clicks);
  }
}

TEST_F(RadioGroup, TabStopsAtTheCheckedButtonAndArrowsChooseRoundTheGroup) {
  ShowWithTheFocusOn(form.box);
  const Step steps[] = {
      {VK_TAB, false, "radio 1", "1", {0, 0, 0}},
      {VK_TAB, false, "the button after", "1", {0, 0, 0}},
      {VK_TAB, true, "radio 1", "1", {0, 0, 0}},
      {VK_DOWN, false, "radio 2", "2", {0, 1, 0}},
      {VK_DOWN, false, "radio 3", "3", {0, 1, 1}},
      // 5
      {VK_DOWN, false, "radio 1", "1", {1, 1, 1}},
      {VK_UP, false, "radio 3", "3", {1, 1, 2}},
      {VK_LEFT, false, "radio 2", "2", {1, 2, 2}},
      {VK_RIGHT, false, "radio 3", "3", {1, 2, 3}},
      {VK_TAB, false, "the button after", "3", {1, 2, 3}},
      // 10
      {VK_TAB, true, "radio 3", "3", {1, 2, 3}},
      {VK_TAB, true, "the check box", "3", {1, 2, 3}},
  };
  Walk(form, steps, std::size(steps));
}

TEST_F(RadioGroup, ArrowsPassOverADisabledButtonAndAProgramCheckMovesTheTabStop) {
  form.radio[1].SetEnabled(false);
  // Chosen by the program, not the user: no click, but the Tab stop is the checked button.
  form.radio[2].SetChecked(true);
  ShowWithTheFocusOn(form.box);
  const Step steps[] = {
      {VK_TAB, false, "radio 3", "3", {0, 0, 0}},      {VK_UP, false, "radio 1", "1", {1, 0, 0}},
      {VK_UP, false, "radio 3", "3", {1, 0, 1}},       {VK_DOWN, false, "radio 1", "1", {2, 0, 1}},
      {VK_TAB, true, "the check box", "1", {2, 0, 1}},
  };
  Walk(form, steps, std::size(steps));
}

// The group with no button checked is still one Tab stop, its first button, which the focus
// coming there by the keyboard chooses.
TEST_F(RadioGroup, AGroupWithNothingCheckedIsEnteredAtItsFirstButtonWhichIsChosen) {
  form.radio[0].SetChecked(false);
  ShowWithTheFocusOn(form.after);
  const Step steps[] = {
      {VK_TAB, true, "radio 1", "1", {1, 0, 0}},
      {VK_DOWN, false, "radio 2", "2", {1, 1, 0}},
      {VK_TAB, true, "the check box", "2", {1, 1, 0}},
      {VK_TAB, false, "radio 2", "2", {1, 1, 0}},
  };
  Walk(form, steps, std::size(steps));
}

// A click of the real mouse chooses the button once: its focus, which comes with the click, is
// not a second choice.
TEST_F(RadioGroup, AClickChoosesOnce) {
  ShowWithTheFocusOn(form.box);
  RECT r = WindowRectOf(form.radio[1].Handle());
  const int x = r.left + 8, y = (r.top + r.bottom) / 2;
  ASSERT_TRUE(SendMouse(0, x, y) && SendMouse(MOUSEEVENTF_LEFTDOWN, x, y) &&
              SendMouse(MOUSEEVENTF_LEFTUP, x, y));
  EXPECT_TRUE(PumpUntil([&] { return form.radio[1].Checked(); }, "the clicked button is checked"));
  ASSERT_TRUE(PumpUntilQuiet());
  EXPECT_EQ(NameOf(form, GetFocus()), "radio 2");
  EXPECT_EQ(CheckedOf(form), "2");
  EXPECT_EQ(form.clicks, (std::array<int, 3>{0, 1, 0}));
}

// A press on a button that the hand takes off it before letting go is no click: the button
// has the focus, as it took it at the press, and nothing is chosen; nor when another window is
// activated and put away, and the activation that comes back gives the focus back to the button.
TEST_F(RadioGroup, APressLetGoOffTheButtonChoosesNothingNorDoesTheFocusComingBack) {
  ShowWithTheFocusOn(form.box);
  RECT r = WindowRectOf(form.radio[1].Handle());
  const int x = r.left + 8, y = (r.top + r.bottom) / 2;
  RECT f = WindowRectOf(form.Handle());
  const int awayX = f.right - 20, awayY = f.bottom - 20;
  ASSERT_TRUE(SendMouse(0, x, y) && SendMouse(MOUSEEVENTF_LEFTDOWN, x, y) && SendMouse(0, awayX, awayY) &&
              SendMouse(MOUSEEVENTF_LEFTUP, awayX, awayY));
  EXPECT_TRUE(
      PumpUntil([&] { return GetFocus() == form.radio[1].Handle(); }, "the pressed button has the focus"));
  ASSERT_TRUE(PumpUntilQuiet());
  EXPECT_EQ(CheckedOf(form), "1");
  EXPECT_EQ(form.clicks, (std::array<int, 3>{0, 0, 0}));

  forms::Form other;
  other.SetCaption("Άλλο παράθυρο");
  other.SetBounds(0, 0, 200, 100);
  other.Show();
  ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == other.Handle(); }, "the other window is active"));
  // Put away again: the activation comes back to the form.
  other.Hide();
  ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == form.Handle(); }, "the form is active again"));
  EXPECT_TRUE(PumpUntil([&] { return GetFocus() == form.radio[1].Handle(); },
                        "the focus is back on the pressed button"));
  ASSERT_TRUE(PumpUntilQuiet());
  EXPECT_EQ(CheckedOf(form), "1");
  EXPECT_EQ(form.clicks, (std::array<int, 3>{0, 0, 0}));
}

}  // namespace

// Where a form puts the focus: every showing starts in the form's active control (else its
// first tab stop), whatever had the focus when it was last put away; within one showing, an
// activation (a message box closed, another window clicked and this one clicked back) gives
// the focus back to the control that had it.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "forms/application.h"
#include "forms/button.h"
#include "forms/core/message_service.h"
#include "forms/core/text.h"
#include "forms/edit.h"
#include "forms/form.h"
#include "tests/support/gui_driver.h"
#include "tests/support/wait.h"
#include "tests/support/window_lookup.h"

using namespace testing_support;

namespace {

const wchar_t kCaption[] = L"Εστίαση δοκιμής";

class FocusForm : public forms::Form {
 public:
  FocusForm() : first(this), second(this), ok(this) {
    SetBorderStyle(forms::BorderStyle::Dialog);
    SetCaption(forms::Narrow(kCaption));
    SetPosition(forms::FormPosition::ScreenCenter);
    SetClientSize(300, 200);
    first.SetBounds(16, 16, 200, 24);
    first.SetTabOrder(0);
    second.SetBounds(16, 56, 200, 24);
    second.SetTabOrder(1);
    ok.SetKind(forms::BitBtnKind::OK);
    ok.SetBounds(16, 120, 100, 33);
    ok.SetTabOrder(2);
  }
  forms::Edit first;
  forms::Edit second;
  forms::BitBtn ok;
};

std::string NameOf(const FocusForm& form, HWND focus) {
  if (focus == form.first.Handle()) return "the first edit";
  if (focus == form.second.Handle()) return "the second edit";
  if (focus == form.ok.Handle()) return "OK";
  if (!focus) return "nothing";
  return forms::Narrow(ClassName(focus)) + " \"" + forms::ToUtf8(forms::Narrow(WindowText(focus))) + "\"";
}

// A left click of the real mouse at a point of the screen.
::testing::AssertionResult RealClick(POINT at) {
  if (SendMouse(0, at.x, at.y) && SendMouse(MOUSEEVENTF_LEFTDOWN, at.x, at.y) &&
      SendMouse(MOUSEEVENTF_LEFTUP, at.x, at.y)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "the mouse did not click at " << at.x << ", " << at.y;
}

POINT CentreOf(HWND w) {
  RECT r = WindowRectOf(w);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class FormFocus : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::Application::Get().Initialize();
    forms::Application::Get().ResetTerminated();
  }
  void TearDown() override { forms::Application::Get().ResetTerminated(); }

  // Pumps until `control` has the focus; the failure says where it is instead.
  ::testing::AssertionResult FocusComesTo(const FocusForm& form, const forms::Control& control) {
    ::testing::AssertionResult waited = PumpUntil([&] { return GetFocus() == control.Handle(); },
                                                  "the focus is on " + NameOf(form, control.Handle()));
    if (!waited) waited << "; it is on " << NameOf(form, GetFocus());
    return waited;
  }
};

// The form put away with the focus on OK, the way a click on OK leaves it, and shown again:
// the showing starts in the active control, and the focus does not pass through OK on its way
// there (OK is neither entered nor left: a handler of the control the form was left in, an
// edit's check on exit say, does not run at the next showing).
TEST_F(FormFocus, EachShowingStartsInTheActiveControlWhateverHadTheFocusBefore) {
  struct Case {
    const char* name;
    bool activeIsSecond;   // activeControl names the second edit; else none (the first tab stop)
    bool enabledInOnShow;  // the active control is disabled until onShow enables it
    bool modal;            // shown modally and closed by a real click on OK; else shown and hidden
  };
  const Case cases[] = {
      {"no active control, shown and hidden", false, false, false},
      {"the second edit active, shown and hidden", true, false, false},
      {"the second edit active once onShow enables it, shown and hidden", true, true, false},
      {"no active control, modal, closed by a click on OK", false, false, true},
      // 5
      {"the second edit active, modal, closed by a click on OK", true, false, true},
      {"the second edit active once onShow enables it, modal, closed by a click on OK", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FocusForm form;
    if (c.activeIsSecond) form.activeControl = &form.second;
    if (c.enabledInOnShow) form.onShow = [&] { form.second.SetEnabled(true); };
    std::atomic<int> okLeft{0};
    form.ok.onExit = [&] { ++okLeft; };
    const forms::Control& expected =
        c.activeIsSecond ? static_cast<forms::Control&>(form.second) : form.first;
    for (int showing = 1; showing <= 2; ++showing) {
      SCOPED_TRACE(testing::Message() << "showing " << showing);
      if (c.enabledInOnShow) form.second.SetEnabled(false);
      okLeft = 0;
      if (!c.modal) {
        form.Show();
        ASSERT_TRUE(FocusComesTo(form, expected));
        EXPECT_EQ(okLeft, 0) << "the focus passed through OK";
        form.ok.SetFocus();
        ASSERT_TRUE(FocusComesTo(form, form.ok));
        form.Hide();
        // What the display says back about the hiding handled before the next showing, as it
        // is in the moment a user takes to open the form again: Wine, told late that the
        // hidden window lost the X focus, would take the activation from the new showing.
        ASSERT_TRUE(PumpUntilQuiet());
        continue;
      }
      form.ok.onClick = [&] { form.SetModalResult(forms::mrOk); };
      std::string focusAtStart;
      int okLeftAtStart = -1;
      bool clicked = false;
      Driver d([&] {
        HWND w = WaitForTopWindow(kCaption);
        if (!w) return;
        // The focus as the form's thread leaves it once the showing is done (a message sent
        // to the form is handled by the modal loop only).
        const DWORD thread = GetWindowThreadProcessId(w, nullptr);
        if (SendMessageTimeoutW(w, WM_NULL, 0, 0, SMTO_BLOCK, 3000, nullptr) &&
            WaitUntil([&] { return FocusOf(thread) != nullptr; }, "the form's thread has a focus")) {
          focusAtStart = NameOf(form, FocusOf(thread));
          okLeftAtStart = okLeft;
          // Each showing's click at its own point of the button: two clicks at one point in
          // quick succession are a double click, which is no click of a button's.
          POINT at = CentreOf(form.ok.Handle());
          at.x += showing == 1 ? -20 : 20;
          clicked = RealClick(at);
        }
        // Closed all the same when the click did not close it, so that the case can fail.
        if (!WaitUntil([&] { return !IsWindowVisible(w); }, "the form is closed"))
          PostMessageW(w, WM_CLOSE, 0, 0);
      });
      int result = form.ShowModal();
      d.Join();
      ASSERT_TRUE(PumpUntilQuiet());
      ASSERT_TRUE(clicked);
      EXPECT_EQ(result, forms::mrOk);
      EXPECT_EQ(focusAtStart, NameOf(form, expected.Handle()));
      EXPECT_EQ(okLeftAtStart, 0) << "the focus passed through OK";
    }
  }
}

// Within one showing: the focus put on the second edit, the form left and come back to.
TEST_F(FormFocus, WithinOneShowingTheFocusComesBackWhereItWas) {
  struct Case {
    const char* name;
    bool messageBox;  // a message box shown from the form and answered; else another form
                      // shown over it and the form clicked back
  };
  const Case cases[] = {
      {"a message box answered", true},
      {"another window shown, the form clicked back", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FocusForm form;
    form.Show();
    ASSERT_TRUE(FocusComesTo(form, form.first));
    form.second.SetFocus();
    ASSERT_TRUE(FocusComesTo(form, form.second));
    if (c.messageBox) {
      std::wstring said;
      Driver d([&] { said = AnswerProcessMessage(GetCurrentProcessId(), L"Ειδοποίηση"); });
      forms::PlatformMessageBox("Ειδοποίηση", "Μήνυμα δοκιμής", MB_OK);
      d.Join();
      EXPECT_EQ(said, L"Μήνυμα δοκιμής");
    } else {
      forms::Form other;
      other.SetCaption("Άλλο παράθυρο");
      other.SetBounds(0, 0, 200, 100);
      other.Show();
      ASSERT_TRUE(
          PumpUntil([&] { return GetActiveWindow() == other.Handle(); }, "the other window is active"));
      // A click on the form's own background, away from its controls.
      RECT r = WindowRectOf(form.Handle());
      ASSERT_TRUE(RealClick({r.right - 20, r.bottom - 20}));
      ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == form.Handle(); }, "the form is active again"));
    }
    EXPECT_TRUE(FocusComesTo(form, form.second));
    form.Hide();
  }
}

}  // namespace

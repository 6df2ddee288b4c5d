// The five message-box exports in-process, with the library's box seam recording what each
// call would show and answering as the user would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library_in_process.h"
#include "tests/support/seam_box_recorder.h"
#include "stand_in_host.h"
#include "system_services/host/host_interface.h"
#include "system_services/dialogs/message_dialogs.h"

using namespace rxsystem;

namespace {

using BoxExport = int32_t(__stdcall*)(const HostContext*, int32_t, int32_t, const char*, const char*);

// One row per export: its name for tracing, the function called directly in-process, and the icon
// flag its box must carry on top of the button flags.
struct Family {
  const char* name;
  BoxExport call;
  UINT icon;
} const kFamily[] = {
    {"SysMessage", SysMessage, 0},
    {"SysInfoMessage", SysInfoMessage, MB_ICONINFORMATION},
    {"SysWarningMessage", SysWarningMessage, MB_ICONEXCLAMATION},
    {"SysErrorMessage", SysErrorMessage, MB_ICONHAND},
    {"SysQuestionMessage", SysQuestionMessage, MB_ICONQUESTION},
};

// The recorder stands in for the box seam, keeping each box's flags, owner, caption and text and
// replying with `answer`. The context is the one every export receives.
class MessageBoxes : public rxsystem_tests::LibraryInProcess {
 protected:
  testing_support::SeamBoxRecorder recorder;
  HostContext context = Context();
};

TEST_F(MessageBoxes, ButtonsDefaultAndAnswers) {
  // buttonType selects the button set 0 to 4. defaultButton maps to MB_DEFBUTTON2 or MB_DEFBUTTON3
  // only when it is 2 or 3 and that button exists. The result counts the pressed button from 1 in
  // the box's own order.
  struct Case {
    int32_t buttonType;
    int32_t defaultButton;
    int answer;  // what the platform's box returns
    UINT flags;  // without the icon
    int32_t result;
  } cases[] = {
      {0, 0, IDOK, MB_OK, 1},
      {0, 0, 0, MB_OK, 1},  // even a box that could not be shown
      {1, 1, IDOK, MB_OKCANCEL, 1},
      {1, 2, IDCANCEL, MB_OKCANCEL | MB_DEFBUTTON2, 2},
      {2, 0, IDYES, MB_YESNO, 1},
      // 5
      {2, 2, IDNO, MB_YESNO | MB_DEFBUTTON2, 2},
      {3, 3, IDYES, MB_YESNOCANCEL | MB_DEFBUTTON3, 1},
      {3, 3, IDNO, MB_YESNOCANCEL | MB_DEFBUTTON3, 2},
      {3, 3, IDCANCEL, MB_YESNOCANCEL | MB_DEFBUTTON3, 3},
      {3, 4, IDCANCEL, MB_YESNOCANCEL, 3},
      // 10
      {4, 1, IDRETRY, MB_RETRYCANCEL, 1},
      {4, -2, IDCANCEL, MB_RETRYCANCEL, 2},
  };
  // Every family is run through every row, so the button, default and answer mapping is the same
  // for all five exports; only the icon flag differs.
  for (const Family& f : kFamily) {
    int row = 0;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(f.name) + " row " + std::to_string(row++));
      // Cleared each row so the single-box check counts only this call's box.
      recorder.boxes.clear();
      recorder.answer = c.answer;
      // The row with answer 0 (a box that failed to show) still answers 1 for an OK box.
      EXPECT_EQ(f.call(&context, c.buttonType, c.defaultButton, "Title", "Message"), c.result);
      ASSERT_EQ(recorder.boxes.size(), 1u);
      EXPECT_EQ(recorder.boxes[0].flags, c.flags | f.icon);
      // The owner is the host window. LastHostWindow, checked below, is left holding that same
      // handle after the call.
      EXPECT_EQ(recorder.boxes[0].owner, window.Handle()) << "the host window owns the author's box";
      EXPECT_EQ(recorder.boxes[0].caption, "Title");
      EXPECT_EQ(recorder.boxes[0].text, "Message");
      EXPECT_EQ(LastHostWindow, window.Handle());
    }
  }
}

TEST_F(MessageBoxes, AbsentTextsShowEmpty) {
  // Null caption and text reach the box as empty strings rather than failing the call.
  SysInfoMessage(&context, 0, 0, nullptr, nullptr);
  ASSERT_EQ(recorder.boxes.size(), 1u);
  EXPECT_EQ(recorder.boxes[0].caption, "");
  EXPECT_EQ(recorder.boxes[0].text, "");
}

TEST_F(MessageBoxes, InvalidButtonTypeIsReported) {
  // -1, 5 and the largest int32 all fall outside the five button sets.
  for (int32_t type : {-1, 5, 0x7FFFFFFF}) {
    for (const Family& f : kFamily) {
      SCOPED_TRACE(std::string(f.name) + " type " + std::to_string(type));
      recorder.boxes.clear();
      // Erased each time because the second half of the loop body sets it, and the first half
      // expects the error box to be shown.
      store.Erase("TLHideErrors");
      EXPECT_EQ(f.call(&context, type, 0, "Title", "Message"), -1);
      ASSERT_EQ(recorder.boxes.size(), 1u) << "the error box only";
      EXPECT_EQ(recorder.boxes[0].text, "Missing or invalid parameter passed to function.");
      EXPECT_EQ(recorder.boxes[0].caption, "RXSystem UCD Error");

      recorder.boxes.clear();
      // With TLHideErrors set, no box is shown; the error text goes to TLLastError instead. It is
      // erased afterwards so the next iteration checks a fresh write.
      store.Set("TLHideErrors", 1);
      EXPECT_EQ(f.call(&context, type, 0, "Title", "Message"), -1);
      EXPECT_TRUE(recorder.boxes.empty());
      EXPECT_EQ(store.Text("TLLastError"), "Missing or invalid parameter passed to function.");
      store.Erase("TLLastError");
    }
  }
}

}  // namespace

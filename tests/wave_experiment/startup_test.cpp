// Kelmora2 starting: the main window as designed, the one-time set-up, the data file read at
// start and written back, and a missing or malformed file ending the program after its
// message.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <atomic>
#include <variant>

#include "forms/core/message_service.h"
#include "tests/support/gui_driver.h"
#include "tests/support/wait.h"
#include "tests/wave_experiment/main_window_fixture.h"
#include "toolkit/charakas.h"
#include "toolkit/okgraph3.h"

using namespace kelmora_test;
using testing_support::MessageRecorder;

namespace {

// A ControlSlot is a variant of pointers to the form's members. std::visit applies whichever
// pointer the slot holds to `form` and calls get() on the member it names, so every alternative
// must name a member whose get() yields a pointer that converts to forms::Control*.
forms::Control* ControlOf(Unit1::TForm1& form, const Unit1::ControlSlot& slot) {
  return std::visit([&](auto member) -> forms::Control* { return (form.*member).get(); }, slot);
}

// Starting on the fixture file must show no message and run the set-up. The window, the set-up's
// values, the graph's settings and the file's contents are then compared with the program's
// control table and with the fixture.
TEST_F(MainWindow, StartsOnTheDataFileWithTheDesignedWindow) {
  MessageRecorder messages;
  Start();
  // Any message here means the file was not taken, and TextUtf8(0) prints the first message to
  // show why.
  ASSERT_EQ(messages.Count(), 0u) << messages.TextUtf8(0);
  EXPECT_TRUE(Unit1::SetupDone);
  EXPECT_FALSE(forms::Application::Get().Terminated());

  EXPECT_EQ(form->Caption(), "Ταχύτητα Διάδοσης Κυμάτων");
  EXPECT_EQ(form->ClientWidth(), 792);
  EXPECT_EQ(form->ClientHeight(), 573);
  // Every control of the table where the table puts it, enabled and shown as it says.
  for (const Unit1::ControlRow& row : program.Controls()) {
    forms::Control* c = ControlOf(*form, row.control);
    ASSERT_NE(c, nullptr);
    SCOPED_TRACE(forms::ToUtf8(row.caption) + " at " + std::to_string(row.left) + "," +
                 std::to_string(row.top));
    // The ruler panel is skipped here because its size is checked further down against the
    // set-up's values, not against its table row.
    if (c != form->charakas_Panel.get()) {
      EXPECT_EQ(c->Left(), row.left);
      EXPECT_EQ(c->Top(), row.top);
      EXPECT_EQ(c->Width(), row.width);
      EXPECT_EQ(c->Height(), row.height);
    }
    // The options field is a bit mask. A row with kStartsDisabled must start disabled and one
    // without it enabled, and kHidden works the same way for visibility.
    EXPECT_EQ(c->Enabled(), !(row.options & Unit1::kStartsDisabled));
    EXPECT_EQ(c->Visible(), !(row.options & Unit1::kHidden));
    // A row with an empty caption sets no text, so the control's text is checked only when the row
    // gives one.
    if (*row.caption) {
      EXPECT_EQ(c->Text(), row.caption);
    }
    // A fontHeight of zero leaves the font unchecked. Otherwise both the height and the style must
    // match the row.
    if (row.fontHeight) {
      EXPECT_EQ(c->Font().height, row.fontHeight);
      EXPECT_EQ(c->Font().style, row.fontStyle);
    }
    EXPECT_EQ(c->Font().charset, forms::kGreekCharset);
  }
  EXPECT_TRUE(form->showline_CheckBox->Checked());
  EXPECT_TRUE(form->egkarsia_radiobutton->Checked());
  EXPECT_FALSE(form->diamhkh_RadioButton->Checked());
  // These are compared as raw pointers: the form's cancel button must be the very object that
  // exit_button owns.
  EXPECT_EQ(form->cancelButton, form->exit_button.get());

  // The set-up's ranges, positions and texts.
  struct Bar {
    forms::TrackBar* bar;
    forms::Edit* edit;
    int min, max, position;
    const char* text;
  };
  // Each bar is checked through the wrapper and through TBM_ messages to its window, so the two
  // must agree. The edit shows the position divided by 100: 350 gives "3.5", 40 gives "0.4" and 25
  // gives "0.25".
  const Bar bars[] = {{form->E_TrackBar.get(), form->E_edit.get(), 30, 1000, 350, "3.5"},
                      {form->d_TrackBar.get(), form->d_edit.get(), 10, 300, 40, "0.4"},
                      {form->v_TrackBar.get(), form->v_Edit.get(), 3, 200, 25, "0.25"}};
  for (const Bar& b : bars) {
    SCOPED_TRACE(b.text);
    EXPECT_EQ(b.bar->Min(), b.min);
    EXPECT_EQ(b.bar->Max(), b.max);
    EXPECT_EQ(b.bar->Position(), b.position);
    EXPECT_EQ(SendMessageW(b.bar->Handle(), TBM_GETRANGEMIN, 0, 0), b.min);
    EXPECT_EQ(SendMessageW(b.bar->Handle(), TBM_GETRANGEMAX, 0, 0), b.max);
    EXPECT_EQ(SendMessageW(b.bar->Handle(), TBM_GETPOS, 0, 0), b.position);
    EXPECT_EQ(b.edit->Text(), b.text);
  }
  // The unit-level values must equal the edits' texts, which is the position divided by 100.
  EXPECT_DOUBLE_EQ(Unit1::Force, 3.5);
  EXPECT_DOUBLE_EQ(Unit1::Density, 0.4);
  EXPECT_DOUBLE_EQ(Unit1::Frequency, 0.25);
  EXPECT_EQ(Unit1::TimeStep, 0);
  EXPECT_EQ(Unit1::CreditClicks, 1);

  // The graph on Panel1 and the ruler on its plot panel, limited at the pixel of x = 0.
  EXPECT_EQ(okgraph3::CurrentWidgets().HostPanel, form->Panel1.get());
  EXPECT_EQ(okgraph3::GetXMin(), -10);
  EXPECT_EQ(okgraph3::GetXMax(), 100);
  EXPECT_EQ(okgraph3::GetYMin(), -50);
  EXPECT_EQ(okgraph3::GetYMax(), 50);
  EXPECT_EQ(okgraph3::GetXGridStep(), 10);
  EXPECT_EQ(okgraph3::GetYGridStep(), 10);
  EXPECT_EQ(Unit1::MarkerSize, 4);
  EXPECT_EQ(charakas::RulerParent, okgraph3::GetPlotPanel());
  EXPECT_EQ(charakas::RulerPanel, form->charakas_Panel.get());
  // Moving the pen to the graph point (0, 0) puts it on the pixel of x = 0. Since the x range
  // starts at -10, that pixel lies inside the plot and not at its left edge.
  okgraph3::GraphMoveTo(0, 0);
  EXPECT_EQ(charakas::RulerLeftLimit, okgraph3::GetPenX());
  EXPECT_EQ(charakas::RulerRightMargin, 2);
  EXPECT_EQ(form->charakas_Panel->Width(), 97);
  EXPECT_EQ(form->charakas_Panel->Height(), 9);
  EXPECT_FALSE(form->charakas_Panel->Visible());

  // What the file holds.
  EXPECT_EQ(Unit1::Question1, "Πώς εξαρτάται η ταχύτητα από τη δύναμη;");
  // The fixture's second answer is one empty line, so the list holds one empty string rather than
  // being empty.
  EXPECT_EQ(Unit1::Answer1Lines, (Unit1::StringList{"Αυξάνεται με τη δύναμη."}));
  EXPECT_EQ(Unit1::Answer2Lines, (Unit1::StringList{""}));
  EXPECT_EQ(Unit1::GridRows, 3);
  EXPECT_EQ(Unit1::GridCols, 4);
  // Cells are kept as text, including ones that are not numbers, such as "Ε1" and "x".
  EXPECT_EQ(Unit1::Measurements.Cell(1, 3, 1), "11.8");
  EXPECT_EQ(Unit1::Measurements.Cell(2, 1, 1), "Ε1");
  EXPECT_EQ(Unit1::Measurements.Cell(2, 3, 2), "x");
  // A file that has just been read counts as unchanged.
  EXPECT_FALSE(form->DataChanged());
}

TEST_F(MainWindow, LaterActivationsRunNoSecondSetUp) {
  MessageRecorder messages;
  Start();
  forms::Panel* plot = okgraph3::GetPlotPanel();
  // Both values differ from what the set-up puts there (position 350 and the file's question), so
  // a second set-up would overwrite them and the checks below would fail.
  form->E_TrackBar->SetPosition(500);
  Unit1::Question1 = "άλλη";
  // Another window of the program takes the activation and gives it back.
  forms::Form other;
  other.Show();
  ASSERT_TRUE(testing_support::PumpUntil([&] { return GetActiveWindow() == other.Handle(); },
                                         "the other window has taken the activation"));
  form->Show();
  ASSERT_TRUE(testing_support::PumpUntil([&] { return GetActiveWindow() == form->Handle(); },
                                         "the main window has the activation back"));
  Settle();
  // The same plot panel object means the graph was not built again.
  EXPECT_EQ(okgraph3::GetPlotPanel(), plot);
  EXPECT_EQ(form->E_TrackBar->Position(), 500);
  EXPECT_EQ(Unit1::Question1, "άλλη");
  EXPECT_EQ(Unit1::Answer1Lines.size(), 1u);
  EXPECT_EQ(messages.Count(), 0u);
}

// Each case must give exactly one button-less Greek box with its caption, end the program, and
// still leave SetupDone set.
TEST_F(MainWindow, FileProblemsGiveTheirMessageAndEndTheProgram) {
  struct Case {
    const char* name;
    bool exists;
    std::string bytes;
    const char* text;
    size_t answers1;  // what was read before the failure stays
  };
  const Case cases[] = {
      {"missing", false, "", "Το αρχείο δεδομένων δεν βρέθηκε.", 0},
      {"ends inside answer 1", true, "Q\r\n----------\r\nα\r\n", "Λάθος τιμές στο αρχείο δεδομένων.", 1},
      {"bad count", true,
       "Q\r\n----------\r\nα\r\n----------\r\nQ2\r\n----------\r\nβ\r\n----------\r\nδύο\r\n",
       "Λάθος τιμές στο αρχείο δεδομένων.", 1},
      {"a folder of that name", true, "", "Το αρχείο δεδομένων δεν βρέθηκε.", 0},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(testing::Message() << "row " << i << ": " << c.name);
    // Without this reset, SetupDone from the previous case would satisfy Start's wait before the
    // new file is read.
    ResetProgram();
    std::wstring name = folder.File(L"case" + std::to_wstring(i));
    // This ties to row 3 by its index, so reordering the rows breaks it. A folder with the data
    // file's name must give the same message as a missing file.
    if (c.exists && i == 3) {
      CreateDirectoryW(name.c_str(), nullptr);
    } else if (c.exists) {
      WriteFileBytes(name, c.bytes);
    }
    Unit1::DataFileArgument = name;
    MessageRecorder messages;
    Start();
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.messages[0].kind, forms::MessageKind::GreekConfirm);
    EXPECT_EQ(messages.messages[0].caption, "Σφάλμα ανάγνωσης");
    EXPECT_EQ(messages.messages[0].text, c.text);
    EXPECT_EQ(messages.messages[0].buttons, 0u);
    EXPECT_TRUE(forms::Application::Get().Terminated());
    EXPECT_TRUE(Unit1::SetupDone);
    // Row 1 ends inside answer 1, and row 2 has a non-number where a count goes. In both, the line
    // "α" read before the failure is kept.
    EXPECT_EQ(Unit1::Answer1Lines.size(), c.answers1);
    // This removes row 3's folder. For the other rows the name is a file or absent, and the call
    // fails without effect.
    RemoveDirectoryW(name.c_str());
  }
}

// The message box of the reader re-activates the main window while the set-up still runs:
// the set-up goes on once, and the file is read once.
TEST_F(MainWindow, TheReadersRealMessageBoxStartsNoSecondSetUp) {
  // The file ends inside answer 1, so the reader shows its error box during the set-up.
  WriteFileBytes(dataFile, "Q\r\n----------\r\nα\r\n");
  std::atomic<int> boxes{0};
  std::atomic<bool> driverDone{false};
  // The driver looks for up to five boxes. It waits the usual time for the first and 600 ms for
  // each later one, clicks OK and waits for the box to hide. A second box would mean the
  // re-activation it causes ran the set-up again.
  testing_support::Driver d([&] {
    for (int i = 0; i < 5; ++i) {
      // The first box within the usual wait; a second one, which must not come, would come at once.
      HWND w =
          testing_support::WaitForTopWindow(L"Σφάλμα ανάγνωσης", i == 0 ? testing_support::kWaitMs : 600);
      if (!w) break;
      ++boxes;
      testing_support::ClickChild(testing_support::ChildWithText(w, L"OK"));
      const auto gone = testing_support::WaitUntil([&] { return !IsWindowVisible(w); },
                                                   "the reading-error box has gone after its OK was clicked");
      // A box that stays visible is recorded as a failure, and the driver stops looking.
      if (!gone) {
        testing_support::GiveUp(gone);
        break;
      }
    }
    driverDone = true;
  });
  // Start pumps until SetupDone. The box is shown inside the set-up and answered by the driver
  // from its own thread.
  Start();
  // The driver reads window captions, which this thread answers: pump until it gives up
  // waiting for a second box.
  ASSERT_TRUE(testing_support::PumpUntil([&] { return driverDone.load(); },
                                         "the driver has answered the box and stopped looking for another",
                                         testing_support::kWaitMs + 5000));
  d.Join();
  // One box, and answer 1 holding "α" once, show that the file was read a single time.
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(Unit1::Answer1Lines, (Unit1::StringList{"α"}));
  EXPECT_TRUE(Unit1::SetupDone);
  EXPECT_TRUE(forms::Application::Get().Terminated());
}

TEST_F(MainWindow, WritesTheDataFileBackAndAFailedWriteKeepsTheOldFile) {
  MessageRecorder messages;
  Start();
  // One answer line is exactly the separator text. The written file is then expected to hold a
  // separator line with a trailing space.
  Unit1::Answer2Lines = {"νέα απάντηση", "----------"};
  Unit1::Measurements.Cell(1, 2, 2) = "0.25";
  EXPECT_TRUE(form->DataChanged());
  form->WriteDataFile();
  std::string written = ReadFileBytes(dataFile);
  EXPECT_EQ(written, Unit1::FormatDataFile(Unit1::kWaveDataFilePolicy, Unit1::Questions, Unit1::Measurements,
                                           Unit1::GridRows, Unit1::GridCols));
  EXPECT_NE(written.find("---------- \r\n"), std::string::npos);
  EXPECT_FALSE(form->DataChanged());
  // A single file in the folder means no temporary file was left beside the data file.
  EXPECT_EQ(folder.CountFiles(), 1);

  // Held open by another program: nothing replaces it, no temporary file stays behind, and
  // the save tells the student why in Greek, and nothing else.
  Unit1::Question1 = "αλλαγμένη";
  // Share mode 0 refuses any other open while this handle is held, so the program's write must
  // fail.
  HANDLE held = CreateFileW(dataFile.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  // Called directly, WriteDataFile throws on failure, while the button's handler reports the
  // failure instead.
  EXPECT_ANY_THROW(form->WriteDataFile());
  // The button is enabled by hand so the click reaches its handler, whatever the failed write left
  // it at.
  form->save_BitBtn->SetEnabled(true);
  // Clearing the recorder leaves only the button's report to be counted.
  messages.Clear();
  SendMessageW(form->save_BitBtn->Handle(), BM_CLICK, 0, 0);
  // The handle is closed only after the click, so the whole save runs against the locked file.
  CloseHandle(held);
  EXPECT_EQ(ReadFileBytes(dataFile), written);
  EXPECT_EQ(folder.CountFiles(), 1);
  // The failed save keeps the changed question marked as unsaved.
  EXPECT_TRUE(form->DataChanged());
  ASSERT_EQ(messages.Count(), 1u);
  EXPECT_EQ(messages.messages[0].kind, forms::MessageKind::GreekConfirm);
  EXPECT_EQ(messages.messages[0].caption, "2ο Πείραμα");
  EXPECT_EQ(messages.messages[0].text,
            "Τα δεδομένα δεν αποθηκεύτηκαν. Το αρχείο δεδομένων χρησιμοποιείται από άλλο "
            "πρόγραμμα.")
      << messages.TextUtf8(0);
}

}  // namespace

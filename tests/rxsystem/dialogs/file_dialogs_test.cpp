// The open, save and folder prompts under the stand-in host, with the platform's own dialogs
// worked from a second thread: a name typed into the dialog's field and its Open or Save
// button pressed, the answer read as the host receives it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/authorware_host/stand_in_host.h"
#include "tests/rxsystem/library_boxes.h"
#include "tests/rxsystem/library_under_host.h"
#include "tests/support/file_bytes.h"
#include "tests/support/gui_driver.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/wait.h"

using namespace authorware_host;
using namespace rxsystem_tests;
using testing_support::WaitUntil;

namespace {

// Control ids that FindChild pairs with a window class: the Edit the driver types into, and the
// two ComboBoxes whose text and entries it records before pressing anything.
constexpr int kFileNameField = 0x47C;
constexpr int kFileTypes = 0x470;
constexpr int kLookIn = 0x471;

// Folds letters byte by byte, the way the expected answers are built. The cast to unsigned char
// keeps bytes above 0x7F from reaching tolower as negative values.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return s;
}

// Returns the first child window, at any depth, whose control id and class both match. Returns
// nullptr when none matches.
HWND FindChild(HWND dialog, const std::wstring& cls, int id) {
  struct Search {
    const std::wstring* cls;
    int id;
    HWND found;
  } s{&cls, id, nullptr};
  // Search travels through the LPARAM, because the callback is a plain function that cannot
  // capture.
  EnumChildWindows(
      dialog, [](HWND c, LPARAM lp) __attribute__((stdcall))->BOOL {
        auto* s = reinterpret_cast<Search*>(lp);
        if (GetDlgCtrlID(c) == s->id && testing_support::ClassName(c) == *s->cls) {
          s->found = c;
          // FALSE stops the enumeration at the first match, so a later child with the same id and
          // class is never taken.
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&s));
  return s.found;
}

std::vector<std::string> ComboEntries(HWND combo) {
  std::vector<std::string> entries;
  // A negative count such as CB_ERR runs the loop zero times and leaves the list empty.
  int count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char text[300] = {};
    // Each entry is copied into a zeroed 300-byte buffer and kept as a std::string.
    SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
    entries.emplace_back(text);
  }
  return entries;
}

// What the driver saw of the dialog before it typed and pressed the button.
struct Seen {
  // Set only once the driver has found the dialog, so a false value means no window with the title
  // ever appeared.
  bool shown = false;
  std::string lookIn;
  std::string field;
  std::vector<std::string> types;
};

class FileDialogs : public rxsystem_tests::LibraryUnderHost {
 protected:
  void SetUp() override {
    LibraryUnderHost::SetUp();
    // A fatal failure in the base SetUp leaves no host to call, so the folders are not made.
    if (HasFatalFailure()) return;
    CreateDirectoryA(data.c_str(), nullptr);
    CreateDirectoryA((base + "\\Out").c_str(), nullptr);
    // Three empty files whose names differ in case. The open tests type them back and expect the
    // folder lower-cased while multi-selected names keep their case.
    for (const char* name : {"One.TXT", "Two.txt", "THREE.dat"}) {
      testing_support::WriteFileBytes(data + "\\" + name, "");
    }
  }

  // Works the dialog titled `title` from a second thread while `call` runs the export: types
  // `name` into its file-name field and presses the default button (null name: Cancel);
  // `after` answers what the button raises.
  HostString Drive(const std::wstring& title, const char* name, const std::function<HostString()>& call,
                   const std::function<void()>& after = {}) {
    // The lambda runs on the driver's second thread while call() below blocks the test's thread
    // inside the modal dialog. It captures by reference, so seen is filled in before the export's
    // answer comes back.
    testing_support::Driver driver([&] {
      HWND dialog = testing_support::WaitForTopWindowOrGiveUp(title);
      // No window with that title: the driver stops here and the test fails on what it expected to
      // see.
      if (!dialog) return;
      seen.shown = true;
      seen.lookIn = WindowText(FindChild(dialog, L"ComboBox", kLookIn));
      HWND field = FindChild(dialog, L"Edit", kFileNameField);
      seen.field = WindowText(field);
      seen.types = ComboEntries(FindChild(dialog, L"ComboBox", kFileTypes));
      // A null name posts IDCANCEL, the same command the Cancel button sends.
      if (!name) {
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
      } else {
        // Replacing the field's text, rather than typing key by key, leaves only what `name` holds
        // for the dialog to read when OK arrives.
        SetWindowTextA(field, name);
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        // `after` runs only once OK has been posted, so it can answer a box raised by that press
        // (the overwrite question) while the dialog is still open.
        if (after) after();
      }
      // A press that leaves the dialog open makes the driver give up instead of waiting forever.
      if (auto closed = WaitUntil([&] { return !IsWindow(dialog); }, "the file dialog has closed"); !closed) {
        testing_support::GiveUp(closed);
      }
    });
    return call();
  }

  HostString Open(const std::string& directory, const char* types, int32_t multiple, const char* name) {
    // The title handed to the export is the one Drive waits for, so the two must stay equal. "txt"
    // is the default extension, and `multiple` is passed through as given.
    return Drive(L"Pick", name, [&] {
      return host.Call<HostString>("SysPromptOpenFileName", directory.c_str(), "Pick", types, "txt",
                                   multiple);
    });
  }

  // Members are initialised in declaration order: base reads scratch, and data reads base.
  testing_support::ScratchFolder scratch{"RxFiles"};
  const std::string base = scratch.Path();
  const std::string data = base + "\\Data";
  Seen seen;
};

TEST_F(FileDialogs, OpenAnswersTheLowerCasedPathInABlockOfItsLength) {
  // The trailing backslash on the folder still shows "Data" in the folder combo. The types string
  // is read as description, tab, pattern, each pair ending in CR, so the dialog lists two
  // descriptions.
  HostString r = Open(data + "\\", "Text files\tOne.TXT;*.txt\rAll files\t*.*\r", 0, "One.TXT");
  EXPECT_EQ(seen.lookIn, "Data");
  EXPECT_EQ(seen.types, (std::vector<std::string>{"Text files", "All files"}));
  ASSERT_TRUE(r.present);
  EXPECT_EQ(r.text, Lower(data) + "\\one.txt");
  // The block holds the text and its terminating NUL, nothing more.
  EXPECT_EQ(r.blockSize, r.text.size() + 1);
  EXPECT_TRUE(r.movable);
  EXPECT_EQ(r.lockCount, 0u);
}

TEST_F(FileDialogs, OpenWithSeveralFilesAnswersTheFolderAndEachNameOnALine) {
  struct Case {
    const char* typed;
    std::string answer;
  };
  const Case cases[] = {
      {"\"One.TXT\" \"Two.txt\" \"THREE.dat\"", Lower(data) + "\rOne.TXT\rTwo.txt\rTHREE.dat\r"},
      {"Two.txt", Lower(data) + "\\two.txt\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    HostString r = Open(data, "", 1, c.typed);
    // An empty types string still gives the dialog one "All Files (*.*)" entry.
    EXPECT_EQ(seen.types, (std::vector<std::string>{"All Files (*.*)"}));
    ASSERT_TRUE(r.present);
    EXPECT_EQ(r.text, c.answer);
    EXPECT_EQ(r.blockSize, r.text.size() + 1);
  }
}

TEST_F(FileDialogs, CancelAnswersNothingWithoutAMessage) {
  // Cancel in each of the three prompts answers no string. An empty traffic log shows the host was
  // sent nothing, and so no error box either.
  HostString open = Open(data, nullptr, 0, nullptr);
  EXPECT_TRUE(seen.shown);
  EXPECT_FALSE(open.present);
  HostString save = Drive(L"Keep", nullptr, [&] {
    return host.Call<HostString>("SysPromptSaveFileName", base.c_str(), "x.txt", "Keep", "", "", "");
  });
  EXPECT_FALSE(save.present);
  // The folder chooser is driven by its own Driver, because Drive reads file-dialog controls. It
  // is joined before the answer is checked.
  testing_support::Driver cancel([&] {
    if (HWND chooser = testing_support::WaitForTopWindowOrGiveUp(L"Dir")) {
      PostMessageA(chooser, WM_COMMAND, IDCANCEL, 0);
    }
  });
  HostString dir = host.Call<HostString>("SysPromptDirName", base.c_str(), "Dir", int32_t(0));
  cancel.Join();
  EXPECT_FALSE(dir.present);
  EXPECT_TRUE(host.window.traffic.empty());
}

TEST_F(FileDialogs, SaveProposesTheNameInTheFolderAndAddsTheExtension) {
  const std::string out = base + "\\Out";
  struct Case {
    std::string directory;
    const char* defaultName;
    const char* typed;  // null: the proposal is taken as it is
    std::string field;  // what the dialog's field shows first
    std::string answer;
  };
  const Case cases[] = {
      {out, "Report.txt", nullptr, "Report.txt", Lower(out) + "\\report.txt"},
      {out + "\\", "", "New", "*.*", Lower(out) + "\\new.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.directory);
    // With nothing to type, the driver types the field's first text back, so the proposal is
    // accepted as it stands.
    HostString r = Drive(L"Keep", c.typed ? c.typed : c.field.c_str(), [&] {
      return host.Call<HostString>("SysPromptSaveFileName", c.directory.c_str(), c.defaultName, "Keep",
                                   "not used", "Data files\t*.dat", "dat");
    });
    EXPECT_EQ(seen.lookIn, "Out");
    EXPECT_EQ(seen.field, c.field);
    ASSERT_TRUE(r.present);
    EXPECT_EQ(r.text, c.answer);
    // A save answer always comes in a 260-byte block, however short the path.
    EXPECT_EQ(r.blockSize, 260u);
  }
}

TEST_F(FileDialogs, SavingOverAnExistingFileAsksFirst) {
  // The existing file makes OK raise the platform's overwrite question, which `after` answers Yes
  // so the save goes through.
  testing_support::WriteFileBytes(base + "\\Out\\Report.txt", "");
  std::optional<AnsweredBox> question;
  HostString r = Drive(
      L"Keep", "Report.txt",
      [&] {
        return host.Call<HostString>("SysPromptSaveFileName", (base + "\\Out").c_str(), "", "Keep", "", "",
                                     "");
      },
      [&] { question = AnswerBox(IDYES); });
  // The platform's own question, in its own words.
  ASSERT_TRUE(question);
  EXPECT_FALSE(question->text.empty());
  ASSERT_TRUE(r.present);
  EXPECT_EQ(r.text, Lower(base) + "\\out\\report.txt");
}

}  // namespace

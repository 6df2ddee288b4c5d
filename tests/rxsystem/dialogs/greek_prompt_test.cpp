// A Greek prompt and list under a Greek system code page, in a prefix made as the scripts make
// theirs: every Greek letter, in the font the dialog draws its texts in, has a picture of its
// own, so the author's words read as written ("Όνομα", not "Ονομά"; "εμφανίζεται", not
// "έμφανιδέται"), and the learner's Greek comes back as typed. The program runs in a prefix
// of its own with a Greek locale (tests/scripts/run_prefix_test.sh; see the CMakeLists): Wine
// sets a prefix's fonts up for the code page the prefix was made with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/rxsystem/dialogs/dialog_driving.h"
#include "tests/rxsystem/library_under_host.h"
#include "tests/support/gui_driver.h"
#include "tests/support/letter_ink.h"
#include "tests/support/wait.h"
#include "tests/support/window_lookup.h"

using authorware_host::HostString;
using namespace testing_support;

namespace {

constexpr int kEdit = 101, kList = 105;

// The author's texts in code page 1253, as a piece hands them over.
constexpr char kTitle[] = "Όνομα μαθητή";
constexpr char kLabel[] = "Γράψτε το όνομά σας όπως θα εμφανίζεται στο πιστοποιητικό:";
constexpr char kContinue[] = "Συνέχεια";
constexpr char kCancel[] = "Άκυρο";
constexpr char kTyped[] = "Ζωή Φωτεινή Ψαρρά";

std::wstring FromGreek(std::string_view cp1253) {
  std::wstring wide(cp1253.size(), L'\0');
  const int n = MultiByteToWideChar(1253, 0, cp1253.data(), static_cast<int>(cp1253.size()), wide.data(),
                                    static_cast<int>(wide.size()));
  wide.resize(static_cast<size_t>(std::max(n, 0)));
  return wide;
}

std::string Hex(wchar_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

// The Greek letters of code page 1253 as the dialogs get them.
std::wstring GreekLetters() {
  const std::vector<unsigned char> bytes = GreekLetterBytes();
  return FromGreek(std::string(bytes.begin(), bytes.end()));
}

// Every Greek letter in the font `control` draws its text in, each with ink of its own; what
// reads alike, said letter by letter.
void CheckLettersApart(HWND control, const std::string& what, rxsystem_tests::Problems& problems) {
  const HFONT font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
  const std::wstring letters = GreekLetters();
  std::vector<LetterInk> inks;
  for (wchar_t letter : letters) {
    inks.push_back(LetterInkOf(font, letter, 64));
    problems.Check(!inks.back().dots.empty(), what + ": " + Hex(letter) + " leaves no ink");
  }
  std::string alike;
  for (auto [i, j] : InksAlike(inks)) alike += " " + Hex(letters[i]) + "=" + Hex(letters[j]);
  problems.Check(alike.empty(), what + ": letters drawn alike:" + alike);
}

class GreekDialogs : public rxsystem_tests::LibraryUnderHost {
 protected:
  void SetUp() override {
    ASSERT_EQ(GetACP(), 1253u) << "the system code page is Greek (a locale such as LC_ALL=el_GR.UTF-8)";
    LibraryUnderHost::SetUp();
  }
  rxsystem_tests::Problems problems;
};

TEST_F(GreekDialogs, APromptDrawsEveryLetterAsItselfAndTakesGreekTyping) {
  HostString r = rxsystem_tests::DriveDialog<HostString>(
      problems, FromGreek(kTitle),
      [&](HWND d) {
        HWND label = ChildWithText(d, FromGreek(kLabel));
        problems.Check(label != nullptr, "the label reads as the author wrote it");
        if (label) CheckLettersApart(label, "the label's font", problems);
        problems.Check(ChildWithText(d, FromGreek(kContinue)) != nullptr,
                       "the first button reads as the author wrote it");
        problems.Check(ChildWithText(d, FromGreek(kCancel)) != nullptr,
                       "the second button reads as the author wrote it");
        HWND edit = GetDlgItem(d, kEdit);
        for (wchar_t ch : FromGreek(kTyped)) PostMessageW(edit, WM_CHAR, ch, 1);
        problems.Check(WaitUntil([&] { return WindowText(edit) == FromGreek(kTyped); },
                                 "the field holds the Greek typed"));
        PressKey(edit, VK_RETURN);
      },
      [&] {
        return host.Call<HostString>("SysPrompt", int32_t{-1}, int32_t{-1}, int32_t{260}, kTitle, "",
                                     int32_t{0}, int32_t{0}, kLabel, kContinue, kCancel, "", int32_t{1},
                                     int32_t{40}, int32_t{1});
      });
  EXPECT_EQ(r.text, std::string("1\r") + kTyped) << "the answer in code page 1253";
}

TEST_F(GreekDialogs, AListDrawsEveryLetterAsItself) {
  constexpr char kHeading[] = "Πείραμα\tΖώνη";
  constexpr char kRows[] = "Κύματα\tΔέλτα\rΉχος\tΖήτα";
  HostString r = rxsystem_tests::DriveDialog<HostString>(
      problems, FromGreek(kTitle),
      [&](HWND d) {
        HWND heading = ChildWithText(d, FromGreek("Ζώνη"));
        problems.Check(heading != nullptr, "the heading reads as the author wrote it");
        if (heading) CheckLettersApart(heading, "the heading's font", problems);
        HWND list = GetDlgItem(d, kList);
        wchar_t row[64]{};
        SendMessageW(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(row));
        problems.Check(row == FromGreek("Ήχος\tΖήτα"), "the second row reads as the author wrote it");
        CheckLettersApart(list, "the list's font", problems);
        PostMessageW(d, WM_CLOSE, 0, 0);
      },
      [&] {
        return host.Call<HostString>("SysListPrompt", int32_t{-1}, int32_t{-1}, int32_t{220}, kTitle,
                                     static_cast<const char*>(nullptr), int32_t{0}, int32_t{0}, kHeading,
                                     kRows, int32_t{0}, int32_t{0}, int32_t{0}, int32_t{4}, kContinue,
                                     kCancel, static_cast<const char*>(nullptr), int32_t{1});
      });
  EXPECT_EQ(r.text, "0\r0\r");
}

}  // namespace

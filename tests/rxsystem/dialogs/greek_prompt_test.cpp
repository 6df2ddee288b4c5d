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
#include "tests/support/pixel_capture.h"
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

// The Greek letters of code page 1253: capitals and small letters, with and without tonos or
// dialytika, and the final sigma.
std::wstring GreekLetters() {
  std::string bytes = "\xA2\xB8\xB9\xBA\xBC";
  for (int b = 0xBE; b <= 0xFE; ++b)
    if (b != 0xD2) bytes.push_back(static_cast<char>(b));
  return FromGreek(bytes);
}

// What a letter leaves on a white canvas in `font`, cut to its ink: two letters that leave the
// same ink read alike.
struct Ink {
  int width = 0, height = 0;
  std::vector<bool> dots;
  bool operator==(const Ink&) const = default;
};

Ink InkOf(HFONT font, wchar_t letter) {
  constexpr int kSize = 64;
  PixelCapture canvas(kSize, kSize);
  HDC dc = canvas.DC();
  RECT all{0, 0, kSize, kSize};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HGDIOBJ old = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  // Well inside the canvas, so that accents above the cell are drawn too.
  TextOutW(dc, kSize / 4, kSize / 4, &letter, 1);
  SelectObject(dc, old);
  const std::vector<std::uint32_t> px = canvas.Pixels();
  auto inked = [&](int x, int y) { return (px[static_cast<size_t>(y * kSize + x)] & 0xFFFFFF) != 0xFFFFFF; };
  int left = kSize, top = kSize, right = -1, bottom = -1;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      if (!inked(x, y)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  Ink ink;
  if (right < 0) return ink;
  ink.width = right - left + 1;
  ink.height = bottom - top + 1;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) ink.dots.push_back(inked(x, y));
  return ink;
}

// Every Greek letter in the font `control` draws its text in, each with ink of its own; what
// reads alike, said letter by letter.
void CheckLettersApart(HWND control, const std::string& what, rxsystem_tests::Problems& problems) {
  const HFONT font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
  const std::wstring letters = GreekLetters();
  std::vector<Ink> inks;
  for (wchar_t letter : letters) {
    inks.push_back(InkOf(font, letter));
    problems.Check(!inks.back().dots.empty(), what + ": " + Hex(letter) + " leaves no ink");
  }
  std::string alike;
  for (size_t i = 0; i < inks.size(); ++i)
    for (size_t j = i + 1; j < inks.size(); ++j)
      if (!inks[i].dots.empty() && inks[i] == inks[j]) alike += " " + Hex(letters[i]) + "=" + Hex(letters[j]);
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

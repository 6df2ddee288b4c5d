// A prompt whose label is longer than a line of the screen, shown by the library under the
// stand-in host: the dialog stands whole on the work area, the label wraps over as many lines
// as the dialog's own font needs to show every word, and the field keeps its least width beside
// the label's last line, where the learner's typing lands. Read back from the real dialog, in
// its own units (MapDialogRect) and font, never in pixels written into the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "system_services/dialogs/dialog_layout.h"
#include "tests/rxsystem/dialogs/dialog_driving.h"
#include "tests/rxsystem/library_under_host.h"
#include "tests/support/gui_driver.h"
#include "tests/support/wait.h"
#include "tests/support/window_lookup.h"

using authorware_host::HostString;
using namespace testing_support;

namespace {

constexpr int kEdit = 101, kButton1 = 102, kButton2 = 103;

std::string Box(const RECT& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")..(" + std::to_string(r.right) +
         ", " + std::to_string(r.bottom) + ")";
}

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// A size in the dialog's units, in its pixels.
SIZE Units(HWND dialog, int cx, int cy) {
  RECT r{0, 0, cx, cy};
  MapDialogRect(dialog, &r);
  return SIZE{r.right, r.bottom};
}

// A label of `length` characters in words, as an author writes a long instruction.
std::string LabelOf(size_t length) {
  static const char* const words[] = {"Type",  "your",   "full",     "name",   "exactly", "as",
                                      "it",    "should", "appear",   "on",     "the",     "certificate,",
                                      "with",  "every",  "accent",   "and",    "capital", "letter",
                                      "where", "your",   "official", "papers", "have",    "them:"};
  std::string text;
  for (size_t i = 0; text.size() < length; ++i) {
    if (!text.empty()) text += ' ';
    text += words[i % std::size(words)];
  }
  text.resize(length);
  if (text.back() == ' ') text.back() = '.';
  return text;
}

std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// The label's text laid out as the label itself draws it, in its own font and at its own
// width: the box its lines take, and the height of one line.
struct Drawn {
  RECT lines{};
  int lineHeight = 0;
};
Drawn DrawnText(HWND label) {
  Drawn drawn;
  GetClientRect(label, &drawn.lines);
  const std::wstring text = WindowText(label);
  HDC dc = GetDC(label);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &drawn.lines,
            DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_LEFT);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  drawn.lineHeight = tm.tmHeight;
  SelectObject(dc, old);
  ReleaseDC(label, dc);
  return drawn;
}

// The work area of this process (a panel's share of the screen taken off), put back as it
// was at the end of the scope; the machine's own and other programs' are not touched.
class WorkAreaOfThisProcess {
 public:
  explicit WorkAreaOfThisProcess(const RECT* area) {
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &saved_, 0);
    if (area) set_ = SystemParametersInfoW(SPI_SETWORKAREA, 0, const_cast<RECT*>(area), 0) != FALSE;
  }
  ~WorkAreaOfThisProcess() {
    if (set_) SystemParametersInfoW(SPI_SETWORKAREA, 0, &saved_, 0);
  }
  WorkAreaOfThisProcess(const WorkAreaOfThisProcess&) = delete;
  WorkAreaOfThisProcess& operator=(const WorkAreaOfThisProcess&) = delete;

 private:
  RECT saved_{};
  bool set_ = false;
};

class PromptLayout : public rxsystem_tests::LibraryUnderHost {
 protected:
  HostString Drive(const std::wstring& caption, const std::function<void(HWND)>& act,
                   const std::function<HostString()>& call) {
    return rxsystem_tests::DriveDialog(problems, caption, act, call);
  }

  rxsystem_tests::Problems problems;
};

TEST_F(PromptLayout, ALongLabelWrapsAndTheDialogStaysOnTheWorkArea) {
  struct Case {
    size_t length;
    int32_t left, top;  // -1: centred on the screen
    bool panels;        // panels take a strip off the screen's left and top
    bool wraps;
  };
  const Case cases[] = {
      // 0: fits on one line beside the field: the dialog widened for it, as ever
      {60, -1, -1, false, false},
      {220, -1, -1, false, true},
      {490, -1, -1, false, true},
      // Where the author put it, the widened dialog would run past the right edge.
      {490, 100, 80, false, true},
      {220, 700, 500, false, true},
      // 5: centred on the screen, the dialog would stand partly under the panels.
      {490, -1, -1, true, true},
      {220, 10, 10, true, true},
  };
  RECT screen{};
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &screen, 0));
  for (size_t row = 0; row < std::size(cases); ++row) {
    const Case& c = cases[row];
    SCOPED_TRACE("row " + std::to_string(row) + ": a label of " + std::to_string(c.length) + " characters");
    const RECT narrower{screen.left + 150, screen.top + 60, screen.right, screen.bottom};
    const WorkAreaOfThisProcess panels(c.panels ? &narrower : nullptr);
    RECT area{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0));
    ASSERT_EQ(area.left, c.panels ? narrower.left : screen.left) << "the panels' work area";
    const std::string label = LabelOf(c.length);
    const std::string typed = "Maria Papadopoulou";
    HostString r = Drive(
        L"Certificate",
        [&](HWND d) {
          const RECT window = WindowRectOf(d);
          problems.Check(Inside(window, area),
                         "the dialog at " + Box(window) + " stands inside the work area " + Box(area));
          RECT client{};
          GetClientRect(d, &client);
          for (HWND child = GetWindow(d, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            const RECT b = ChildBounds(child);
            problems.Check(Inside(b, client), "the control " + std::to_string(GetDlgCtrlID(child)) + " at " +
                                                  Box(b) + " stands inside the client area " + Box(client));
          }

          HWND shown = ChildWithText(d, Wide(label));
          problems.Check(shown != nullptr, "the label holds the author's whole text");
          HWND edit = GetDlgItem(d, kEdit);
          if (!shown || !edit) return;
          const RECT lb = ChildBounds(shown);
          const RECT eb = ChildBounds(edit);
          const Drawn drawn = DrawnText(shown);
          const int lines = (drawn.lines.bottom - drawn.lines.top) / std::max(drawn.lineHeight, 1);
          problems.Check(drawn.lines.bottom - drawn.lines.top <= lb.bottom - lb.top,
                         "the label's " + std::to_string(lines) + " lines in its own font need " +
                             std::to_string(drawn.lines.bottom - drawn.lines.top) + " pixels, the label is " +
                             std::to_string(lb.bottom - lb.top) + " high");
          problems.Check(drawn.lines.right - drawn.lines.left <= lb.right - lb.left,
                         "every line of the label fits its width " + std::to_string(lb.right - lb.left));
          problems.Check((lines > 1) == c.wraps, c.wraps ? "the label wraps" : "the label stays on one line");
          if (!c.wraps) {
            // The layout that fits is the one the dialog always had: one line of label, one of
            // field, the buttons under them.
            problems.Check(lb.bottom - lb.top == Units(d, 0, 8).cy, "a one-line label 8 units high");
            problems.Check(client.bottom == Units(d, 0, 42 + 8).cy, "the dialog 50 units high");
          }

          const int least = Units(d, rxsystem::kMinPromptEditWidth, 0).cx;
          problems.Check(eb.right - eb.left >= least, "the field " + std::to_string(eb.right - eb.left) +
                                                          " pixels wide, at least " + std::to_string(least));
          problems.Check(eb.left >= lb.right - 1, "the field starts where the label ends");
          // Beside the label's last line, two units above it as beside a one-line label.
          const int lastLineTop = lb.bottom - Units(d, 0, 8).cy;
          problems.Check(std::abs(eb.top + Units(d, 0, 2).cy - lastLineTop) <= 1,
                         "the field at " + Box(eb) + " stands beside the label's last line at " +
                             std::to_string(lastLineTop));
          for (int id : {kButton1, kButton2}) {
            const RECT bb = ChildBounds(GetDlgItem(d, id));
            problems.Check(bb.top >= eb.bottom && bb.top >= lb.bottom,
                           "button " + std::to_string(id - kButton1 + 1) + " under the label and the field");
          }

          for (char ch : typed) PostMessageW(edit, WM_CHAR, static_cast<unsigned char>(ch), 1);
          problems.Check(
              WaitUntil([&] { return WindowText(edit) == Wide(typed); }, "the field holds the typing"));
          PressKey(edit, VK_RETURN);
        },
        [&] {
          return host.Call<HostString>("SysPrompt", c.left, c.top, int32_t{200}, "Certificate", "",
                                       int32_t{0}, int32_t{0}, label.c_str(), "OK", "Cancel", "", int32_t{1},
                                       int32_t{40}, int32_t{1});
        });
    EXPECT_EQ(r.text, "1\r" + typed);
  }
}

}  // namespace

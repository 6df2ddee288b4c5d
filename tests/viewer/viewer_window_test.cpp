/*
 * Tests the viewer's forms inside the test process through ViewerTest: which arguments end set-up
 * and with what message and exit code, what the frame, language and caption turn out as, the help
 * texts and the real message boxes, which keys and buttons end the program, and how zoom steps
 * resize. Each test writes its pictures, calls Open to build the forms, then posts keys or mouse
 * messages that Key and Mouse pump before the test reads the view globals and the MessageRecorder.
 * Table tests reset the forms and the terminated flag at the end of each row, so that the next
 * Open starts fresh.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "tests/support/gui_driver.h"
#include "tests/viewer/viewer_fixture.h"

using testing_support::MessageRecorder;
using testing_support::ViewerTest;

namespace {

// Red is the low byte of x, green the low byte of y, and blue changes per 256-pixel block; for
// example, (300, 10) gives red 44, green 10 and blue 60.
std::uint32_t Pattern(int x, int y) {
  return bmp::FromRgb(x & 255, y & 255, ((x >> 8) * 60 + (y >> 8) * 90) & 255);
}

// One row of the command-line table; the tokens "$pic", "$missing", "$junk", "$cut" and "$dir" in
// args are replaced with real paths before Open.
struct ArgsCase {
  const char* name;
  std::vector<std::string> args;  // "$pic" the picture, "$missing" a file that is not there,
                                  // "$junk" a file that is no picture, "$dir" the folder
  bool ends;                      // set-up ends the program
  // When it is null, set-up must record no message at all.
  const char* message;            // the one message of set-up, or null
  // These are compared with view::NoFrame and view::GreekMode, but only in rows where set-up does
  // not end.
  bool noFrame, greek;
  int exitCode;  // what the program returns
};

class ViewerCommandLine : public ViewerTest {};

// The rows pin the rules: "off" counts only as the second argument and "gr" only as the third,
// both in lower case only, and an argument that is unusable ends set-up with exit code 1.
TEST_F(ViewerCommandLine, ArgumentsDecideFrameLanguageAndEnd) {
  const ArgsCase cases[] = {
      {"no argument", {}, true, nullptr, false, false, 0},
      {"picture off gr", {"$pic", "off", "gr"}, false, nullptr, true, true, 0},
      {"picture gr: gr only counts third", {"$pic", "gr"}, false, nullptr, false, false, 0},
      {"picture OFF: upper case does not count", {"$pic", "OFF"}, false, nullptr, false, false, 0},
      {"picture x GR", {"$pic", "x", "GR"}, false, nullptr, false, false, 0},  // 5
      {"picture off", {"$pic", "off"}, false, nullptr, true, false, 0},
      {"picture x gr", {"$pic", "x", "gr"}, false, nullptr, false, true, 0},
      {"missing file", {"$missing"}, true, "Could not find image file!", false, false, 1},
      {"missing file in Greek mode",
       {"$missing", "x", "gr"},
       true,
       "Could not find image file!",
       false,
       true,
       1},
      {"a file that is no picture", {"$junk"}, true, "Could not load image file!", false, false, 1},  // 10
      {"a truncated picture", {"$cut"}, true, "Could not load image file!", false, false, 1},
      {"a folder", {"$dir"}, true, "Could not load image file!", false, false, 1},
  };
  for (size_t row = 0; row < std::size(cases); ++row) {
    const ArgsCase& c = cases[row];
    SCOPED_TRACE("row " + std::to_string(row) + ": " + c.name);
    // Every row writes three files, so each row's picture gets a new name: row 0 writes p0.bmp,
    // row 1 writes p3.bmp, and so on.
    std::string pic = WritePicture(40, 30, Pattern);
    std::vector<std::uint8_t> junk(300, 'x');
    std::string junkPath = WriteFile(L"junk.bmp", junk);
    std::vector<std::uint8_t> cut = testing_support::Bmp24(40, 30, Pattern);
    // Halving the bytes keeps the start of the file but cuts the pixel data short.
    cut.resize(cut.size() / 2);
    std::string cutPath = WriteFile(L"cut.bmp", cut);
    std::vector<std::string> args;
    for (const std::string& a : c.args) {
      // For "$dir", the trailing backslash is dropped from Folder(), so that the argument names
      // the folder itself.
      args.push_back(a == "$pic"       ? pic
                     : a == "$missing" ? Folder() + "none.bmp"
                     : a == "$junk"    ? junkPath
                     : a == "$cut"     ? cutPath
                     : a == "$dir"     ? Folder().substr(0, Folder().size() - 1)
                                       : a);
    }
    // The recorder is created before Open so that it catches messages raised during set-up.
    MessageRecorder rec;
    Open(args);
    EXPECT_EQ(forms::Application::Get().Terminated(), c.ends);
    // Open shows the viewer only when set-up has not terminated the application.
    EXPECT_EQ(IsWindowVisible(ViewerHwnd()) != FALSE, !c.ends);
    EXPECT_EQ(view::ExitCode, c.exitCode);
    if (c.message) {
      ASSERT_EQ(rec.Count(), 1u);
      EXPECT_EQ(rec.messages[0].text, c.message);
      EXPECT_EQ(rec.messages[0].type, forms::MsgDlgType::Error);
      EXPECT_EQ(rec.messages[0].buttons, forms::mbOK);
    } else {
      EXPECT_EQ(rec.Count(), 0u);
    }
    if (!c.ends) {
      LONG style = GetWindowLongW(ViewerHwnd(), GWL_STYLE);
      EXPECT_EQ((style & WS_CAPTION) == 0, c.noFrame);
      // The client area is 800 by 600 whether or not the window has a frame.
      EXPECT_EQ(viewer->ClientWidth(), 800);
      EXPECT_EQ(viewer->ClientHeight(), 600);
      EXPECT_EQ(view::NoFrame, c.noFrame);
      EXPECT_EQ(view::GreekMode, c.greek);
      EXPECT_EQ(viewer->Caption(), pic + " (40,30,24-bit) - [1:1]");
      // Set-up recorded no message in these rows, so F1 must add exactly one.
      Key(VK_F1);
      ASSERT_EQ(rec.Count(), 1u);
      EXPECT_EQ(rec.messages[0].text, c.greek ? view::HelpGreek : view::HelpEnglish);
      EXPECT_EQ(rec.messages[0].type, forms::MsgDlgType::Information);
      EXPECT_EQ(rec.messages[0].buttons, forms::mbOK);
    }
    // The forms are torn down as TearDown does it, so that the next row's Open builds them again
    // with Terminated cleared.
    progress.reset();
    histograms.reset();
    viewer.reset();
    forms::Application::Get().ResetTerminated();
  }
}

TEST_F(ViewerCommandLine, HelpTextsLineByLine) {
  EXPECT_EQ(std::string(view::HelpEnglish),
            "Vistrel v1\r\r\rkeys:\r    +/- to zoom in/out\r    F1 to get help\r"
            "    F2 to view image histograms\r\rClick and Drag image to view other portions of it.");
  // The Greek text as UTF-8, so that the check does not go through the code page it tests.
  const char8_t greek[] =
      u8"Vistrel ε1\r\r\rπλήκτρα λειτουργίας:\r    +/- για zoom in/out\r    F1 για βοήθεια\r"
      u8"    F2 για εμφάνιση ιστογραμμάτων\r\rΠατήστε και κινήστε το mouse για να κινηθείτε στην εικόνα.";
  // Both sides are compared as UTF-8, so the check does not depend on the code page that HelpGreek
  // is held in.
  EXPECT_EQ(forms::ToUtf8(view::HelpGreek), std::string(reinterpret_cast<const char*>(greek)));
}

TEST_F(ViewerCommandLine, CaptionNamesThePixelFormat) {
  testing_support::BmpLayout s;
  s.width = 9;
  s.height = 4;
  s.bitCount = 8;
  s.palette = {0x102030, 0xFFFFFF};
  // Each pixel takes palette entry x & 1, so the colours alternate column by column.
  s.data =
      testing_support::PackRows(9, 4, 8, false, [](int x, int) { return static_cast<std::uint32_t>(x & 1); });
  std::string path = WriteFile(L"eight.bmp", testing_support::WriteBmp(s));
  MessageRecorder rec;
  Open({path});
  EXPECT_EQ(viewer->Caption(), path + " (9,4,8-bit) - [1:1]");
}

// The help box as the platform shows it, in both languages, closed by its OK button.
TEST_F(ViewerCommandLine, F1ShowsTheRealHelpBox) {
  for (bool greek : {false, true}) {
    SCOPED_TRACE(greek ? "Greek" : "English");
    std::string pic = WritePicture(20, 20, Pattern);
    if (greek) {
      Open({pic, "x", "gr"});
    } else {
      Open({pic});
    }
    // The flag is atomic because the driver thread writes it and this thread reads it only after
    // Join.
    std::atomic<bool> sawText{false};
    std::wstring expected = forms::Widen(greek ? view::HelpGreek : view::HelpEnglish);
    testing_support::Driver driver([&] {
      HWND box = testing_support::WaitForTopWindowOrGiveUp(L"Information");
      if (!box) return;
      sawText = testing_support::ChildWithText(box, expected) != nullptr;
      PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    unsigned key = VK_F1;
    // FormKeyDown blocks inside the box until the driver thread posts IDOK to it, so the driver
    // must already be running.
    viewer->FormKeyDown(key, 0);  // returns when the box is closed
    driver.Join();
    EXPECT_TRUE(sawText);
    progress.reset();
    histograms.reset();
    viewer.reset();
  }
}

TEST_F(ViewerCommandLine, MissingFileShowsTheRealErrorBox) {
  std::atomic<bool> sawText{false};
  testing_support::Driver driver([&] {
    HWND box = testing_support::WaitForTopWindowOrGiveUp(L"Error");
    if (!box) return;
    sawText = testing_support::ChildWithText(box, L"Could not find image file!") != nullptr;
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  // Open blocks in the error box during set-up until the driver closes it.
  Open({Folder() + "nothing.bmp"});
  driver.Join();
  EXPECT_TRUE(sawText);
  EXPECT_TRUE(forms::Application::Get().Terminated());
}

class ViewerKeys : public ViewerTest {};

TEST_F(ViewerKeys, EscAndRightButtonFreeThePicturesAndEnd) {
  struct Case {
    const char* name;
    UINT msg;  // WM_KEYDOWN for a key, else a mouse message
    WPARAM code;
    bool ends;
  };
  // clang-format off
  const Case cases[] = {
      {"Esc", WM_KEYDOWN, VK_ESCAPE, true},
      {"right button up", WM_RBUTTONUP, 0, true},
      {"left button up", WM_LBUTTONUP, 0, false},
      {"right button down", WM_RBUTTONDOWN, MK_RBUTTON, false},
      {"a letter", WM_KEYDOWN, 'A', false},  // 5
  };
  // clang-format on
  for (size_t row = 0; row < std::size(cases); ++row) {
    const Case& c = cases[row];
    SCOPED_TRACE("row " + std::to_string(row) + ": " + c.name);
    MessageRecorder rec;
    Open({WritePicture(30, 20, Pattern)});
    if (c.msg == WM_KEYDOWN) {
      Key(static_cast<UINT>(c.code));
    } else {
      Mouse(c.msg, c.code, 10, 10);
    }
    EXPECT_EQ(forms::Application::Get().Terminated(), c.ends);
    // An ending row must free both the displayed and the loaded bitmap, and a surviving row must
    // keep both.
    EXPECT_EQ(view::DisplayBitmap == nullptr, c.ends);
    EXPECT_EQ(view::OriginalBitmap == nullptr, c.ends);
    // Keys after the end find no picture and do nothing.
    Key(VK_RIGHT);
    Key(VK_ADD);
    // In no row do the later arrow and zoom keys raise a message.
    EXPECT_EQ(rec.Count(), 0u);
    progress.reset();
    histograms.reset();
    viewer.reset();
    forms::Application::Get().ResetTerminated();
  }
}

TEST_F(ViewerKeys, ZoomStepsResizeAndRecaption) {
  MessageRecorder rec;
  std::string pic = WritePicture(640, 480, Pattern);
  Open({pic});
  const std::string base = pic + " (640,480,24-bit)";
  struct Step {
    UINT key;
    int width, height, level;
    const char* suffix;
  };
  // clang-format off
  const Step steps[] = {
      {VK_ADD, 904, 678, 2, " - [2:1]"},
      {VK_ADD, 1277, 958, 3, " - [3:1]"},
      {VK_SUBTRACT, 902, 676, 2, " - [2:1]"},
      {VK_SUBTRACT, 637, 477, 1, " - [1:1]"},
      {VK_SUBTRACT, 449, 336, -2, " - [1:2]"},  // 5
  };
  // clang-format on
  for (size_t row = 0; row < std::size(steps); ++row) {
    const Step& s = steps[row];
    Key(s.key);
    ASSERT_TRUE(view::DisplayBitmap) << "row " << row;
    EXPECT_EQ(view::DisplayBitmap->width, s.width) << "row " << row;
    EXPECT_EQ(view::DisplayBitmap->height, s.height) << "row " << row;
    EXPECT_EQ(view::View.ZoomLevel, s.level) << "row " << row;
    EXPECT_EQ(viewer->Caption(), base + s.suffix) << "row " << row;
    // Every zoom is drawn from the loaded picture, which stays as it was.
    EXPECT_EQ(view::OriginalBitmap->width, 640) << "row " << row;
  }
}

TEST_F(ViewerKeys, AZoomWithoutMemoryKeepsEverything) {
  MessageRecorder rec;
  std::string pic = WritePicture(100, 80, Pattern);
  Open({pic});
  unsigned right = VK_RIGHT;
  // Moving the view first gives ViewLeft a value set by the test, so the later check shows that a
  // refused zoom leaves it alone.
  viewer->FormKeyDown(right, 0);
  view::ViewState before = view::View;
  bmp::Image canvasBefore = viewer->ViewerImage.Canvas();
  // With the limit at 8000 pixels, the next step of 140 x 112 (15680 pixels) is refused, while
  // zooming out to 70 x 56 (3920 pixels) still fits.
  view::MaxZoomPixels = 100 * 80;  // the next step (140 x 112) does not fit
  Key(VK_ADD);
  EXPECT_EQ(view::View.ZoomLevel, 1);
  EXPECT_EQ(view::View.ViewLeft, before.ViewLeft);
  EXPECT_EQ(view::DisplayBitmap->width, 100);
  EXPECT_EQ(viewer->Caption(), pic + " (100,80,24-bit) - [1:1]");
  EXPECT_EQ(viewer->ViewerImage.Canvas().pixels, canvasBefore.pixels);
  // Zooming out still fits.
  Key(VK_SUBTRACT);
  EXPECT_EQ(view::View.ZoomLevel, -2);
  EXPECT_EQ(view::DisplayBitmap->width, 70);
  // MaxZoomPixels is a global of the process, so the 256 MiB limit (268435456 pixels) is put back
  // for the tests that follow; the checks above are EXPECTs, so this line still runs when one of
  // them fails.
  view::MaxZoomPixels = std::size_t{256} << 20;
}

}  // namespace

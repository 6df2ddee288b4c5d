// The graph plotter on a real panel: mapping, setters, layout, the drawers read back from a
// recording journal of canvas calls, the redraw and the animation frames read back pixel by
// pixel. Expected text positions come from the same fonts' metrics, never from fixed widths.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "forms/bevel.h"
#include "forms/core/checked_arithmetic.h"
#include "forms/image.h"
#include "forms/label.h"
#include "tests/support/gdi_probe.h"
#include "tests/support/message_recorder.h"
#include "tests/toolkit/graph_host.h"
#include "toolkit/graph_maths.h"
#include "toolkit/okgraph3.h"
#include "toolkit/okgraph3_used.h"

using namespace okgraph3;

namespace {

// Both colours are compared against pixels read back from bitmaps and the screen, so they must
// match the values the canvas stores exactly.
constexpr forms::Color kGreen = 0x00FF00;
constexpr forms::Color kBlue = 0xFF0000;

// Gives the pixel size of `text` in the named font as the canvas would draw it, so expected
// positions follow the installed fonts. Point sizes become pixel heights at 96 per inch: 10 points
// gives Round(13.33) = 13, 8 points gives 11. The scratch bitmap is static and keeps the last font
// set, but every call sets all three of name, height and style before measuring.
forms::Extent Measure(const std::string& name, int points, const std::string& text, unsigned style = 0) {
  static forms::Bitmap scratch;
  forms::FontSpec f;
  f.name = name;
  f.height = forms::Round(points * 96.0 / 72.0);
  f.style = style;
  scratch.GetCanvas().SetFont(f);
  return scratch.GetCanvas().TextExtent(text);
}

// Sizes the copy first, so a snapshot of a picture stays comparable with SameBits after the source
// is blanked or redrawn.
void CopyInto(forms::Bitmap& to, const forms::Bitmap& from) {
  to.SetSize(from.Width(), from.Height());
  to.GetCanvas().Draw(0, 0, from);
}

// Pixels where two pictures of one size differ, as a box; empty (right < left) when equal.
forms::Rect DiffBox(const forms::Bitmap& a, const forms::Bitmap& b) {
  // Starts inverted (left at the width, right at -1) so the first differing pixel sets all four
  // sides. Right and bottom are exclusive: a single difference at (3, 5) gives {3, 5, 4, 6}. `b`
  // is read at every pixel of `a`, so it must be at least as large.
  forms::Rect box{a.Width(), a.Height(), -1, -1};
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      if (a.Pixel(x, y) == b.Pixel(x, y)) continue;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x + 1);
      box.bottom = std::max(box.bottom, y + 1);
    }
  }
  return box;
}

// Each test gets a freshly created graph on its own host panel. The host and the message recorder
// are members, so both exist before SetUp runs CreateGraph.
class GraphTest : public ::testing::Test {
 protected:
  void SetUp() override { CreateGraph(host_.panel.get()); }

  // Fit before draw: DrawGraph places the widgets by the layout that FitGraph computes for the
  // panel.
  void DrawWaveGraph() {
    graph_test::ConfigureLikeWaveExperiment();
    FitGraph();
    DrawGraph();
  }
  // Widens the host panel until the plot spans `width` pixels.
  void MakePlotWidth(int width) {
    // Grows or shrinks the panel by the difference between the wanted and the current plot width.
    // For example, a plot 400 wide and a wanted 440 add 40 to the panel. This assumes the plot
    // takes up each added panel pixel one for one; the mapping test asserts the result.
    host_.panel->SetWidth(host_.panel->Width() + width - CurrentLayout().PlotWidth);
    FitGraph();
    DrawGraph();
  }
  static const GraphWidgets& W() { return CurrentWidgets(); }
  // The plot canvas's pen position, which GraphMoveTo and GraphLineTo leave at the last accepted
  // point.
  static forms::Point PlotPen() { return W().PlotImage->GetCanvas().PenPos(); }
  // The plot pixel a data point maps to, from the pure mapping.
  static int Px(double x) {
    // Rebuilds the x axis from the current getters, so the expected pixel follows whatever the
    // test last set. The refusal flag is ignored, so a refused value still yields a pixel here.
    graph_maths::Axis a{GetXLog(), GetXMin(), GetXMax(), GetXLogBase(), GetXMinExp(), GetXMaxExp()};
    bool refused;
    return *graph_maths::XPixel(a, false, CurrentLayout().PlotWidth, graph_maths::AxisValue(a, x, refused));
  }
  static int Py(double y) {
    graph_maths::Axis a{GetYLog(), GetYMin(), GetYMax(), GetYLogBase(), GetYMinExp(), GetYMaxExp()};
    bool refused;
    // YPixel is subtracted from the plot height because screen rows grow downwards. YMax maps to
    // row 0 and YMin to row PlotHeight.
    return CurrentLayout().PlotHeight -
           graph_maths::YPixel(a, CurrentLayout().PlotHeight, graph_maths::AxisValue(a, y, refused));
  }

  graph_test::Host host_;
  testing_support::MessageRecorder messages_;
};

// Checks data-to-pixel mapping at a known plot width and the error messages for non-positive
// logarithmic data.
TEST_F(GraphTest, MappingOfTheWaveRangeOnAPlot440Wide) {
  DrawWaveGraph();
  MakePlotWidth(440);
  ASSERT_EQ(CurrentLayout().PlotWidth, 440);
  const int h = CurrentLayout().PlotHeight;
  struct Case {
    double x, y;
    bool accepted;
    forms::Point pen;  // where the plot pen stands afterwards
  };
  // The x range is -10 to 100 over 440 pixels. For x = 50, 60 of 110 units gives 240, and x = 0
  // gives 40. A refused point leaves the pen where the previous row put it, at the bottom-left.
  const Case cases[] = {
      {100, 0, true, {439, Py(0)}},  // 0
      {0, 50, true, {40, 0}},        // YMax: the top row
      {-10, -50, true, {0, h}},      // YMin: the bottom row
      {100.5, 10, false, {0, h}},    // refused: the pen stays
      {50, 0, true, {240, Py(0)}},
  };
  // Rows run in order and each relies on the pen left by the one before, so reordering them
  // changes the expected pens.
  for (size_t row = 0; row < std::size(cases); ++row) {
    const Case& c = cases[row];
    EXPECT_EQ(GraphMoveTo(c.x, c.y), c.accepted) << "row " << row;
    EXPECT_EQ(PlotPen(), c.pen) << "row " << row << ": pen at " << PlotPen().x << "," << PlotPen().y;
    EXPECT_EQ(GetPenX(), c.pen.x) << "row " << row;
  }
  EXPECT_EQ(messages_.Count(), 0u);

  SetXLog(true);  // base 10, decades 1 to 3: 220 pixels a decade
  // Exponent 0 lies one decade below the lowest decade 1, so it lands at -220; 1e5 is four decades
  // above, at 4 × 220 = 880.
  EXPECT_TRUE(GraphMoveTo(0, 0)) << "a refused logarithm still plots, at exponent 0";
  ASSERT_EQ(messages_.Count(), 1u);
  EXPECT_EQ(messages_.messages[0].text, "Logarithmic x data must be greater than zero !");
  EXPECT_EQ(messages_.messages[0].kind, forms::MessageKind::MessageDlg);
  EXPECT_EQ(messages_.messages[0].type, forms::MsgDlgType::Error);
  EXPECT_EQ(messages_.messages[0].buttons, unsigned{forms::mbOK});
  EXPECT_EQ(GetPenX(), -220);
  EXPECT_TRUE(GraphMoveTo(1e5, 0)) << "beyond the top decade: not clipped";
  EXPECT_EQ(GetPenX(), 880);
  SetXLog(false);
  SetYLog(true);
  // Cleared so that the y message is checked alone, at index 0.
  messages_.Clear();
  EXPECT_TRUE(GraphMoveTo(0, -1));
  ASSERT_EQ(messages_.Count(), 1u);
  EXPECT_EQ(messages_.messages[0].text, "Logarithmic y data must be greater than zero !");
}

// With clipping off, a value far outside the range maps to a pixel too large for the arithmetic,
// and the drawers raise RangeError instead of drawing.
TEST_F(GraphTest, OutOfRangePixelsAndBadLogBasesRaiseTheRangeError) {
  DrawWaveGraph();
  SetClipping(false);
  EXPECT_THROW(GraphMoveTo(1e12, 0), forms::RangeError);
  EXPECT_THROW(GraphLineTo(0, -1e12), forms::RangeError);
  SetClipping(true);
  SetXLog(true);
  // Base 1 is stored without complaint (see the clamped-values test) and only fails when a
  // logarithm to that base is taken, both in a single move and in a full redraw.
  SetXLogBase(1);
  EXPECT_THROW(GraphMoveTo(5, 0), forms::RangeError);
  EXPECT_THROW(DrawGraph(), forms::RangeError) << "a redraw with base 1 fails instead of looping";
  SetXLogBase(10);
  SetXLog(false);
  // A step this small against the default x range fails in the grid drawer rather than drawing
  // lines.
  SetXGridStep(1e-9);
  EXPECT_THROW(DrawXGrid(), forms::RangeError);
}

// Each bad setter call must keep the previous value and raise exactly one message of the given
// kind. Only the dialog kind carries an error type and an OK button.
TEST_F(GraphTest, RefusedValuesKeepTheOldOneAndSayWhy) {
  struct Case {
    const char* what;
    std::function<void()> set;
    std::function<double()> get;
    const char* text;
    forms::MessageKind kind;
  };
  const auto plain = forms::MessageKind::PlainMessage;
  const auto box = forms::MessageKind::MessageDlg;
  // Texts are compared character for character, spelling included. From the defaults, 80 is XMax
  // and -20 is XMin, 100 is YMax and -20 is YMin, and the x exponents run from 1 to 3. NaN fails
  // the less-than check and is refused like any value not below the maximum.
  const Case cases[] = {
      {"x min at x max", [] { SetXMin(80); }, GetXMin, "Value must be less than x-maximum", plain},  // 0
      {"x min above x max", [] { SetXMin(100); }, GetXMin, "Value must be less than x-maximum", plain},
      {"x min NaN", [] { SetXMin(std::nan("")); }, GetXMin, "Value must be less than x-maximum", plain},
      {"x max at x min", [] { SetXMax(-20); }, GetXMax, "Value must be greater than x-minimum", plain},
      {"y min at y max", [] { SetYMin(100); }, GetYMin, "Value must be less than y-maximum", plain},
      {"y max at y min", [] { SetYMax(-20); }, GetYMax, "Value must be greater than y-minimum", plain},  // 5
      {"x step 0", [] { SetXGridStep(0); }, GetXGridStep, "Step value must be grater than zero", plain},
      {"y step -1", [] { SetYGridStep(-1); }, GetYGridStep, "Step value must be grater than zero", plain},
      {"x min exp at max", [] { SetXMinExp(3); }, [] { return double(GetXMinExp()); },
       "Min x exponent must be less than max x exponent", box},
      {"x max exp at min", [] { SetXMaxExp(1); }, [] { return double(GetXMaxExp()); },
       "Max x exponent must be greater than min x exponent", box},
      {"y min exp -1", [] { SetYMinExp(-1); }, [] { return double(GetYMinExp()); },  // 10
       "Minimum y exponent must be a no negative number", plain},
      {"y max exp -1", [] { SetYMaxExp(-1); }, [] { return double(GetYMaxExp()); },
       "Maximum y exponent must be a no negative number", plain},
  };
  // GraphDefaults before each case, so no case sees a value changed by an earlier one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GraphDefaults();
    messages_.Clear();
    double before = c.get();
    c.set();
    EXPECT_EQ(c.get(), before) << "the old value stays";
    ASSERT_EQ(messages_.Count(), 1u);
    EXPECT_EQ(messages_.messages[0].text, c.text);
    EXPECT_EQ(messages_.messages[0].kind, c.kind);
    if (c.kind == box) {
      EXPECT_EQ(messages_.messages[0].type, forms::MsgDlgType::Error);
      EXPECT_EQ(messages_.messages[0].buttons, unsigned{forms::mbOK});
    }
  }
}

TEST_F(GraphTest, ClampedAndAcceptedValues) {
  struct Case {
    const char* what;
    std::function<void()> set;
    std::function<double()> get;
    double stored;
  };
  // Values that are silently adjusted or kept as given, with no message. Margins clamp at 0. X
  // tick length is capped at 10, while a negative y tick is kept. Y decimals clamp to 0..3, while
  // x decimals are not capped. A y minimum exponent above the maximum passes, because only its
  // sign is checked. The x exponents can move past each other if the maximum is raised first.
  const Case cases[] = {
      {"h margin -5", [] { SetHMargin(-5); }, [] { return double(GetHMargin()); }, 0},  // 0
      {"v margin -1", [] { SetVMargin(-1); }, [] { return double(GetVMargin()); }, 0},
      {"x tick 25", [] { SetXTickLength(25); }, [] { return double(GetXTickLength()); }, 10},
      {"y tick -3", [] { SetYTickLength(-3); }, [] { return double(GetYTickLength()); }, -3},
      {"y decimals 5", [] { SetYDecimals(5); }, [] { return double(GetYDecimals()); }, 3},
      {"y decimals -1", [] { SetYDecimals(-1); }, [] { return double(GetYDecimals()); }, 0},  // 5
      {"x decimals 5", [] { SetXDecimals(5); }, [] { return double(GetXDecimals()); }, 5},
      {"y min exp 5 above max 3", [] { SetYMinExp(5); }, [] { return double(GetYMinExp()); }, 5},
      {"x exps widened first",
       [] {
         SetXMaxExp(5);
         SetXMinExp(3);
       },
       [] { return double(GetXMinExp()); }, 3},
      {"x min -10", [] { SetXMin(-10); }, GetXMin, -10},
      {"x log base 1 is stored", [] { SetXLogBase(1); }, [] { return double(GetXLogBase()); }, 1},  // 10
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GraphDefaults();
    c.set();
    EXPECT_EQ(c.get(), c.stored);
  }
  // One check after all cases: none of the adjustments above may raise a message.
  EXPECT_EQ(messages_.Count(), 0u);
  GraphDefaults();
  // The setter spaces the letters out, as shown below, but the default is kept as written.
  EXPECT_EQ(GetXTitle(), "x  a x i s") << "the default is stored as it is";
  SetXTitle("x axis");
  // The setter puts a space after every character, so "x axis" becomes "x" + " " + " " + " " + "a
  // x i s " with three spaces after the x.
  EXPECT_EQ(GetXTitle(), "x   a x i s ");
  // Font sizes: the x and y titles are capped at 14 points, the main title is not.
  FitGraph();
  // FitGraph first, so that DrawGraph applies the fonts to labels already placed.
  SetTitleFont("arial", 20, 0, 0);
  SetXTitleFont("arial", 20, 0, 0);
  DrawGraph();
  // 20 points becomes 27 pixels for the main title. The x title's 20 points is stored as 14
  // points, which is 19 pixels.
  EXPECT_EQ(W().TitleLabel->Font().height, forms::Round(20 * 96 / 72.0));
  EXPECT_EQ(W().XTitleLabel->Font().height, forms::Round(14 * 96 / 72.0));
}

// Settings that change the room reserved around the plot mark the layout dirty. Colours, grid
// steps, tick lengths, the title font and the log base do not.
TEST_F(GraphTest, WhatMarksTheLayoutDirty) {
  DrawWaveGraph();
  EXPECT_TRUE(CurrentLayout().LayoutDirty) << "the frame switches the log axes through their setters";
  SetFrameVisible(false);
  DrawGraph();
  // The frame is hidden so that a redraw leaves the layout clean, giving each case a clean start.
  ASSERT_FALSE(CurrentLayout().LayoutDirty);
  struct Case {
    const char* what;
    std::function<void()> set;
    bool dirty;
  };
  const Case cases[] = {
      {"x log", [] { SetXLog(false); }, true},  // 0
      {"y log", [] { SetYLog(false); }, true},
      {"title", [] { SetTitle(""); }, true},
      {"x title", [] { SetXTitle("x"); }, true},
      {"y title", [] { SetYTitle("y"); }, true},
      {"x end ticks", [] { SetXEndTicks(true); }, true},  // 5
      {"y step numbers", [] { SetYStepNumbers(true); }, true},
      {"x decimals", [] { SetXDecimals(0); }, true},
      {"y decimals", [] { SetYDecimals(0); }, true},
      {"x min", [] { SetXMin(-10); }, true},
      {"y max", [] { SetYMax(50); }, true},  // 10
      {"x grid step", [] { SetXGridStep(10); }, false},
      {"x grid colour", [] { SetXGridColor(0); }, false},
      {"y grid visible", [] { SetYGridVisible(true); }, false},
      {"x tick length", [] { SetXTickLength(5); }, false},
      {"y tick colour", [] { SetYTickColor(0); }, false},  // 15
      {"x number colour", [] { SetXNumberColor(0); }, false},
      {"title font", [] { SetTitleFont("arial", 12, 0, 0); }, false},
      {"back colour", [] { SetBackColor(0xFFFFFF); }, false},
      {"log base", [] { SetXLogBase(10); }, false},
  };
  // Each case is followed by a redraw that must clean the layout again, so every case is judged on
  // its own setter alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.set();
    EXPECT_EQ(CurrentLayout().LayoutDirty, c.dirty);
    DrawGraph();
    ASSERT_FALSE(CurrentLayout().LayoutDirty);
  }
}

TEST_F(GraphTest, SetPenColorBeforeTheFirstDrawOnlyStoresIt) {
  // Before any DrawGraph, the colour is only stored in the graph's state; the canvas pen keeps its
  // old colour until a draw hands it over.
  forms::Color before = W().PlotImage->GetCanvas().PenColor();
  SetPenColor(kGreen);
  EXPECT_EQ(GetPenColor(), kGreen);
  EXPECT_EQ(W().PlotImage->GetCanvas().PenColor(), before);
  DrawWaveGraph();
  SetPenColor(kGreen);
  EXPECT_EQ(W().PlotImage->GetCanvas().PenColor(), kGreen) << "after a draw it reaches the pen";
}

// Checks widget bounds against FitGraph's fixed insets and the layout computed from font metrics.
TEST_F(GraphTest, WidgetsSitWhereFitGraphAndTheLayoutPutThem) {
  DrawWaveGraph();
  // A reference, so later reads see the layout as SetHMargin and SetTitle change it.
  const GraphLayout& L = CurrentLayout();
  const int hw = host_.panel->ClientWidth(), hh = host_.panel->ClientHeight();
  forms::Image& axes = *W().AxesImage;
  // The axes image sits 8 pixels inside the panel on each side, and the bevel 7. The frame bitmap
  // is two pixels smaller than the axes image, one inside each edge.
  EXPECT_EQ(axes.Left(), 8);
  EXPECT_EQ(axes.Top(), 8);
  EXPECT_EQ(axes.Width(), hw - 16);
  EXPECT_EQ(axes.Height(), hh - 16);
  EXPECT_EQ(W().GraphBevel->Left(), 7);
  EXPECT_EQ(W().GraphBevel->Width(), hw - 14);
  EXPECT_TRUE(W().GraphBevel->Visible());
  EXPECT_EQ(okgraph3_used::FrameBitmap().Width(), hw - 18);
  EXPECT_EQ(okgraph3_used::FrameBitmap().Height(), hh - 18);
  forms::Panel& plot = *GetPlotPanel();
  // Plot coordinates in the layout are relative to the axes image, hence the added 8. The panel is
  // one pixel wider and taller than PlotWidth and PlotHeight so that the last row and column are
  // inside it.
  EXPECT_EQ(plot.Left(), L.PlotLeft + 8);
  EXPECT_EQ(plot.Top(), L.PlotTop + 8);
  EXPECT_EQ(plot.Width(), L.PlotWidth + 1);
  EXPECT_EQ(plot.Height(), L.PlotHeight + 1);
  EXPECT_EQ(W().PlotImage->Width(), L.PlotWidth + 1) << "the plot image fills its panel";
  EXPECT_EQ(W().PlotImage->Picture().Height(), L.PlotHeight + 1);
  // The reserved room, from the same fonts' metrics (the y title measures "W").
  const int yTitle = Measure("ms sans serif", 8, "W").cx + 5;
  const forms::Extent yNumber = Measure("times new roman", 10, "50");
  const forms::Extent xNumber = Measure("times new roman", 10, "100");
  const int xTitle = Measure("ms sans serif", 8, GetXTitle()).cy;
  // Left of the plot: the y title column (the width of "W" plus 5), a 10-pixel gap, 25 and 4. The
  // top leaves half a number's height, so the top y number centred on row 0 stays inside the axes.
  EXPECT_EQ(L.PlotLeft, 8 + yTitle + 10 + 25 + 4);
  EXPECT_EQ(L.PlotTop, 8 + forms::Round(yNumber.cy / 2.0) + 4) << "no main title";
  // The right side leaves half of "100", the widest x number, plus 5 for the last centred x
  // number. The bottom leaves the x title, the tick gap of 10 and the number row plus 2.
  EXPECT_EQ(L.PlotRight, 8 + axes.Width() - (forms::Round(xNumber.cx / 2.0) + 5) - 5);
  EXPECT_EQ(L.PlotBottom, 8 + axes.Height() - xTitle - 10 - (xNumber.cy + 2) - 5);
  EXPECT_EQ(L.YNumberWidth, yNumber.cx + 14);
  // The x title's label spans the plot under the numbers.
  forms::Label& xl = *W().XTitleLabel;
  EXPECT_EQ(xl.Left(), L.PlotLeft);
  EXPECT_EQ(xl.Top(), L.PlotBottom + 10 + L.XNumberHeight + 1);
  EXPECT_EQ(xl.Width(), L.PlotRight - L.PlotLeft + 1);
  EXPECT_EQ(xl.Caption(), "Α π ό σ τ α σ η   x ");
  // A margin moves the plot at once.
  SetHMargin(20);
  // The margin applies without a redraw, and the plot panel still agrees with the layout.
  EXPECT_EQ(plot.Left(), L.PlotLeft + 8);
  EXPECT_EQ(L.PlotLeft, 8 + 20 + yTitle + 10 + 25 + 4);
  // A main title gets the label across the top.
  SetTitle("Κύμα");
  DrawGraph();
  forms::Label& tl = *W().TitleLabel;
  EXPECT_EQ(tl.Caption(), "Κύμα");
  // The title spans the axes image less 10 on the left and 9 on the right, one pixel under its
  // top. The layout reserves its measured height, one pixel more than the label.
  EXPECT_EQ(tl.Left(), axes.Left() + 10);
  EXPECT_EQ(tl.Top(), axes.Top() + 1);
  EXPECT_EQ(tl.Width(), axes.Width() - 19);
  EXPECT_EQ(tl.Height(), L.TitleHeight - 1);
  EXPECT_EQ(L.TitleHeight, Measure("times new roman", 12, "Κύμα").cy);
}

// The journal of one redraw of the wave graph.
struct Journals {
  // One journal per canvas, so axis marks and plot lines can be told apart.
  forms::CanvasJournal axes, plot;
  std::vector<const forms::CanvasCall*> Calls(const forms::CanvasJournal& j,
                                              forms::CanvasCall::Kind k) const {
    // The pointers point into the journal and stay valid only while it lives unchanged.
    std::vector<const forms::CanvasCall*> out;
    for (const auto& c : j)
      if (c.kind == k) out.push_back(&c);
    return out;
  }
};

// The journals are detached again after `draw`, so later drawing is not recorded and the canvases
// hold no pointer into a Journals that goes out of scope.
void Record(Journals& j, const std::function<void()>& draw) {
  const GraphWidgets& w = CurrentWidgets();
  w.AxesImage->GetCanvas().SetJournal(&j.axes);
  w.PlotImage->GetCanvas().SetJournal(&j.plot);
  draw();
  w.AxesImage->GetCanvas().SetJournal(nullptr);
  w.PlotImage->GetCanvas().SetJournal(nullptr);
}

// Reads back one full redraw of the wave graph: grid and axis lines on the plot, and ticks,
// numbers and y title on the axes, each at the pixel the pure mapping gives.
TEST_F(GraphTest, GridsTicksAndNumbersOfTheWaveGraph) {
  DrawWaveGraph();
  Journals j;
  // The first draw above fits the layout; only the second, identical redraw is recorded.
  Record(j, [] { DrawGraph(); });
  const GraphLayout& L = CurrentLayout();
  const int bottom = L.PlotTop + L.PlotHeight;

  // The plot: 12 vertical and 11 horizontal grid lines, then the two axis lines and the frame.
  std::vector<int> gridX, gridY;
  int black = 0;
  forms::Point start;
  // A grid line is a grey LineTo from the last MoveTo. It counts as vertical when x stays the same
  // and horizontal when y does. Black LineTos are counted without sorting.
  for (const auto& c : j.plot) {
    if (c.kind == forms::CanvasCall::MoveTo) start = c.points[0];
    if (c.kind != forms::CanvasCall::LineTo) continue;
    if (c.penColor == 0xC0C0C0) {
      if (start.x == c.points[0].x) gridX.push_back(start.x);
      if (start.y == c.points[0].y) gridY.push_back(start.y);
    } else if (c.penColor == 0) {
      ++black;
    }
  }
  std::vector<int> wantX, wantY;
  // Vertical lines every 10 from -10 to 100, which is 12 lines. Horizontal lines every 10 from -50
  // to 50, which is 11.
  for (int k = 0; k <= 11; ++k) wantX.push_back(Px(-10 + 10 * k));
  for (int k = 0; k <= 10; ++k) wantY.push_back(Py(-50 + 10 * k));
  EXPECT_EQ(gridX, wantX);
  EXPECT_EQ(gridY, wantY);
  EXPECT_EQ(wantX.back(), L.PlotWidth - 1) << "the last line sits at XMax - 0.001";
  EXPECT_EQ(black, 2 + 4);

  // The axes: ticks first, x ticks down from the bottom row, y ticks left from the left column.
  std::vector<int> xTicks, yTicks;
  forms::Point from;
  // Every LineTo on the axes must be a 5-pixel tick: x ticks go down from the bottom row, y ticks
  // go left from the left column. Anything else fails the test.
  for (const auto& c : j.axes) {
    if (c.kind == forms::CanvasCall::MoveTo) from = c.points[0];
    if (c.kind != forms::CanvasCall::LineTo) continue;
    const forms::Point to = c.points[0];
    if (to.x == from.x && from.y == bottom && to.y == bottom + 5)
      xTicks.push_back(from.x - L.PlotLeft);
    else if (to.y == from.y && from.x == L.PlotLeft && to.x == L.PlotLeft - 5)
      yTicks.push_back(from.y - L.PlotTop);
    else
      ADD_FAILURE() << "a line that is no tick: " << from.x << "," << from.y << " to " << to.x << "," << to.y;
  }
  // The x ticks come in the order steps, zero, then the two ends. The y ticks come with zero
  // first, then the steps, then the ends.
  std::vector<int> wantXTicks = wantX;  // step ticks
  wantXTicks.push_back(Px(0));          // the zero tick
  wantXTicks.push_back(Px(-10));        // the end ticks
  wantXTicks.push_back(Px(100));
  std::vector<int> wantYTicks{Py(0)};  // zero, then step, then end ticks
  wantYTicks.insert(wantYTicks.end(), wantY.begin(), wantY.end());
  wantYTicks.push_back(Py(-50));
  wantYTicks.push_back(Py(50));
  EXPECT_EQ(xTicks, wantXTicks);
  EXPECT_EQ(yTicks, wantYTicks);

  // Numbers: x step numbers and the zero number (no end numbers), then the y numbers.
  struct Label {
    std::string text;
    forms::Point at;
  };
  std::vector<Label> want;
  // X numbers are centred under their tick by measured width, 15 pixels below the bottom row. Y
  // numbers end 15 pixels left of the plot and are centred on their row by measured height.
  auto xLabel = [&](double v) {
    std::string t = RealToLabel(0, v);
    want.push_back({t, {L.PlotLeft + Px(v) - Measure("times new roman", 10, t).cx / 2, bottom + 10 + 5}});
  };
  auto yLabel = [&](double v) {
    std::string t = RealToLabel(0, v);
    forms::Extent e = Measure("times new roman", 10, t);
    want.push_back({t, {L.PlotLeft - 10 - e.cx - 5, L.PlotTop + Py(v) - e.cy / 2}});
  };
  // The expected order of drawing is x steps, x zero, y steps, y zero, y ends. No x end numbers
  // are drawn.
  for (int k = 0; k <= 11; ++k) xLabel(-10 + 10 * k);
  xLabel(0);
  for (int k = 0; k <= 10; ++k) yLabel(-50 + 10 * k);
  yLabel(0);
  yLabel(-50);
  yLabel(50);
  std::vector<const forms::CanvasCall*> texts = j.Calls(j.axes, forms::CanvasCall::TextOut);
  std::vector<const forms::CanvasCall*> numbers, title;
  // Numbers are told from y title characters by font: only the numbers use Times New Roman.
  for (const auto* t : texts) (t->font.name == "times new roman" ? numbers : title).push_back(t);
  ASSERT_EQ(numbers.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("number " + std::to_string(i) + " '" + want[i].text + "'");
    EXPECT_EQ(numbers[i]->text, want[i].text);
    EXPECT_EQ(numbers[i]->points[0], want[i].at)
        << "at " << numbers[i]->points[0].x << "," << numbers[i]->points[0].y;
    EXPECT_EQ(numbers[i]->brushColor, 0xFFFFFFu) << "on a box of the plot background";
    EXPECT_EQ(numbers[i]->font.height, forms::Round(10 * 96 / 72.0));
  }
  EXPECT_EQ(numbers[0]->text, "-10");
  // A label with no decimals puts a space in front of a non-negative number, so the zero reads "
  // 0".
  EXPECT_EQ(numbers[1]->text, " 0");

  // The y title, one character a line, as far as it fits.
  const std::string yt = GetYTitle();
  std::vector<graph_maths::TextSize> sizes;
  for (char ch : yt) {
    // Each character is measured bold, as the title is drawn, so PlaceYTitle gets the same sizes
    // the drawer used.
    forms::Extent e = Measure("ms sans serif", 8, std::string(1, ch), forms::fsBold);
    sizes.push_back({e.cx, e.cy});
  }
  // The title column lies left of the y numbers and their 10-pixel gap.
  const int xL = L.PlotLeft - 10 - L.YNumberWidth - L.YTitleWidth;
  std::vector<graph_maths::Pt> at =
      graph_maths::PlaceYTitle(xL, xL + L.YTitleWidth, L.PlotTop, L.PlotBottom, sizes);
  ASSERT_EQ(title.size(), at.size());
  ASSERT_GE(title.size(), 10u) << "most of the title fits the wave graph";
  for (size_t i = 0; i < at.size(); ++i) {
    EXPECT_EQ(title[i]->text, std::string(1, yt[i]));
    EXPECT_EQ(title[i]->points[0], (forms::Point{at[i].x, at[i].y})) << "character " << i;
  }
  // What the drawers borrowed of the canvas they gave back.
  forms::Canvas& c = W().AxesImage->GetCanvas();
  // The font and brush left on the axes canvas once the drawers are done.
  EXPECT_EQ(c.Font().name, "MS Sans Serif");
  EXPECT_EQ(c.BrushColor(), forms::clWhite);
}

// With x from -50 to -10, the value 0 is refused. The zero tick, zero number and y axis line must
// be skipped, not drawn at the last pen position.
TEST_F(GraphTest, AMarkWhoseAnchorIsRefusedIsSkipped) {
  graph_test::ConfigureLikeWaveExperiment();
  SetXMin(-50);
  SetXMax(-10);  // 0 lies beyond the x range: its tick, number and axis line are refused
  FitGraph();
  DrawGraph();
  Journals j;
  Record(j, [] { DrawGraph(); });
  const GraphLayout& L = CurrentLayout();
  // X numbers sit 15 pixels below the plot's bottom row.
  const int numberRow = L.PlotTop + L.PlotHeight + 15;
  int xZero = 0, xNumbers = 0;
  for (const auto* t : j.Calls(j.axes, forms::CanvasCall::TextOut)) {
    if (t->points[0].y != numberRow) continue;
    ++xNumbers;
    if (t->text == " 0") ++xZero;
  }
  EXPECT_EQ(xNumbers, 5) << "-50 to -10 in steps of 10";
  EXPECT_EQ(xZero, 0) << "no stray zero at the previous pen position";
  int downTicks = 0;
  for (const auto* l : j.Calls(j.axes, forms::CanvasCall::LineTo))
    if (l->points[0].y == L.PlotTop + L.PlotHeight + 5) ++downTicks;
  // Five step ticks and two end ticks, with no zero tick.
  EXPECT_EQ(downTicks, 5 + 2);
  int black = 0;
  for (const auto* l : j.Calls(j.plot, forms::CanvasCall::LineTo)) black += l->penColor == 0;
  EXPECT_EQ(black, 1 + 4) << "the x axis line and the frame, no y axis line";
}

// On a base-10 log axis over decades 1 to 3, the grid, ticks and labels follow the decades instead
// of the step.
TEST_F(GraphTest, LogarithmicXAxisDecadesTicksAndLabels) {
  graph_test::ConfigureLikeWaveExperiment();
  SetXLog(true);
  SetXEndNumbers(true);
  FitGraph();
  DrawGraph();
  Journals j;
  Record(j, [] { DrawGraph(); });
  const GraphLayout& L = CurrentLayout();
  int grid = 0, axis = 0;
  forms::Point start;
  // Only vertical lines are counted: a LineTo whose x equals that of the preceding MoveTo.
  for (const auto& c : j.plot) {
    if (c.kind == forms::CanvasCall::MoveTo) start = c.points[0];
    if (c.kind != forms::CanvasCall::LineTo || c.points[0].x != start.x) continue;
    if (c.penColor == 0xC0C0C0) ++grid;
    if (c.penColor == 0) ++axis;
  }
  EXPECT_EQ(grid, 30) << "ten lines a decade";
  EXPECT_EQ(axis, 3 + 2) << "a line at each decade, and the frame's two sides";
  int down = 0;
  for (const auto* l : j.Calls(j.axes, forms::CanvasCall::LineTo))
    if (l->points[0].y == L.PlotTop + L.PlotHeight + 5) ++down;
  EXPECT_EQ(down, 3 + 2) << "no step ticks: decades and ends";
  std::vector<std::string> bases, exps;
  const int row = L.PlotTop + L.PlotHeight;
  for (const auto* t : j.Calls(j.axes, forms::CanvasCall::TextOut)) {
    // The base "10" sits at the usual number row, and its exponent 5 pixels higher in 8 points (11
    // pixels).
    if (t->points[0].y == row + 15) {
      bases.push_back(t->text);
      EXPECT_EQ(t->font.height, forms::Round(10 * 96 / 72.0));
    }
    if (t->points[0].y == row + 10) {
      exps.push_back(t->text);
      EXPECT_EQ(t->font.height, forms::Round(8 * 96 / 72.0)) << "the exponent in smaller type";
    }
  }
  EXPECT_EQ(bases, (std::vector<std::string>{"10", "10", "10", "10", "10"}));
  // Exponents of the three decades, then of the two end numbers that SetXEndNumbers turns on.
  EXPECT_EQ(exps, (std::vector<std::string>{"1", "2", "3", "1", "3"}));
  EXPECT_TRUE(CurrentLayout().LayoutDirty);
  EXPECT_TRUE(GetXLog()) << "the frame put the log switch back";
}

// Fills the part `area` of a picture with a colour the graph never draws in, so that whatever
// stands there afterwards was drawn anew.
void Blank(forms::Bitmap& picture, RECT area) {
  // Magenta is painted straight through GDI on the bitmap's device context. The brush is deleted
  // again, and GdiFlush makes the fill land before pixels are read.
  HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
  FillRect(picture.DC(), &area, magenta);
  DeleteObject(magenta);
  GdiFlush();
}
// RECT's right and bottom are exclusive, so this covers every pixel.
void Blank(forms::Bitmap& picture) { Blank(picture, {0, 0, picture.Width(), picture.Height()}); }

// A second DrawGraph must rebuild every picture exactly, on the bitmaps and on screen.
TEST_F(GraphTest, DrawGraphTwiceGivesTheSamePicture) {
  DrawWaveGraph();
  forms::Bitmap axes, plot, screen;
  CopyInto(axes, W().AxesImage->Picture());
  CopyInto(plot, W().PlotImage->Picture());
  host_.Capture(screen);
  // The second drawing starts from nothing: pictures and screen still holding the first would
  // pass for a redraw that draws nothing. Of the axes, that is all the empty frame is painted
  // over, which leaves a band along the top and left edges as it was.
  for (forms::Bitmap* picture :
       {&W().PlotImage->Picture(), &okgraph3_used::CleanBitmap(), &okgraph3_used::PlotCopyBitmap()})
    Blank(*picture);
  // Only the frame bitmap's rectangle of the axes picture is blanked, starting one pixel in. That
  // is the area the redraw paints over.
  const int frameLeft = W().AxesImage->Left() + 1, frameTop = W().AxesImage->Top() + 1;
  Blank(W().AxesImage->Picture(), {frameLeft, frameTop, frameLeft + okgraph3_used::FrameBitmap().Width(),
                                   frameTop + okgraph3_used::FrameBitmap().Height()});
  ASSERT_FALSE(W().AxesImage->Picture().SameBits(axes)) << "the axes are blanked";
  for (const forms::Bitmap* picture :
       {&W().PlotImage->Picture(), &okgraph3_used::CleanBitmap(), &okgraph3_used::PlotCopyBitmap()})
    ASSERT_FALSE(picture->SameBits(plot)) << "the plot's pictures are blanked";
  // Invalidated so the blanked pictures are repainted before the capture. The capture must then
  // differ from the first screen, or an empty redraw would pass.
  W().AxesImage->Invalidate();
  W().PlotImage->Invalidate();
  forms::Bitmap blanked;
  host_.Capture(blanked);
  ASSERT_FALSE(blanked.SameBits(screen)) << "the blanked pictures reached the screen";
  DrawGraph();
  EXPECT_TRUE(W().AxesImage->Picture().SameBits(axes));
  EXPECT_TRUE(W().PlotImage->Picture().SameBits(plot));
  forms::Bitmap again;
  host_.Capture(again);
  EXPECT_TRUE(again.SameBits(screen));
  // After a redraw, the clean copy and the plot copy both hold the same picture as the plot.
  EXPECT_TRUE(okgraph3_used::CleanBitmap().SameBits(plot));
  EXPECT_TRUE(okgraph3_used::PlotCopyBitmap().SameBits(plot));
}

// Drawing the y title in the background colour blanks its column, and drawing it in black again
// restores the first picture exactly.
TEST_F(GraphTest, YTitleInTheBackgroundColourBlanksIt) {
  DrawWaveGraph();
  forms::Bitmap shown;
  CopyInto(shown, W().AxesImage->Picture());
  forms::Bitmap blank;
  CopyInto(blank, okgraph3_used::FrameBitmap());
  // As the longitudinal mode does it, and back.
  SetYTitleFont("ms sans serif", 8, GetBackColor(), forms::fsBold);
  DrawYTitle();
  const GraphLayout& L = CurrentLayout();
  const int xL = L.PlotLeft - 10 - L.YNumberWidth - L.YTitleWidth;
  // Every pixel of the title column, from PlotTop to PlotBottom, must be white.
  for (int y = L.PlotTop; y < L.PlotBottom; ++y)
    for (int x = xL; x < xL + L.YTitleWidth; ++x)
      ASSERT_EQ(W().AxesImage->Picture().Pixel(x, y), forms::clWhite) << x << "," << y;
  SetYTitleFont("ms sans serif", 8, 0, forms::fsBold);
  DrawYTitle();
  EXPECT_TRUE(W().AxesImage->Picture().SameBits(shown));
}

// Animation frames are drawn on the back bitmap, which starts as the clean graph. Only
// VeruBackBitmap brings a frame to the plot, and the clean graph is left unchanged.
TEST_F(GraphTest, FrameOnTheBackBitmapReachesThePlotAndLeavesTheCleanGraph) {
  DrawWaveGraph();
  forms::Bitmap clean;
  CopyInto(clean, okgraph3_used::CleanBitmap());
  PrepareBackBitmap();
  EXPECT_TRUE(okgraph3_used::BackBitmap().SameBits(clean));
  SetPenColor(0);
  BackMoveTo(0, 0);
  for (int i = 1; i <= 200; ++i) BackLineTo(i / 2.0, 30 * std::sin(i / 10.0));
  // Each marker has a red pen and a blue brush. The one with i = 5 sits at x = 50, y = 30·sin(10),
  // which is checked on screen below.
  for (int i = 0; i < 10; ++i) DrawMarker(0, 4, 0xFF0000, 10 * i, 30 * std::sin(i * 2.0), 0x0000FF);
  EXPECT_FALSE(W().PlotImage->Picture().SameBits(okgraph3_used::BackBitmap()))
      << "nothing of a frame shows before it is copied";
  VeruBackBitmap();
  EXPECT_TRUE(W().PlotImage->Picture().SameBits(okgraph3_used::BackBitmap()));
  EXPECT_TRUE(okgraph3_used::CleanBitmap().SameBits(clean));
  // On screen at once: the centre of the marker at x = 50 is its brush colour.
  GraphMoveTo(50, 30 * std::sin(10.0));
  forms::Point p = PlotPen();
  HDC dc = GetDC(W().PlotImage->Handle());
  EXPECT_EQ(GetPixel(dc, p.x, p.y) & 0xFFFFFF, 0x0000FFu);
  ReleaseDC(W().PlotImage->Handle(), dc);

  // With BackFromPlot, what was drawn on the plot since the redraw comes into the frame.
  DrawGraph();
  // A green line drawn straight on the plot after the redraw. The default PrepareBackBitmap
  // ignores it and starts from the clean graph. With BackFromPlot it starts from the plot and
  // keeps the line.
  SetPenColor(kGreen);
  GraphMoveTo(0, 20);
  GraphLineTo(50, 20);
  PrepareBackBitmap();
  EXPECT_TRUE(okgraph3_used::BackBitmap().SameBits(clean));
  SetBackFromPlot(true);
  PrepareBackBitmap();
  EXPECT_EQ(okgraph3_used::BackBitmap().Pixel(Px(25), Py(20)), kGreen);
}

// For each marker shape at size 4, checks the box of changed pixels and that the back canvas gets
// its pen and brush colours back.
TEST_F(GraphTest, MarkerBoxesPerShapeAndTheColoursGivenBack) {
  DrawWaveGraph();
  struct Case {
    std::uint8_t shape;
    forms::Rect box;  // relative to the point's pixel; empty: nothing drawn
  };
  // clang-format off
  const Case cases[] = {
      {0, {-4, -4, 5, 5}},  // 0: 9 x 9 centred
      {1, {-4, -4, 5, 5}},
      {2, {-6, -8, 7, 5}},  // R = 6; from 8 above to 4 below
      {3, {-4, -4, 5, 5}},
      {4, {-4, -4, 5, 5}},
      {5, {0, 0, 0, 0}},  // 5
  };
  // clang-format on
  forms::Canvas& back = okgraph3_used::BackBitmap().GetCanvas();
  for (const Case& c : cases) {
    SCOPED_TRACE("shape " + std::to_string(c.shape));
    PrepareBackBitmap();
    // Sentinel colours that DrawMarker must restore after drawing with its own.
    back.SetPenColor(0x123456);
    back.SetBrushColor(0x654321);
    GraphMoveTo(45, 12);
    forms::Point p = PlotPen();
    DrawMarker(c.shape, 4, kGreen, 45, 12, kBlue);
    forms::Rect box = DiffBox(okgraph3_used::BackBitmap(), okgraph3_used::CleanBitmap());
    // A zero right edge marks the shape that draws nothing.
    if (c.box.right == 0) {
      EXPECT_LT(box.right, box.left) << "nothing drawn";
    } else {
      EXPECT_EQ(box, (forms::Rect{p.x + c.box.left, p.y + c.box.top, p.x + c.box.right, p.y + c.box.bottom}));
    }
    EXPECT_EQ(back.PenColor(), 0x123456u);
    EXPECT_EQ(back.BrushColor(), 0x654321u);
  }
  PrepareBackBitmap();
  DrawMarker(0, 4, kGreen, 150, 0, kBlue);
  forms::Rect none = DiffBox(okgraph3_used::BackBitmap(), okgraph3_used::CleanBitmap());
  EXPECT_LT(none.right, none.left) << "a point beyond XMax draws nothing";
  // BackLineTo draws in the plot's pen colour and gives the back pen its own back.
  SetPenColor(kGreen);
  back.SetPenColor(0x123456);
  // The line from x = 0 to 20 along y = 0 must show the plot pen's green at x = 10, while the back
  // pen keeps its sentinel.
  EXPECT_TRUE(BackMoveTo(0, 0));
  EXPECT_TRUE(BackLineTo(20, 0));
  EXPECT_EQ(okgraph3_used::BackBitmap().Pixel(Px(10), Py(0)), kGreen);
  EXPECT_EQ(back.PenColor(), 0x123456u);
  // A line to x = 120, beyond XMax, is refused with a false result and no message, and it too
  // leaves the back pen alone.
  EXPECT_FALSE(BackLineTo(120, 0));
  EXPECT_EQ(back.PenColor(), 0x123456u);
  EXPECT_EQ(messages_.Count(), 0u);
}

// A second CreateGraph on the same panel replaces the first graph: five children, defaults
// restored, new empty bitmaps, and no valid layout until fit and draw.
TEST_F(GraphTest, CreatingAgainOnTheSamePanelLeavesOneGraph) {
  DrawWaveGraph();
  CreateGraph(host_.panel.get());
  EXPECT_EQ(host_.panel->Children().size(), 5u) << "bevel, axes image, plot panel, two labels";
  EXPECT_EQ(GetXMin(), -20.0) << "the defaults again";
  EXPECT_EQ(GetTitle(), "Main title");
  EXPECT_TRUE(okgraph3_used::CleanBitmap().Empty()) << "new, empty bitmaps";
  EXPECT_FALSE(LayoutValid());
  FitGraph();
  DrawGraph();
  EXPECT_TRUE(LayoutValid());
}

using testing_support::FreshGdiSlot;

// Ten thousand animation frames must not change the process's count of GDI objects, nor the value
// FreshGdiSlot gives.
TEST(GraphFrames, TenThousandFramesLeakNoGdiObject) {
  // A small plot keeps the copies cheap; the pen and brush changes are those of a real frame.
  graph_test::Host host(160, 110);
  CreateGraph(host.panel.get());
  graph_test::ConfigureLikeWaveExperiment();
  FitGraph();
  DrawGraph();
  auto frame = [](int t) {
    PrepareBackBitmap();
    BackMoveTo(0, 0);
    for (int i = 1; i <= 20; ++i) {
      // The pen colour changes on every segment, and the markers cycle through shapes 0 to 4, so
      // each frame exercises every colour and shape change.
      SetPenColor(i % 2 ? 0 : 0x0000FF);
      BackLineTo(i * 5.0, 30 * std::sin((t + i) / 7.0));
    }
    DrawMarker(0, 4, 0x0000FF, 0, 0, 0xFF0000);
    for (int i = 1; i <= 9; ++i)
      DrawMarker(static_cast<std::uint8_t>(i % 5), 4, 0xFF0000, 10 * i, 5, 0x0000FF);
    // The copy to the screen creates nothing; one frame in a hundred shows that cheaply.
    if (t % 100 == 0) VeruBackBitmap();
  };
  // One frame before the baseline, so that objects created once on first use are not counted as a
  // leak.
  frame(0);
  DWORD objects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  unsigned slot = FreshGdiSlot();
  for (int t = 1; t <= 10000; ++t) frame(t);
  // Equal counts after the loop mean that every object a frame creates is deleted again.
  EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), objects);
  EXPECT_EQ(FreshGdiSlot(), slot);
}

}  // namespace

/*
 * Checks the layout of the energy plot, the placing of its window and the launcher that opens it.
 * layOutPlot fills a PlotScale with the ranges and returns the picture in pixels; CycleToPixel
 * then works from that filled scale, so the layout has to come first. The window and launcher
 * tests need no plot data beyond a count and a loaded flag.
 */
#include "plot/plot_scale.h"

#include <gtest/gtest.h>

#include <cmath>

#include "shell/commands.h"
#include "shell/window_placement.h"
#include "support/scripted_dialogs.h"

namespace kestrova {
namespace {

// Energies 1..n from index 1, falling and rising, lowest at cycle 17, highest at cycle 1.
std::vector<double> energies(int n) {
  // Index 0 and the ten places after n stay 0.0, far above the energies near -76.4, so reading one
  // of them would upset the vertical range.
  std::vector<double> e(static_cast<std::size_t>(n) + 11, 0.0);
  for (int i = 1; i <= n; ++i)
    e[i] = -76.4 - 0.001 * std::min(i, 17) + 0.0001 * std::max(0, i - 17);
  return e;
}

TEST(PlotScale, TwentyThreeCyclesOnTheDesignSurface) {
  PlotScale s;
  const PlotPicture p = layOutPlot(s, energies(23), 23, 11, 934, 618);
  EXPECT_DOUBLE_EQ(s.PlotXMin, 1 - 0.015 * 22);
  EXPECT_DOUBLE_EQ(s.PlotXMax, 23 + 0.015 * 22);
  EXPECT_EQ(s.PlotWidth, 934);
  EXPECT_EQ(s.PlotHeight, 618);
  // The range runs from 0.67 to 23.33, a width of 22.66. Cycle 1 lies 0.33 into it: 0.33 / 22.66 *
  // 934 = 13.6, rounded to 14.
  EXPECT_EQ(p.points.front().x, 14);
  EXPECT_EQ(p.points.back().x, 920);
  // Points count from 0 but cycles from 1, so cycle 17 is points[16].
  EXPECT_EQ(p.points[16].y, 603);  // the lowest energy, on the frame's bottom side
  EXPECT_EQ(p.points[0].y, 15);    // the highest, on its top side
  EXPECT_EQ(p.greenBottom, (PixelPoint{426, 603}));
  EXPECT_EQ(p.greenTop, (PixelPoint{426, 15}));
  // Five points for four corners: the first is repeated to close the outline.
  EXPECT_EQ(p.frame,
            (std::vector<PixelPoint>{{14, 603}, {14, 15}, {920, 15}, {920, 603}, {14, 603}}));
  EXPECT_EQ(p.firstCycle, "1");
  EXPECT_EQ(p.lastCycle, "23");
}

TEST(PlotScale, ZeroSpansAreWidenedAroundTheMiddle) {
  struct Case {
    const char* what;
    std::vector<double> energies;
    std::int64_t count;
  };
  const std::vector<Case> cases = {
      {"one energy", {0, -76.4}, 1},
      {"equal energies", {0, -76.4, -76.4, -76.4}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlotScale s;
    const PlotPicture p = layOutPlot(s, c.energies, c.count, 1, 934, 618);
    // The widening is applied on both sides, which keeps the energy in the middle, at 618 / 2 =
    // 309.
    EXPECT_NEAR(s.EnergyMax - s.EnergyMin, 2 * kZeroEnergySpanWidening, 1e-9);
    for (const PixelPoint& point : p.points) EXPECT_EQ(point.y, 309);
    EXPECT_LT(p.greenTop.y, p.greenBottom.y);  // the frame and the green line have a height
    EXPECT_EQ(p.lastCycle, c.count == 1 ? "1" : "3");
  }
  PlotScale s;
  // A single cycle has no horizontal span either and lands at 934 / 2 = 467.
  EXPECT_EQ(layOutPlot(s, {0, -76.4}, 1, 1, 934, 618).points.front().x, 467);
}

TEST(PlotScale, NoEnergyRunsTheRangesBackwardsWithOneCircleHalfWayUp) {
  PlotScale s;
  const PlotPicture p = layOutPlot(s, std::vector<double>(11, 0.0), 0, 1, 934, 618);
  // With a count of 0 the range goes from 1 to 0, a span of -1. The margin of 0.015 times the span
  // is negative too, so the minimum becomes 1.015 and the maximum -0.015.
  EXPECT_DOUBLE_EQ(s.PlotXMin, 1.015);
  EXPECT_DOUBLE_EQ(s.PlotXMax, -0.015);
  EXPECT_DOUBLE_EQ(s.PlotYMin, 1.05e8);
  EXPECT_DOUBLE_EQ(s.PlotYMax, -1.05e8);
  ASSERT_EQ(p.points.size(), 1u);
  EXPECT_EQ(p.points.front(), (PixelPoint{CycleToPixel(s, 1), 309}));
  EXPECT_EQ(p.lastCycle, "0");
}

TEST(PlotScale, FarOffValuesStayFiniteIntegers) {
  PlotScale s;
  // Only the filled scale is wanted here; the limit keeps huge results within what an int can
  // hold.
  layOutPlot(s, energies(3), 3, 1, 934, 618);
  EXPECT_EQ(CycleToPixel(s, 1e300), 1000000);
  EXPECT_EQ(CycleToPixel(s, -1e300), -1000000);
}

TEST(PlotWindowPlace, BesideTheMainWindowUnlessThatLeavesTooLittleRoom) {
  const WindowRect design{0, 0, 950, 715};
  // Beside the main window the width is what remains of the monitor: 1920 - 719 = 1201.
  const WindowRect monitor{0, 0, 1920, 1080};
  EXPECT_EQ(fitPlotWindow(design, {0, 0, 719, 664}, monitor, 610),
            (WindowRect{719, 0, 1201, 1048}));
  // Exactly the smallest width still stands beside the main window.
  EXPECT_EQ(fitPlotWindow(design, {0, 0, 1310, 664}, monitor, 610),
            (WindowRect{1310, 0, 610, 1048}));
  // Less room: the window keeps its width and moves left to stay on the monitor.
  EXPECT_EQ(fitPlotWindow(design, {100, 0, 1700, 664}, monitor, 610),
            (WindowRect{970, 0, 950, 1048}));
  // Only 220 pixels remain and the design is narrower than the minimum, so the width rises to 610
  // and the left edge is 1920 - 610 = 1310.
  EXPECT_EQ(fitPlotWindow({0, 0, 300, 715}, {0, 0, 1700, 664}, monitor, 610),
            (WindowRect{1310, 0, 610, 1048}));
  // A monitor narrower than the window: its left edge stays on the monitor.
  EXPECT_EQ(fitPlotWindow(design, {1000, 0, 719, 664}, {1000, 0, 800, 600}, 610),
            (WindowRect{1000, 0, 950, 582}));
}

TEST(PlotLauncher, RefusesWithoutEnergiesAndKeepsTheSelectorInRange) {
  test::ScriptedDialogs dialogs;
  App app{dialogs};
  EXPECT_FALSE(PlotthePotentialEnergySurface1Click(app));
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{"message: " + std::string(kNoEnergiesForPlot)});
  // The flag alone opens the plot: a count of 0 is accepted below.
  app.state.EnergiesLoaded = true;
  struct Case {
    std::int64_t count;
    int min, max, value;
  };
  // The same app goes through falling counts, so the selector must come down from 11 each time;
  // for a count of 0 the maximum and value still stay at 1.
  for (const Case& c :
       std::vector<Case>{{23, 1, 23, 11}, {2, 1, 2, 1}, {1, 1, 1, 1}, {0, 1, 1, 1}}) {
    app.state.EnergyCount = c.count;
    EXPECT_TRUE(PlotthePotentialEnergySurface1Click(app));
    EXPECT_EQ(app.Form3.SpinEdit1Min, c.min) << c.count;
    EXPECT_EQ(app.Form3.SpinEdit1Max, c.max) << c.count;
    EXPECT_EQ(app.Form3.SpinEdit1, c.value) << c.count;
  }
}

}  // namespace
}  // namespace kestrova

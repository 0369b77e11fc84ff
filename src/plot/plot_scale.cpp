/*
 * Turns a series of energies into pixel positions. layOutPlot first has setPlotScale find the
 * ranges and add their margins, then sends the frame, the points and the green line through
 * CycleToPixel and EnergyToPixel. Both read the scale just stored, so setPlotScale must have run
 * for the same surface size.
 */
#include "plot/plot_scale.h"

#include <algorithm>

#include "parse/numbers.h"

namespace kestrova {

namespace {

constexpr double kPixelLimit = 1e6;

// The limits are tested before the cast, since converting a double outside the range of int is
// undefined. The first test is negated so that a NaN takes that branch too.
int roundedPixel(double value) {
  // A NaN (never from finite energies) or a value far off the surface stays off the surface.
  if (!(value >= -kPixelLimit)) return value != value ? 0 : static_cast<int>(-kPixelLimit);
  if (value > kPixelLimit) return static_cast<int>(kPixelLimit);
  return static_cast<int>(*roundHalfEven(value));
}

}  // namespace

void setPlotScale(PlotScale& s, const std::vector<double>& energies, std::int64_t energyCount,
                  int width, int height) {
  s.CycleMin = 1.0;
  s.CycleMax = static_cast<double>(energyCount);
  s.EnergyMin = 1e8;
  s.EnergyMax = -1e8;
  // The size is made signed before 1 is taken off: an empty array gives -1 and no turn of the
  // loop, not a huge count.
  const auto n =
      std::min<std::int64_t>(energyCount, static_cast<std::int64_t>(energies.size()) - 1);
  for (std::int64_t i = 1; i <= n; ++i) {
    const double e = energies[static_cast<std::size_t>(i)];
    s.EnergyMin = std::min(s.EnergyMin, e);
    s.EnergyMax = std::max(s.EnergyMax, e);
  }
  if (s.CycleMax == s.CycleMin) {
    s.CycleMin -= kZeroCycleSpanWidening;
    s.CycleMax += kZeroCycleSpanWidening;
  }
  if (s.EnergyMax == s.EnergyMin) {
    s.EnergyMin -= kZeroEnergySpanWidening;
    s.EnergyMax += kZeroEnergySpanWidening;
  }
  s.PlotXMin = s.CycleMin - 0.015 * (s.CycleMax - s.CycleMin);
  s.PlotXMax = s.CycleMax + 0.015 * (s.CycleMax - s.CycleMin);
  s.PlotYMin = s.EnergyMin - 0.025 * (s.EnergyMax - s.EnergyMin);
  s.PlotYMax = s.EnergyMax + 0.025 * (s.EnergyMax - s.EnergyMin);
  s.PlotHeight = height;
  s.PlotWidth = width;
}

int CycleToPixel(const PlotScale& s, double x) {
  return roundedPixel(s.PlotWidth * (x - s.PlotXMin) / (s.PlotXMax - s.PlotXMin));
}

// Pixel rows count downwards, so the distance from the bottom edge is taken from the height.
int EnergyToPixel(const PlotScale& s, double y) {
  return s.PlotHeight - roundedPixel(s.PlotHeight * (y - s.PlotYMin) / (s.PlotYMax - s.PlotYMin));
}

PlotPicture layOutPlot(PlotScale& s, const std::vector<double>& energies, std::int64_t energyCount,
                       int chosenCycle, int width, int height) {
  setPlotScale(s, energies, energyCount, width, height);
  PlotPicture p;
  p.width = width;
  p.height = height;
  p.firstCycle = formatGeneral(1.0);
  p.lastCycle = formatGeneral(static_cast<double>(energyCount));
  const int left = CycleToPixel(s, s.CycleMin);
  const int right = CycleToPixel(s, s.CycleMax);
  const int bottom = EnergyToPixel(s, s.EnergyMin);
  const int top = EnergyToPixel(s, s.EnergyMax);
  // On 1030 x 420 pixels with rising ranges, left is 15, right 1015, top 10 and bottom 410.
  p.frame = {{left, bottom}, {left, top}, {right, top}, {right, bottom}, {left, bottom}};
  // At least one point, because paintPlot takes points.front() without a test.
  const std::int64_t count = std::max<std::int64_t>(energyCount, 1);
  p.points.reserve(static_cast<std::size_t>(count));
  for (std::int64_t i = 1; i <= count; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const double e = k < energies.size() ? energies[k] : 0.0;
    p.points.push_back({CycleToPixel(s, static_cast<double>(i)), EnergyToPixel(s, e)});
  }
  const int green = CycleToPixel(s, chosenCycle);
  p.greenBottom = {green, bottom};
  p.greenTop = {green, top};
  return p;
}

}  // namespace kestrova

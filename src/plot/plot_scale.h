#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestrova {

// The scale of the energy plot, set by every drawing from the energies and the surface size.
// Cycles run left to right; energies (hartree) bottom to top.
struct PlotScale {
  double PlotXMin = 0;   // cycle at the left edge of the surface
  double PlotXMax = 0;   // cycle at the right edge
  double PlotYMin = 0;   // energy at the bottom edge, hartree
  double PlotYMax = 0;   // energy at the top edge, hartree
  double CycleMin = 0;   // first cycle of the frame
  double CycleMax = 0;   // last cycle of the frame
  double EnergyMin = 0;  // lowest energy of the frame, hartree
  double EnergyMax = 0;  // highest energy of the frame, hartree
  int PlotHeight = 0;    // surface height, pixels
  int PlotWidth = 0;     // surface width, pixels
};

// A zero span is widened by this much on each side, so one energy, or equal energies, sit in the
// middle of the surface instead of dividing by zero.
inline constexpr double kZeroCycleSpanWidening = 1.0;     // cycles
inline constexpr double kZeroEnergySpanWidening = 0.001;  // hartree

// Sets every variable of the scale for energies[1..energyCount] (element 0 unused) on a surface
// of width x height pixels. 1.5 % of the cycle span is left free left and right, 2.5 % of the
// energy span below and above. With no energy the ranges run backwards, as they always have.
void setPlotScale(PlotScale& scale, const std::vector<double>& energies, std::int64_t energyCount,
                  int width, int height);

// Pixel of a cycle value, from the left edge; and of an energy, from the top edge. Rounded half to
// even; a value far off the surface is kept within +-1,000,000 pixels.
int CycleToPixel(const PlotScale& scale, double x);
int EnergyToPixel(const PlotScale& scale, double y);

struct PixelPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

// Everything the plot shows, in pixels of the surface, in drawing order: a white surface, the
// blue frame (closed: five corners), one red circle per cycle joined by blue lines, and the green
// line at the chosen cycle from the lowest to the highest energy.
struct PlotPicture {
  int width = 0;
  int height = 0;
  std::vector<PixelPoint> frame;
  std::vector<PixelPoint> points;
  PixelPoint greenBottom, greenTop;
  std::string firstCycle, lastCycle;  // the texts under the plot, left and right
};

inline constexpr int kMarkerHalfSize = 3;  // pixels

// Sets the scale and lays out the picture for the chosen cycle. With no energy one circle still
// stands for element 1 of the energies (0 when the array is shorter).
PlotPicture layOutPlot(PlotScale& scale, const std::vector<double>& energies,
                       std::int64_t energyCount, int chosenCycle, int width, int height);

}  // namespace kestrova

#pragma once

#include "shell/string_grid.h"

namespace kestrova {

// What the plot window holds besides its picture: the cycle selector and its own coordinate
// table, which the button of the chosen cycle fills. The window shows these; the commands set them.
struct PlotWindowState {
  int SpinEdit1 = 0;  // the chosen cycle
  int SpinEdit1Min = 0;
  int SpinEdit1Max = 0;
  StringGrid StringGrid1{4, 5};  // "Label", "X (A)", "Y (A)", "Z (A)"
  bool TableVisible = false;     // the table covers the plot while shown
  // Surface size for a picture drawn without a window, pixels: the design client area less the
  // 38-pixel strip below the plot.
  int SurfaceWidth = 934;
  int SurfaceHeight = 618;
};

}  // namespace kestrova

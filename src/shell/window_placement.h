#pragma once

namespace kestrova {

// Where the windows go, in screen pixels: positions and sizes are those of the windows' outer
// frames.
struct WindowRect {
  int left = 0, top = 0, width = 0, height = 0;
  friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

// Where the help window goes: centred over the main window, halves rounded down, not clipped to
// the screen.
WindowRect centredOver(const WindowRect& main, const WindowRect& help);

// The plot window's first place and size beside the main window: as high as 97 % of the monitor,
// from the main window's right edge to the monitor's. Where that leaves less than the window's
// smallest width (the main window reaches near the monitor's right edge), the window keeps its
// width, at least that smallest one, and moves left as far as needed to stay on the monitor, so
// that every control of its strip can be reached.
WindowRect fitPlotWindow(const WindowRect& plot, const WindowRect& main, const WindowRect& monitor,
                         int minimumWidth);

// 97 % of a monitor height, rounded half to even: the fitted height of either window.
int fittedWindowHeight(int monitorHeight);

}  // namespace kestrova

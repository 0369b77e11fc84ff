/*
 * Computes window rectangles by integer arithmetic on the values passed in; the caller applies the
 * result.
 */
#include "shell/window_placement.h"

#include <algorithm>

#include "parse/numbers.h"

namespace kestrova {

WindowRect centredOver(const WindowRect& main, const WindowRect& help) {
  WindowRect r = help;
  r.top = main.top + main.height / 2 - help.height / 2;
  r.left = main.left + main.width / 2 - help.width / 2;
  return r;
}

int fittedWindowHeight(int monitorHeight) {
  return static_cast<int>(*roundHalfEven(0.97 * monitorHeight));
}

WindowRect fitPlotWindow(const WindowRect& plot, const WindowRect& main, const WindowRect& monitor,
                         int minimumWidth) {
  WindowRect r = plot;
  r.height = fittedWindowHeight(monitor.height);
  r.left = main.left + main.width;
  const int monitorRight = monitor.left + monitor.width;
  const int width = monitorRight - r.left;
  if (width >= minimumWidth) {
    r.width = width;
  } else {
    r.width = std::max(r.width, minimumWidth);
    // With the monitor spanning 0 to 1920, a left of 1700, a width of 600 and a minimum of 400,
    // only 220 pixels remain, so left becomes 1320. A window wider than the monitor starts at its
    // left edge.
    r.left = std::max(monitor.left, std::min(r.left, monitorRight - r.width));
  }
  return r;
}

}  // namespace kestrova

#pragma once

namespace kestrova {

// The window sizes a command may fit. The window implements it; without a window (the
// command-line tool) a command has nothing to fit.
class WindowGeometry {
 public:
  virtual ~WindowGeometry() = default;
  // Height in pixels of the monitor that shows the main window.
  virtual int monitorHeight() const = 0;
  // Sets the main window's outer height in pixels; its place and width stay.
  virtual void setMainWindowHeight(int pixels) = 0;
};

}  // namespace kestrova

#pragma once

#include <string>
#include <vector>

namespace kestrova {

// The help window's text, one entry a line.
const std::vector<std::string>& helpLines();

struct WindowRect {
  int left = 0, top = 0, width = 0, height = 0;
};

// Where the help window goes: centred over the main window, halves rounded down, not clipped to
// the screen.
WindowRect centredOver(const WindowRect& main, const WindowRect& help);

}  // namespace kestrova

#pragma once

#include <QFont>

namespace kestrova {

// The fonts the windows are designed with, by their designed names, at a size in pixels.
QFont windowFont();  // "ＭＳ Ｐゴシック", 19 pixels: the main and plot windows and their menus
QFont arialFont(int pixels);
QFont timesFont(int pixels);

// Where the designed fonts are not installed (they come with another system), their free
// metric-compatible equivalents stand in: Liberation Sans for Arial, Liberation Serif for Times
// New Roman, IPAPGothic for the proportional Japanese gothic. Without this the proportional
// gothic would fall to whatever sans font the system likes best, with other widths and heights.
// Called once, after the application object exists and before any window.
void installFontSubstitutes();

}  // namespace kestrova

#pragma once

#include <QImage>

#include "plot/plot_scale.h"

class QPainter;

namespace kestrova {

class App;

// Paints a laid-out plot: white surface, blue frame, red circles joined by blue lines, the green
// line at the chosen cycle. The window and the picture files share it, so both show the same.
void paintPlot(QPainter& painter, const PlotPicture& picture);

// The plot of the energies in the working state, for the cycle chosen in the plot window, on a
// surface of width x height pixels. Sets the plot-scale variables, as every drawing does.
PlotPicture layOutEnergyPlot(App& app, int width, int height);

// The same picture rendered into an image.
QImage renderEnergyPlot(App& app, int width, int height);

// Saves the energy plot as a PNG picture where the save dialog says (NAME.png proposed), at the
// plot window's surface size; nothing when no optimisation's energies are loaded.
void SaveEnergyPlotImage(App& app);

}  // namespace kestrova

// The command-line tool's plot, in a module of its own: only this command paints, and loading Qt's
// libraries for every other command would cost each run a dozen megabytes and some milliseconds.
#include "cli/plot_module.h"
#include "plot/qt/plot_painter.h"

extern "C" __attribute__((visibility("default"))) void kestrova_save_energy_plot_image(
    kestrova::App& app) {
  kestrova::SaveEnergyPlotImage(app);
}

// kestrova-cli with the energy plot's painter (Qt): the program that `kestrova-cli plot` runs.
#include "cli/cli.h"
#include "plot/qt/plot_painter.h"

int main(int argc, char** argv) {
  return kestrova::cli::run(argc, argv, kestrova::SaveEnergyPlotImage);
}

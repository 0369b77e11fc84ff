#pragma once

namespace kestrova {

class App;

namespace cli {

// The file name of the plot module, found beside kestrova-cli, and the function it offers: it
// saves the energy plot as SaveEnergyPlotImage does.
inline constexpr const char* kPlotModuleFile = "kestrova-cli-plot.so";
inline constexpr const char* kPlotModuleFunction = "kestrova_save_energy_plot_image";
using SavePlotFn = void (*)(App&);

}  // namespace cli
}  // namespace kestrova

extern "C" void kestrova_save_energy_plot_image(kestrova::App& app);

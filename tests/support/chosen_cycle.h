#pragma once

#include "shell/app.h"
#include "shell/commands.h"

namespace kestrova::test {

// After the energy pick-up: the plot window opened on the energies loaded and the geometry of
// its first, middle and last cycle saved through the save dialog, one after the other. Nothing
// when no energies were loaded (the plot window then does not open).
inline void SaveFirstMiddleAndLastCycle(App& app) {
  if (!app.state.EnergiesLoaded || !PlotthePotentialEnergySurface1Click(app)) return;
  const int middle = app.Form3.SpinEdit1;
  for (int cycle : {app.Form3.SpinEdit1Min, middle, app.Form3.SpinEdit1Max}) {
    app.Form3.SpinEdit1 = cycle;
    SaveChosenCycleAs(app);
  }
}

}  // namespace kestrova::test

#pragma once

#include "shell/app.h"

namespace kestrova {

// Commands of the command-line tool that write the same file, with the same messages, as a menu
// command followed by its save on a fresh working state, but write it as the log is read: their
// memory does not grow with the number of cycles or scan points, as the grid's table would. They
// ask where to save before they read (the tool knows it from its command line), so the rows go
// straight to the output; what they would not have saved is never committed.

// ReadGaussianOptLogforPotentialSurface1Click, then SavePotentialEnergySurfaceDuringthe-
// Optimization1Click.
void WriteOptimisationEnergies(App& app);

// EnergiesFromSCANClick, then SavePotentialEnergySurfaceDuringtheOptimization1Click.
void WriteScanEnergies(App& app);

// ReadGaussianOptLogforPotentialSurface1Click, then SaveChosenCycleAs for the cycle in
// Form3.SpinEdit1.
void WriteChosenCycle(App& app);

}  // namespace kestrova

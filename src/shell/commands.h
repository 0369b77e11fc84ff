#pragma once

#include <string_view>

#include "shell/app.h"

namespace kestrova {

// Texts the commands show, exactly as the person sees them.
inline constexpr std::string_view kNoStandardOrientation =
    "There seems no line involving \"Standard orientation:\" !";
inline constexpr std::string_view kNoEnergiesForPlot =
    "You do not have appropriate data loaded for this mode!! Before this, energy changes should be "
    "picked up from the Log file!";
inline constexpr std::string_view kNoOrientationForCycle =
    "Standard Orientation for this number could not be found! Please check the log file "
    "directly.";
inline constexpr std::string_view kNoEnergyTableForCycle =
    "The main table no longer holds the energies of an optimisation: pick them up from the log "
    "again before saving the coordinates of a cycle.";

// "Extract the Final Cartesian Coordinates from a Gaussian Log (out) file in the Optimization":
// the last "Standard orientation:" table of a log into StringGrid1, labelled C1, H2, ...
void Rea1Click(App& app);

// "Save Cartesian Coordinates with Labels": the coordinate table of StringGrid1 as an .abc file.
void SaveABCwithLabels1Click(App& app);

// "Save Potential Energy Surface During the Optimization": columns 0 to 3 of the energy table in
// StringGrid1 (of an optimisation or of a scan) as an .energy file.
void SavePotentialEnergySurfaceDuringtheOptimization1Click(App& app);

// "Pick up the Changes in Potential Energy During the Optimization": the SCF energy (hartree) of
// every cycle of the log's first job, the line of each, the line of each following geometry and
// the change between cycles (kcal/mol) into StringGrid1. Each "Normal termination" line of the
// whole log is announced in a message, in file order.
void ReadGaussianOptLogforPotentialSurface1Click(App& app);

// "Energy Change during the Optimization", what the plot window asks before it opens: false after
// the message when no optimisation's energies are loaded; else the selector ranges over the
// cycles and starts at the middle one.
bool PlotthePotentialEnergySurface1Click(App& app);

// The plot window's "Save Cartesian Coordinates for the Selected --> ": the geometry of the cycle
// chosen in the selector, read again from the log at the line the energy table records for it,
// into the plot window's table and, without asking, into NAME_opt_N.abc beside the log.
void Button1Click(App& app);

// The same geometry, saved where the save dialog says (NAME_opt_N.abc proposed).
void SaveChosenCycleAs(App& app);

}  // namespace kestrova

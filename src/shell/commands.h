#pragma once

#include <cstdint>
#include <string_view>

#include "shell/app.h"

namespace kestrova {

// Texts the commands show, exactly as the person sees them.
inline constexpr std::string_view kNoStandardOrientation =
    "There seems no line involving \"Standard orientation:\" !";
inline constexpr std::string_view kWrongStepLineFormat =
    "There is something wrong with the format!!";
inline constexpr std::string_view kCannotBeProcessed = "This file cannot be processed!";
inline constexpr std::string_view kZmatrixClosingMissing =
    "Unexpected error! Discrimination error in reading the Z-matrix formatted output codes!";
inline constexpr std::string_view kNoZmatrix =
    "There seems no line involving \"Z-MATRIX (ANGSTROMS AND DEGREES)\" !";
inline constexpr std::string_view kNoEnergiesForPlot =
    "You do not have appropriate data loaded for this mode!! Before this, energy changes should be "
    "picked up from the Log file!";
inline constexpr std::string_view kNoOrientationForCycle =
    "Standard Orientation for this number could not be found! Please check the log file "
    "directly.";
inline constexpr std::string_view kNoEnergyTableForCycle =
    "The main table no longer holds the energies of an optimisation: pick them up from the log "
    "again before saving the coordinates of a cycle.";

// The energy pick-up's "Normal termination #N found!" boxes, N from 1 to `count`.
void AnnounceNormalTerminations(App& app, std::int64_t count);

// "Extract the Final Cartesian Coordinates from a Gaussian Log (out) file in the Optimization":
// the last "Standard orientation:" table of a log into StringGrid1, labelled C1, H2, ...
void Rea1Click(App& app);

// How much of a log the last-table readers read. The window counts every line (LineCount, which
// the plot window's chosen cycle relies on); the command-line tool, which keeps no working state
// between runs, reads only the end of the log, and its head only when a message needs a line
// number.
enum class LineCounting { WholeLog, OnlyForMessages };

// The reading half of Rea1Click, on the file FileName names: false after its message when the log
// has no complete table.
bool ReadFinalCoordinatesOfLog(App& app, LineCounting counting);

// "Read Standard Cartesian Coordinates": a plain table of atom lines (label word 3, X, Y, Z words
// 6 to 8) into StringGrid1.
void ReadABCstandardcartesian1Click(App& app);

// "Read Cartesian Coordinates from *.CSF (Cache)": the first atom table of a CSF file into
// StringGrid1.
void ReadCSFCache1Click(App& app);

// "Read Cartesian Coordinates from *.PDB (Spartan)" and "Read Cartesian Coordinates from *.ENT;
// *.PDB (Mercury 1.3)": the first run of HETATM records into StringGrid1, X, Y, Z from words 6 to 8
// or 7 to 9.
void ReadPDBSpartan1Click(App& app);
void ReadCartesianCoordinatesfromENTPDBMercury131Click(App& app);

// "Save Cartesian Coordinates with Labels": the coordinate table of StringGrid1 as an .abc file.
void SaveABCwithLabels1Click(App& app);

// "Pick up the Energy at each local minimum obtained from SCAN": one SCF energy (hartree) for each
// point of a relaxed scan, that of the geometry at which the point's optimisation ended, as the
// scan table in StringGrid1. One message for every step line without a scan point.
void EnergiesFromSCANClick(App& app);

// "Save Potential Energy Surface During the Optimization": columns 0 to 3 of the energy table in
// StringGrid1 (of an optimisation or of a scan) as an .energy file.
void SavePotentialEnergySurfaceDuringtheOptimization1Click(App& app);

// "Extract the Final Z-matrix Coordinates from a Gaussian Log (out) file in the Optimization":
// the last "Z-MATRIX (ANGSTROMS AND DEGREES)" table of a log into StringGrid2, then the save step
// with ".com".
void ExtracttheFinalZmatrixCoordinatesfromaGaussianLogoutfile1Click(App& app);

// "Convert Numerical Z-Matrix Data (Gausview *.gjf) into Z-Matrix Coordinates (Rn=,An=,Dn=)": the
// numeric Z-matrix of a GaussView input into StringGrid2, then the save step with "_zmat.com".
void ConvertingZMatrixCoordinatesfromGausviewforfurtheroptimization1Click(App& app);

// The reading halves of the two commands, on the file FileName names: they fill StringGrid2 and
// AtomCount, or show their messages and return false, leaving both as they were.
bool ReadFinalZmatrixOfLog(App& app, LineCounting counting);
bool ReadGjfZmatrix(App& app);

// StringGrid2 emptied and sized to `rows` atom rows and 13 columns, with its column headings;
// whether it is shown does not change.
void ResetZmatrixGrid(App& app, std::int64_t rows);

// The save step of both Z-matrix commands: proposes FileName less its last four characters plus
// `suffix` in StartDir, and on a choice makes the chosen file FileName, remembers its folder,
// writes StringGrid2 as a Z-matrix input and shows StringGrid2.
void SaveZmatrixInput(App& app, std::string_view suffix);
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

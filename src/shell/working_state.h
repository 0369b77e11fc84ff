#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "parse/elements.h"
#include "parse/file_io.h"
#include "parse/split_fields.h"
#include "plot/plot_scale.h"

namespace kestrova {

// What the commands share. Growable arrays are used from index 1 (element 0 is never used) and are
// sized to the count a first pass found plus 10. Line numbers are 64-bit so that no log is too
// long.
struct WorkingState {
  std::string FileName;  // the file last chosen in the open dialog (or last saved Z-matrix)
  std::int64_t LineCount = 0;
  ElementSymbolTable ElementSymbols{};

  std::vector<std::string> AtomLabels;
  std::vector<std::int32_t> AtomicNumbers;
  std::vector<double> AtomX, AtomY, AtomZ;  // angstrom
  std::int64_t AtomCount = 0;

  std::vector<double> CycleEnergies;  // hartree
  std::int64_t EnergyCount = 0;
  std::vector<std::int64_t> ScfDoneLines;
  std::vector<std::int64_t> OrientationLines;
  std::int64_t OrientationCount = 0;
  // Byte offset of each line of OrientationLines, valid while the log keeps OrientationStamp: the
  // chosen cycle's table is then reached without counting lines up to it.
  std::vector<std::uint64_t> OrientationOffsets;
  std::optional<FileStamp> OrientationStamp;
  // Element 0: how many "Normal termination" lines; from 1 on, their line numbers.
  std::vector<std::int64_t> TerminationLines = std::vector<std::int64_t>(1, 0);

  std::string StartDir;  // where "dirinfo" lives
  std::string LastDir;   // folder of the last chosen input file

  FieldSplit Split;  // Fields and FieldCount of the last line split

  bool MainHeightFitted = false;
  bool PlotHeightFitted = false;
  bool EnergiesLoaded = false;  // the main grid holds an optimisation's energy table

  PlotScale Plot;  // the scale of the last drawing of the energy plot
};

}  // namespace kestrova

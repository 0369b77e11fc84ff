#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "parse/errors.h"
#include "parse/line_reader.h"

namespace kestrova {

// What one streaming pass over an optimisation log finds: the SCF energy of every cycle of the
// first job, the line of each, the "Standard orientation:" lines that follow the first energy, and
// every "Normal termination" line. Line numbers count from 1.
struct OptimisationEnergyScan {
  std::int64_t lineCount = 0;
  std::int64_t scfLineCount = 0;               // every "SCF Done:" line of the log, taken or not
  std::vector<std::int64_t> terminationLines;  // every "Normal termination" line, in file order
  std::vector<double> energies;                // hartree, in cycle order
  std::vector<std::int64_t> scfDoneLines;      // line of each accepted energy
  // Orientation headings after the first accepted energy (all of them when none was accepted)
  // and before the first termination.
  std::vector<std::int64_t> orientationLines;
  std::vector<std::uint64_t> orientationOffsets;  // byte offset of each of orientationLines
  // The first "SCF Done:" line whose energy is not a number. Energies after it are not taken and
  // the orientation lines are not collected; the caller reports it once the pass is announced.
  std::optional<ConversionError> badEnergy;
};

// What the pass finds, handed over in file order as it is found.
class OptimisationEnergySink {
 public:
  virtual ~OptimisationEnergySink() = default;
  // An accepted energy (hartree) and its "SCF Done:" line.
  virtual void energy(double hartree, std::int64_t line) = 0;
  // A "Standard orientation:" heading before the first termination, whether or not an energy was
  // accepted before it; every energy before it has been handed over.
  virtual void orientation(std::int64_t line, std::uint64_t offset) = 0;
  virtual void termination(std::int64_t line) = 0;
};

// What the pass gives besides the lines handed over.
struct OptimisationEnergySummary {
  std::int64_t lineCount = 0;
  std::int64_t scfLineCount = 0;
  // As in OptimisationEnergyScan; no energy is handed over after it.
  std::optional<ConversionError> badEnergy;
};

// The pass of scanOptimisationEnergies, handing over what it finds instead of keeping it: a caller
// that writes it out holds none of it.
OptimisationEnergySummary readOptimisationEnergies(const std::string& path,
                                                   OptimisationEnergySink& sink,
                                                   ProgressFn progress = {});

// Reads the log once. The rules, for a log that does not change while it is read:
// - an energy is taken from an "SCF Done:" line before the first "Normal termination" line that
//   is not the log's last line (a job caught just after printing it), whose line before is not
//   ">>>>>>>>>> Convergence criterion not met.", and that has a fifth field;
// - the energy is dropped when, rounded to 3 decimals, it is a whole number of hartree (0 too):
//   such lines carry no energy of the optimisation.
OptimisationEnergyScan scanOptimisationEnergies(const std::string& path, ProgressFn progress = {});

}  // namespace kestrova

#include "parse/optimisation_energies.h"

#include <algorithm>

#include "parse/gaussian_lines.h"
#include "parse/numbers.h"
#include "parse/orientation.h"
#include "parse/split_fields.h"

namespace kestrova {

namespace {

// An "SCF Done:" line waiting for the next line: the last line of a log is never taken, since a
// running job may not have finished writing it.
struct PendingScf {
  bool waiting = false;
  std::int64_t line = 0;
  std::string text;
};

// True when the energy is taken: it must not round, at 3 decimals, to a whole number of hartree.
bool isCycleEnergy(double hartree, const std::string& text, const std::string& file,
                   std::int64_t line) {
  const auto milli = roundHalfEven(hartree * 1000.0);
  if (!milli) throw ConversionError(text, file, line, "an energy in hartree");
  return *milli % 1000 != 0;
}

}  // namespace

OptimisationEnergyScan scanOptimisationEnergies(const std::string& path, ProgressFn progress) {
  LineReader reader(path, std::move(progress));
  OptimisationEnergyScan scan;
  PendingScf pending;
  FieldSplit split;
  bool firstJob = true;            // no "Normal termination" line read yet
  bool previousWasFailed = false;  // the line before is ">>>>>>>>>> Convergence criterion not met."

  // Takes the waiting "SCF Done:" line now that a line follows it.
  const auto settlePending = [&] {
    if (!pending.waiting) return;
    pending.waiting = false;
    if (scan.badEnergy) return;
    SplitFields(pending.text, split);
    const auto energyText = scfEnergyText(split);
    if (!energyText) return;  // fewer than five fields: no energy on this line
    try {
      const double e = toDouble(*energyText, path, pending.line);
      if (!isCycleEnergy(e, std::string(*energyText), path, pending.line)) return;
      scan.energies.push_back(e);
      scan.scfDoneLines.push_back(pending.line);
    } catch (const ConversionError& bad) {
      scan.badEnergy = bad;
    }
  };

  std::string_view line;
  while (reader.next(line)) {
    settlePending();
    // Every line the tests below match starts, after blanks, with 'S', 'N' or '>'.
    std::size_t b = 0;
    while (b < line.size() && isTrimmable(line[b])) ++b;
    const char first = b < line.size() ? line[b] : '\0';
    if (first != 'S' && first != 'N' && first != '>') {
      previousWasFailed = false;
      continue;
    }
    const std::int64_t j = reader.lineNumber();
    if (isScfDoneLine(line)) {
      ++scan.scfLineCount;
      if (firstJob && !previousWasFailed) {
        pending.waiting = true;
        pending.line = j;
        pending.text.assign(line);
      }
    } else if (isNormalTerminationLine(line)) {
      scan.terminationLines.push_back(j);
      firstJob = false;
    } else if (firstJob && isStandardOrientationHeading(line)) {
      scan.orientationLines.push_back(j);
    }
    previousWasFailed = isFailedConvergenceLine(line);
  }
  scan.lineCount = reader.lineNumber();

  if (scan.badEnergy) {
    scan.orientationLines.clear();
  } else if (!scan.scfDoneLines.empty()) {
    // Only the geometries that follow the first energy belong to the cycles.
    const std::int64_t firstEnergy = scan.scfDoneLines.front();
    const auto from =
        std::upper_bound(scan.orientationLines.begin(), scan.orientationLines.end(), firstEnergy);
    scan.orientationLines.erase(scan.orientationLines.begin(), from);
  }
  return scan;
}

}  // namespace kestrova

#include "parse/optimisation_energies.h"

#include <algorithm>

#include "parse/file_io.h"
#include "parse/gaussian_lines.h"
#include "parse/forward_scan.h"
#include "parse/numbers.h"
#include "parse/orientation.h"
#include "parse/split_fields.h"

namespace kestrova {

namespace {

// True when the energy is taken: it must not round, at 3 decimals, to a whole number of hartree.
bool isCycleEnergy(double hartree, const std::string& text, const std::string& file,
                   std::int64_t line) {
  const auto milli = roundHalfEven(hartree * 1000.0);
  if (!milli) throw ConversionError(text, file, line, "an energy in hartree");
  return *milli % 1000 != 0;
}

// Every line the tests below accept holds one of these texts.
constexpr std::string_view kScfDone = "SCF Done:";
constexpr std::string_view kNormalTermination = "Normal termination";
constexpr std::string_view kFailedConvergence = ">>>>>>>>>> Convergence criterion not met.";

}  // namespace

// One pass that is handed only the lines holding the texts of the line tests, with their line
// numbers: the line-before test compares line numbers, and the last-line test waits for a later
// found line or for the line count at the end.
OptimisationEnergySummary readOptimisationEnergies(const std::string& path,
                                                   OptimisationEnergySink& sink,
                                                   ProgressFn progress) {
  OptimisationEnergySummary summary;
  FieldSplit split;
  bool firstJob = true;          // no "Normal termination" line read yet
  std::int64_t failedLine = -1;  // the last ">>>>>>>>>> Convergence criterion not met." line
  // An "SCF Done:" line taken so far, waiting for proof that it is not the log's last line.
  std::int64_t pendingLine = 0;
  std::string pendingText;

  const auto settlePending = [&] {
    if (pendingLine == 0) return;
    const std::int64_t line = pendingLine;
    pendingLine = 0;
    if (summary.badEnergy) return;
    SplitFields(pendingText, split);
    const auto energyText = scfEnergyText(split);
    if (!energyText) return;  // fewer than five fields: no energy on this line
    try {
      const double e = toDouble(*energyText, path, line);
      if (!isCycleEnergy(e, std::string(*energyText), path, line)) return;
      sink.energy(e, line);
    } catch (const ConversionError& bad) {
      summary.badEnergy = bad;
    }
  };

  summary.lineCount = scanLinesContaining(
      path, {kScfDone, kNormalTermination, kStandardOrientation, kFailedConvergence},
      [&](const FoundLine& found) {
        settlePending();  // a later line exists
        const std::string_view line = found.text;
        const std::int64_t j = found.number;
        if (isScfDoneLine(line)) {
          ++summary.scfLineCount;
          if (firstJob && failedLine != j - 1) {
            pendingLine = j;
            pendingText.assign(line);
          }
        } else if (isNormalTerminationLine(line)) {
          sink.termination(j);
          firstJob = false;
        } else if (firstJob && isStandardOrientationHeading(line)) {
          sink.orientation(j, found.offset);
        } else if (isFailedConvergenceLine(line)) {
          failedLine = j;
        }
      },
      std::move(progress));
  if (pendingLine != 0 && pendingLine < summary.lineCount) settlePending();
  return summary;
}

namespace {

// Keeps everything the pass hands over.
class CollectingSink : public OptimisationEnergySink {
 public:
  explicit CollectingSink(OptimisationEnergyScan& scan) : m_scan(scan) {}
  void energy(double hartree, std::int64_t line) override {
    m_scan.energies.push_back(hartree);
    m_scan.scfDoneLines.push_back(line);
  }
  void orientation(std::int64_t line, std::uint64_t offset) override {
    m_scan.orientationLines.push_back(line);
    m_scan.orientationOffsets.push_back(offset);
  }
  void termination(std::int64_t line) override { m_scan.terminationLines.push_back(line); }

 private:
  OptimisationEnergyScan& m_scan;
};

}  // namespace

OptimisationEnergyScan scanOptimisationEnergies(const std::string& path, ProgressFn progress) {
  OptimisationEnergyScan scan;
  // Room for one cycle in every 2 KiB of log, fewer bytes than any optimisation prints per cycle:
  // the lists then fill without being copied as they grow, and room that stays unused is never
  // touched, so it takes no memory.
  if (const auto stamp = fileStamp(path)) {
    const auto cycles = static_cast<std::size_t>(stamp->size / 2048);
    scan.energies.reserve(cycles);
    scan.scfDoneLines.reserve(cycles);
    scan.orientationLines.reserve(cycles);
    scan.orientationOffsets.reserve(cycles);
  }
  CollectingSink sink(scan);
  OptimisationEnergySummary summary = readOptimisationEnergies(path, sink, std::move(progress));
  scan.lineCount = summary.lineCount;
  scan.scfLineCount = summary.scfLineCount;
  scan.badEnergy = std::move(summary.badEnergy);

  if (scan.badEnergy) {
    scan.orientationLines.clear();
    scan.orientationOffsets.clear();
  } else if (!scan.scfDoneLines.empty()) {
    // Only the geometries that follow the first energy belong to the cycles.
    const std::int64_t firstEnergy = scan.scfDoneLines.front();
    const auto from =
        std::upper_bound(scan.orientationLines.begin(), scan.orientationLines.end(), firstEnergy);
    scan.orientationOffsets.erase(
        scan.orientationOffsets.begin(),
        scan.orientationOffsets.begin() + (from - scan.orientationLines.begin()));
    scan.orientationLines.erase(scan.orientationLines.begin(), from);
  }
  return scan;
}

}  // namespace kestrova

#include "parse/optimisation_energies.h"

#include "parse/file_io.h"
#include "parse/gaussian_lines.h"
#include "parse/numbers.h"
#include "parse/orientation.h"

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

OptimisationEnergyPass::OptimisationEnergyPass(std::string path, OptimisationEnergySink& sink)
    : m_path(std::move(path)), m_sink(sink) {}

std::vector<std::string> OptimisationEnergyPass::texts() {
  return {std::string(kScfDone), std::string(kNormalTermination), std::string(kStandardOrientation),
          std::string(kFailedConvergence)};
}

void OptimisationEnergyPass::settlePending() {
  if (m_pendingLine == 0) return;
  const std::int64_t line = m_pendingLine;
  m_pendingLine = 0;
  if (m_summary.badEnergy) return;
  SplitFields(m_pendingText, m_split);
  const auto energyText = scfEnergyText(m_split);
  if (!energyText) return;  // fewer than five fields: no energy on this line
  try {
    const double e = toDouble(*energyText, m_path, line);
    if (!isCycleEnergy(e, std::string(*energyText), m_path, line)) return;
    m_sink.energy(EnergyRecord{e, std::string(*energyText), line, m_pendingOffset});
  } catch (const ConversionError& bad) {
    m_summary.badEnergy = bad;
  }
}

// Handed only the lines holding the texts of the line tests, with their line numbers: the
// line-before test compares line numbers, and the last-line test waits for a later found line or
// for the line count at the end.
void OptimisationEnergyPass::take(const FoundLine& found) {
  settlePending();  // a later line exists
  const std::string_view line = found.text;
  const std::int64_t j = found.number;
  if (isScfDoneLine(line)) {
    ++m_summary.scfLineCount;
    if (m_firstJob && m_failedLine != j - 1) {
      m_pendingLine = j;
      m_pendingOffset = found.offset;
      m_pendingText.assign(line);
    }
  } else if (isNormalTerminationLine(line)) {
    m_sink.termination(j);
    m_firstJob = false;
  } else if (m_firstJob && isStandardOrientationHeading(line)) {
    m_sink.orientation(HeadingRecord{j, found.offset});
  } else if (isFailedConvergenceLine(line)) {
    m_failedLine = j;
  }
}

void OptimisationEnergyPass::finish(std::int64_t lineCount) {
  m_summary.lineCount = lineCount;
  if (m_pendingLine != 0 && m_pendingLine < lineCount) settlePending();
  m_pendingLine = 0;
}

OptimisationEnergySummary readOptimisationEnergies(const std::string& path,
                                                   OptimisationEnergySink& sink,
                                                   ProgressFn progress) {
  OptimisationEnergyPass pass(path, sink);
  const std::int64_t lines = scanLinesContaining(
      path, OptimisationEnergyPass::texts(), [&pass](const FoundLine& found) { pass.take(found); },
      std::move(progress));
  pass.finish(lines);
  return pass.summary();
}

void CyclePairing::hand(std::optional<EnergyRecord> energy, std::optional<HeadingRecord> geometry) {
  m_sink.cycle(OptimisationCycle{++m_handed, std::move(energy), geometry});
}

void CyclePairing::energy(const EnergyRecord& energy) {
  if (!m_anyEnergy) {
    // The headings before the first energy belong to no cycle once there is one.
    m_anyEnergy = true;
    m_headings.clear();
  }
  if (m_headings.empty()) {
    m_energies.push_back(energy);
    return;
  }
  const HeadingRecord heading = m_headings.front();
  m_headings.pop_front();
  hand(energy, heading);
}

void CyclePairing::orientation(const HeadingRecord& heading) {
  if (m_energies.empty()) {
    m_headings.push_back(heading);
    return;
  }
  EnergyRecord energy = std::move(m_energies.front());
  m_energies.pop_front();
  hand(std::move(energy), heading);
}

void CyclePairing::finish() {
  for (EnergyRecord& e : m_energies) hand(std::move(e), std::nullopt);
  for (const HeadingRecord& h : m_headings) hand(std::nullopt, h);
  m_energies.clear();
  m_headings.clear();
}

namespace {

// Keeps every cycle and termination.
class CollectingSink : public CycleSink {
 public:
  explicit CollectingSink(OptimisationEnergyScan& scan) : m_scan(scan) {}
  void cycle(const OptimisationCycle& c) override {
    if (c.energy) {
      m_scan.energies.push_back(c.energy->hartree);
      m_scan.scfDoneLines.push_back(c.energy->line);
    }
    if (c.geometry) {
      m_scan.orientationLines.push_back(c.geometry->line);
      m_scan.orientationOffsets.push_back(c.geometry->offset);
    }
  }
  void termination(std::int64_t line) override {
    CycleSink::termination(line);
    m_scan.terminationLines.push_back(line);
  }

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
  CollectingSink collect(scan);
  CyclePairing pairing(collect);
  const OptimisationEnergySummary summary =
      readOptimisationEnergies(path, pairing, std::move(progress));
  pairing.finish();
  scan.lineCount = summary.lineCount;
  scan.scfLineCount = summary.scfLineCount;
  scan.badEnergy = summary.badEnergy;
  if (scan.badEnergy) {
    scan.orientationLines.clear();
    scan.orientationOffsets.clear();
  }
  return scan;
}

}  // namespace kestrova

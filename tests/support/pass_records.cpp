#include "support/pass_records.h"

#include "parse/forward_scan.h"
#include "parse/optimisation_energies.h"
#include "parse/scan_points.h"

namespace kestrova::test {

using Records = std::vector<std::string>;

namespace {

// Every record a pass hands over, and its summary at the end, as lines of text.
class EnergyRecords : public CycleSink {
 public:
  Records records;
  void cycle(const OptimisationCycle& c) override {
    std::string r = "cycle " + std::to_string(c.number);
    if (c.energy)
      r += " energy " + c.energy->text + " at line " + std::to_string(c.energy->line) + " byte " +
           std::to_string(c.energy->offset);
    if (c.geometry)
      r += " geometry at line " + std::to_string(c.geometry->line) + " byte " +
           std::to_string(c.geometry->offset);
    records.push_back(r);
  }
  void termination(std::int64_t line) override {
    records.push_back("termination at line " + std::to_string(line));
  }
};

std::string summaryText(const OptimisationEnergySummary& s) {
  return "lines " + std::to_string(s.lineCount) + ", SCF lines " + std::to_string(s.scfLineCount) +
         (s.badEnergy ? std::string(", ") + s.badEnergy->what() : "");
}

std::string summaryText(const ScanPointsSummary& s) {
  std::string t = "lines " + std::to_string(s.lineCount) + ", step lines " +
                  std::to_string(s.stepLineCount) + ", malformed";
  for (std::int64_t m : s.malformedStepLines) t += " " + std::to_string(m);
  return t + (s.stoppedBy ? std::string(", ") + s.stoppedBy->what() : "");
}

}  // namespace

Records recordsOfPieces(const std::string& path, std::string_view bytes,
                        const std::vector<std::size_t>& cuts) {
  EnergyRecords cycles;
  CyclePairing pairing(cycles);
  OptimisationEnergyPass energies(path, pairing);
  Records points;
  ScanPointsPass scan(path, [&points](const ScanPoint& p) {
    points.push_back("point closed by line " + std::to_string(p.lastStepLine) + ", SCF line " +
                     std::to_string(p.scfLine) + " " + p.energyText);
  });
  LineScanner energyLines(OptimisationEnergyPass::texts());
  LineScanner scanLines(ScanPointsPass::texts());
  const FoundFn takeEnergy = [&](const FoundLine& f) { energies.take(f); };
  const FoundFn takeScan = [&](const FoundLine& f) { scan.take(f); };
  std::size_t from = 0;
  for (std::size_t k = 0; k <= cuts.size(); ++k) {
    const std::size_t to = k < cuts.size() ? cuts[k] : bytes.size();
    energyLines.feed(bytes.substr(from, to - from), takeEnergy);
    scanLines.feed(bytes.substr(from, to - from), takeScan);
    from = to;
  }
  energyLines.finish(takeEnergy);
  scanLines.finish(takeScan);
  energies.finish(energyLines.lines());
  pairing.finish();
  scan.finish(scanLines.lines());
  Records all = cycles.records;
  all.push_back(summaryText(energies.summary()));
  all.insert(all.end(), points.begin(), points.end());
  all.push_back(summaryText(scan.summary()));
  return all;
}

}  // namespace kestrova::test

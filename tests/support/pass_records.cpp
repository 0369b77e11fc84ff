#include "support/pass_records.h"

#include "parse/forward_scan.h"
#include "parse/frames.h"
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

// Every frame with all it holds.
class FrameRecords : public FrameSink {
 public:
  Records records;
  void frame(const Frame& f) override {
    std::string r = std::string(orientationName(f.kind)) + " frame " + std::to_string(f.number) +
                    " at line " + std::to_string(f.line) + " byte " + std::to_string(f.offset) +
                    ", energy " + f.energy.value_or("none") + " at line " +
                    std::to_string(f.energyLine) + ":";
    for (const FrameAtom& a : f.atoms)
      r += " " + std::to_string(a.atomicNumber) + " " + a.x + " " + a.y + " " + a.z + ";";
    records.push_back(r);
  }
};

// The frames of one kind, read by a scanner of their own.
struct FrameReading {
  FrameRecords frames;
  LineScanner lines;
  FramePass pass;
  FoundFn take;
  FrameReading(const std::string& path, OrientationKind kind)
      : lines(FramePass::texts(kind)),
        pass(path, kind, frames, lines),
        take([this](const FoundLine& f) { pass.take(f); }) {}
  Records finish() {
    lines.finish(take);
    pass.finish();
    Records all = frames.records;
    all.push_back("frames " + std::to_string(pass.frames()) +
                  (pass.stoppedBy() ? std::string(", ") + pass.stoppedBy()->what() : ""));
    return all;
  }
};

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
  FrameReading standard(path, OrientationKind::Standard);
  FrameReading input(path, OrientationKind::Input);
  std::size_t from = 0;
  for (std::size_t k = 0; k <= cuts.size(); ++k) {
    const std::size_t to = k < cuts.size() ? cuts[k] : bytes.size();
    energyLines.feed(bytes.substr(from, to - from), takeEnergy);
    scanLines.feed(bytes.substr(from, to - from), takeScan);
    standard.lines.feed(bytes.substr(from, to - from), standard.take);
    input.lines.feed(bytes.substr(from, to - from), input.take);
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
  for (FrameReading* frames : {&standard, &input}) {
    const Records f = frames->finish();
    all.insert(all.end(), f.begin(), f.end());
  }
  return all;
}

}  // namespace kestrova::test

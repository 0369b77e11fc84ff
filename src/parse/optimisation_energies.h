#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "parse/errors.h"
#include "parse/forward_scan.h"
#include "parse/line_reader.h"
#include "parse/split_fields.h"

namespace kestrova {

// The energy pick-up's reading of an optimisation log, as records.
//
// The rules, for a log that does not change while it is read:
// - an energy is taken from an "SCF Done:" line before the first "Normal termination" line that
//   is not the log's last line (a job caught just after printing it), whose line before is not
//   ">>>>>>>>>> Convergence criterion not met.", and that has a fifth field;
// - the energy is dropped when, rounded to 3 decimals, it is a whole number of hartree (0 too):
//   such lines carry no energy of the optimisation;
// - the first energy whose text is not a number stops the taking of energies (the pass goes on
//   for the terminations);
// - a "Standard orientation:" heading before the first termination is a geometry;
// - every "Normal termination" line is a termination.

// An accepted energy: its value (hartree), its text as the log prints it, and its "SCF Done:" line.
struct EnergyRecord {
  double hartree = 0.0;
  std::string text;
  std::int64_t line = 0;
  std::uint64_t offset = 0;
};

// A "Standard orientation:" heading of the first job.
struct HeadingRecord {
  std::int64_t line = 0;
  std::uint64_t offset = 0;
};

// What the pass finds, handed over in file order as it is found.
class OptimisationEnergySink {
 public:
  virtual ~OptimisationEnergySink() = default;
  virtual void energy(const EnergyRecord& energy) = 0;
  // Every energy before the heading has been handed over.
  virtual void orientation(const HeadingRecord& heading) = 0;
  virtual void termination(std::int64_t line) = 0;
};

// What the pass gives besides the records.
struct OptimisationEnergySummary {
  std::int64_t lineCount = 0;
  std::int64_t scfLineCount = 0;  // every "SCF Done:" line of the log, taken or not
  // The first "SCF Done:" line whose energy is not a number; no energy is handed over after it.
  // The caller reports it once the terminations are announced.
  std::optional<ConversionError> badEnergy;
};

// The pass itself, fed the lines a LineScanner finds for its texts. It keeps its state between
// feeds: the lines of a log read in several pieces give the records of one read. Only the end
// settles whether the last "SCF Done:" line is the log's last line.
class OptimisationEnergyPass {
 public:
  OptimisationEnergyPass(std::string path, OptimisationEnergySink& sink);
  // The texts the scanner looks for.
  static std::vector<std::string> texts();
  void take(const FoundLine& found);
  // The end of the log, of `lineCount` lines.
  void finish(std::int64_t lineCount);
  const OptimisationEnergySummary& summary() const { return m_summary; }

 private:
  void settlePending();

  std::string m_path;
  OptimisationEnergySink& m_sink;
  OptimisationEnergySummary m_summary;
  FieldSplit m_split;
  bool m_firstJob = true;          // no "Normal termination" line read yet
  std::int64_t m_failedLine = -1;  // the last ">>>>>>>>>> Convergence criterion not met." line
  // An "SCF Done:" line taken so far, waiting for proof that it is not the log's last line.
  std::int64_t m_pendingLine = 0;
  std::uint64_t m_pendingOffset = 0;
  std::string m_pendingText;
};

// One pass over the whole file.
OptimisationEnergySummary readOptimisationEnergies(const std::string& path,
                                                   OptimisationEnergySink& sink,
                                                   ProgressFn progress = {});

// One cycle of an optimisation: its energy, its geometry, or both.
struct OptimisationCycle {
  std::int64_t number = 0;  // from 1
  std::optional<EnergyRecord> energy;
  std::optional<HeadingRecord> geometry;
};

class CycleSink {
 public:
  virtual ~CycleSink() = default;
  virtual void cycle(const OptimisationCycle& cycle) = 0;
  // Every "Normal termination" line, in file order; counted unless a sink wants more.
  virtual void termination(std::int64_t /*line*/) { ++m_terminations; }
  std::int64_t terminations() const { return m_terminations; }

 private:
  std::int64_t m_terminations = 0;
};

// The cycles of the energy table: cycle N's geometry is the N-th heading after the first accepted
// energy, or, when no energy is accepted, the N-th heading. Cycles are handed over in order, each
// as soon as both halves are known; finish() hands over the rest (energies whose geometry the log
// has not printed, or geometries after the last energy). In a log one of the two waiting lists
// holds a cycle or two at most.
class CyclePairing : public OptimisationEnergySink {
 public:
  explicit CyclePairing(CycleSink& sink) : m_sink(sink) {}
  void energy(const EnergyRecord& energy) override;
  void orientation(const HeadingRecord& heading) override;
  void termination(std::int64_t line) override { m_sink.termination(line); }
  void finish();

 private:
  void hand(std::optional<EnergyRecord> energy, std::optional<HeadingRecord> geometry);

  CycleSink& m_sink;
  std::int64_t m_handed = 0;
  bool m_anyEnergy = false;
  std::deque<EnergyRecord> m_energies;   // waiting for their geometry
  std::deque<HeadingRecord> m_headings;  // waiting for their energy (or the first energy)
};

// The pass and the pairing over the whole file, all kept: what the menu command shows.
struct OptimisationEnergyScan {
  std::int64_t lineCount = 0;
  std::int64_t scfLineCount = 0;
  std::vector<std::int64_t> terminationLines;  // every "Normal termination" line, in file order
  std::vector<double> energies;                // hartree, in cycle order
  std::vector<std::int64_t> scfDoneLines;      // line of each accepted energy
  // The cycles' geometries, in cycle order; none after a bad energy.
  std::vector<std::int64_t> orientationLines;
  std::vector<std::uint64_t> orientationOffsets;
  std::optional<ConversionError> badEnergy;
};
OptimisationEnergyScan scanOptimisationEnergies(const std::string& path, ProgressFn progress = {});

}  // namespace kestrova

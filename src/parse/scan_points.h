#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "parse/errors.h"
#include "parse/forward_scan.h"
#include "parse/line_reader.h"
#include "parse/split_fields.h"

namespace kestrova {

// The scan points of a relaxed scan in a Gaussian log. Each point is a full optimisation whose
// steps are announced by lines such as
//
//  Step number   2 out of a maximum of  38 on scan point     1 out of    37
//
// printed after the SCF of the geometry the step judges. A point ends at its last step line, so its
// energy (hartree) is that of the last "SCF Done:" line before that step line: the geometry at
// which the point's optimisation ended.
struct ScanPoint {
  // The point's last step line; 0 when that step line was malformed or the point closed before any
  // step line (a scan whose first point number is not 1).
  std::int64_t lastStepLine = 0;
  // The "SCF Done:" line whose energy the point takes, and its fifth field; 0 and empty when there
  // is none, and then the point's energy is 0.
  std::int64_t scfLine = 0;
  std::string energyText;
};

struct ScanPointsScan {
  std::int64_t lineCount = 0;      // lines of the whole log
  std::int64_t stepLineCount = 0;  // step lines of the whole log
  // Step lines of the scan that do not have the 16 fields of a scan's step line, in file order.
  std::vector<std::int64_t> malformedStepLines;
  std::vector<ScanPoint> points;  // point 1 first
  // A step line whose point number is not a whole number: the scan was read up to it only (the
  // malformed step lines before it are listed; the points are not).
  std::optional<ConversionError> stoppedBy;
};

// What the pass gives besides the points, when each point is handed over as it closes.
struct ScanPointsSummary {
  std::int64_t lineCount = 0;
  std::int64_t stepLineCount = 0;
  std::vector<std::int64_t> malformedStepLines;
  std::optional<ConversionError> stoppedBy;
};

using ScanPointFn = std::function<void(const ScanPoint&)>;

// The pass itself, fed the lines a LineScanner finds for its texts; it hands each point to
// `closed` as soon as it is closed, in order. It keeps its state between feeds: a log read in
// several pieces gives the points of one read. Only the end settles whether the log ends on a
// step line.
class ScanPointsPass {
 public:
  ScanPointsPass(std::string path, ScanPointFn closed);
  static std::vector<std::string> texts();
  void take(const FoundLine& found);
  void finish(std::int64_t lineCount);
  const ScanPointsSummary& summary() const { return m_summary; }

 private:
  std::string m_path;
  ScanPointFn m_closed;
  ScanPointsSummary m_summary;
  FieldSplit m_split;
  // The last "SCF Done:" line so far that carries an energy, and that energy's text.
  std::int64_t m_scfLine = 0;
  std::string m_scfEnergy;
  // The last step line so far, with the SCF before it: what closes a point. Its line is 0 when
  // that step line was malformed, and before the first step line.
  ScanPoint m_last;
  std::int64_t m_expectedPoint = 1;
  bool m_terminated = false;
  // The scan is over (terminated, or stopped by a bad point number): the rest of the log only has
  // its step lines counted.
  bool m_over = false;
};

// The pass over the whole file, handing each point to `closed` as soon as it is closed: a caller
// that writes them out holds none of them.
ScanPointsSummary readScanPoints(const std::string& path, const ScanPointFn& closed,
                                 ProgressFn progress = {});

// A point's energy in hartree: that of its "SCF Done:" line, or 0 when it has none (no step line
// or no SCF before it). Throws ConversionError naming the "SCF Done:" line when its text is not a
// number.
double scanPointHartree(const ScanPoint& point, const std::string& path);

// One pass over the log. Only the lines before the first "Normal termination" line belong to the
// scan: a job that follows in the same log (a frequency run prints its own "Step number ... on
// scan point 1" line) adds no point. Reaching that line, or the end of the file, closes the last
// point, unless the log's last line is itself a step line (a running job whose point goes on).
// Throws FileError when the file cannot be opened or read.
ScanPointsScan findScanPoints(const std::string& path, ProgressFn progress = {});

}  // namespace kestrova

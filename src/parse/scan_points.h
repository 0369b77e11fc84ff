#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "parse/errors.h"
#include "parse/line_reader.h"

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

// The pass of findScanPoints, handing each point to `point` as soon as it is closed, in order: a
// caller that writes them out holds none of them.
ScanPointsSummary readScanPoints(const std::string& path,
                                 const std::function<void(const ScanPoint&)>& closed,
                                 ProgressFn progress = {});

// One pass over the log. Only the lines before the first "Normal termination" line belong to the
// scan: a job that follows in the same log (a frequency run prints its own "Step number ... on
// scan point 1" line) adds no point. Reaching that line, or the end of the file, closes the last
// point, unless the log's last line is itself a step line (a running job whose point goes on).
// Throws FileError when the file cannot be opened or read.
ScanPointsScan findScanPoints(const std::string& path, ProgressFn progress = {});

}  // namespace kestrova

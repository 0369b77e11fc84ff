#include "parse/scan_points.h"

#include "parse/gaussian_lines.h"
#include "parse/forward_scan.h"
#include "parse/numbers.h"
#include "parse/split_fields.h"
#include "parse/text.h"

namespace kestrova {

namespace {

// A scan's step line has 16 fields, the 13th being the scan point:
//  Step number   1 out of a maximum of  38 on scan point     1 out of    37
// A plain optimisation's has 9 ("Step number   1 out of a maximum of   20").
constexpr int kScanStepFields = 16;
constexpr int kScanPointField = 13;

}  // namespace

// One pass that is handed only the lines holding "Normal termination", "SCF Done:" or
// "Step number", with their line numbers; the line count at its end settles whether the log ends on
// a step line.
ScanPointsSummary readScanPoints(const std::string& path,
                                 const std::function<void(const ScanPoint&)>& closed,
                                 ProgressFn progress) {
  ScanPointsSummary scan;
  FieldSplit split;

  // The last "SCF Done:" line so far that carries an energy, and that energy's text.
  std::int64_t scfLine = 0;
  std::string scfEnergy;
  // The last step line so far, with the SCF before it: what closes a point. Its line is 0 when
  // that step line was malformed, and before the first step line.
  ScanPoint last;
  std::int64_t expectedPoint = 1;
  bool terminated = false;
  // The scan is over (terminated, or stopped by a bad point number): the rest of the log only
  // has its step lines counted.
  bool over = false;

  const auto takeLine = [&](const FoundLine& found) {
    const std::string_view line = found.text;
    if (over) {
      if (isStepLine(line)) ++scan.stepLineCount;
      return;
    }
    if (isNormalTerminationLine(line)) {
      terminated = true;
      over = true;
    } else if (isScfDoneLine(line)) {
      SplitFields(line, split);
      // An "SCF Done:" line cut short carries no energy; the one before it stays the last.
      if (const auto energy = scfEnergyText(split)) {
        scfLine = found.number;
        scfEnergy.assign(*energy);
      }
    } else if (isStepLine(line)) {
      ++scan.stepLineCount;
      const std::int64_t n = found.number;
      SplitFields(line, split);
      if (split.FieldCount != kScanStepFields) {
        scan.malformedStepLines.push_back(n);
        last.lastStepLine = 0;
        return;
      }
      std::int32_t point = 0;
      try {
        point = toInt32(split.field(kScanPointField), path, n);
      } catch (const ConversionError& e) {
        scan.stoppedBy = e;
        over = true;
        return;
      }
      // A new point has begun: the step line before this one closed the previous point. The
      // expected number goes up by one at each change, whatever number the line gives.
      if (point != expectedPoint) {
        closed(last.lastStepLine > 0 ? last : ScanPoint{});
        ++expectedPoint;
      }
      last.lastStepLine = n;
      last.scfLine = scfLine;
      last.energyText.assign(scfEnergy);
    }
  };
  scan.lineCount = scanLinesContaining(path, {"Normal termination", "SCF Done:", "Step number"},
                                       takeLine, std::move(progress));
  if (scan.stoppedBy) return scan;

  // The end of the scan closes its last point, unless the log's last line is that point's step
  // line: the job is still optimising it.
  const bool endsOnStepLine = !terminated && last.lastStepLine == scan.lineCount;
  if (last.lastStepLine > 0 && !endsOnStepLine) closed(last);
  return scan;
}

ScanPointsScan findScanPoints(const std::string& path, ProgressFn progress) {
  ScanPointsScan scan;
  ScanPointsSummary summary =
      readScanPoints(path, [&](const ScanPoint& p) { scan.points.push_back(p); }, std::move(progress));
  scan.lineCount = summary.lineCount;
  scan.stepLineCount = summary.stepLineCount;
  scan.malformedStepLines = std::move(summary.malformedStepLines);
  scan.stoppedBy = std::move(summary.stoppedBy);
  return scan;
}

}  // namespace kestrova

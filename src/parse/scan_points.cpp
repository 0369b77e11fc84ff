#include "parse/scan_points.h"

#include "parse/gaussian_lines.h"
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

// The first byte of a line that is not a blank or a control character, or 0 for a blank line.
// Every line the scan looks for begins with 'S' or 'N', so this one test passes over nearly all
// lines of a log.
char firstVisible(std::string_view line) {
  for (const char c : line)
    if (!isTrimmable(c)) return c;
  return 0;
}

// The rest of the log after the scan: its lines and step lines are still counted.
void countRest(LineReader& reader, ScanPointsScan& scan) {
  std::string_view line;
  while (reader.next(line))
    if (firstVisible(line) == 'S' && isStepLine(line)) ++scan.stepLineCount;
}

}  // namespace

ScanPointsScan findScanPoints(const std::string& path, ProgressFn progress) {
  LineReader reader(path, std::move(progress));
  ScanPointsScan scan;
  FieldSplit split;

  // The last "SCF Done:" line so far that carries an energy, and that energy's text.
  std::int64_t scfLine = 0;
  std::string scfEnergy;
  // The last step line so far, with the SCF before it: what closes a point. Its line is 0 when
  // that step line was malformed, and before the first step line.
  ScanPoint last;
  std::int64_t expectedPoint = 1;
  bool terminated = false;

  std::string_view line;
  while (reader.next(line)) {
    const char first = firstVisible(line);
    if (first == 'N' && isNormalTerminationLine(line)) {
      terminated = true;
      break;
    }
    if (first != 'S') continue;
    if (isScfDoneLine(line)) {
      SplitFields(line, split);
      // An "SCF Done:" line cut short carries no energy; the one before it stays the last.
      if (const auto energy = scfEnergyText(split)) {
        scfLine = reader.lineNumber();
        scfEnergy.assign(*energy);
      }
    } else if (isStepLine(line)) {
      ++scan.stepLineCount;
      const std::int64_t n = reader.lineNumber();
      SplitFields(line, split);
      if (split.FieldCount != kScanStepFields) {
        scan.malformedStepLines.push_back(n);
        last.lastStepLine = 0;
        continue;
      }
      std::int32_t point = 0;
      try {
        point = toInt32(split.field(kScanPointField), path, n);
      } catch (const ConversionError& e) {
        scan.stoppedBy = e;
        countRest(reader, scan);
        scan.lineCount = reader.lineNumber();
        return scan;
      }
      // A new point has begun: the step line before this one closed the previous point. The
      // expected number goes up by one at each change, whatever number the line gives.
      if (point != expectedPoint) {
        scan.points.push_back(last.lastStepLine > 0 ? last : ScanPoint{});
        ++expectedPoint;
      }
      last.lastStepLine = n;
      last.scfLine = scfLine;
      last.energyText.assign(scfEnergy);
    }
  }

  // The end of the scan closes its last point, unless the log's last line is that point's step
  // line: the job is still optimising it.
  const bool endsOnStepLine = !terminated && last.lastStepLine == reader.lineNumber();
  if (last.lastStepLine > 0 && !endsOnStepLine) scan.points.push_back(last);

  if (terminated) countRest(reader, scan);
  scan.lineCount = reader.lineNumber();
  return scan;
}

}  // namespace kestrova

#include "parse/scan_points.h"

#include "parse/forward_scan.h"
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

}  // namespace

ScanPointsPass::ScanPointsPass(std::string path, ScanPointFn closed)
    : m_path(std::move(path)), m_closed(std::move(closed)) {}

std::vector<std::string> ScanPointsPass::texts() {
  return {"Normal termination", "SCF Done:", "Step number"};
}

// Handed only the lines holding "Normal termination", "SCF Done:" or "Step number", with their
// line numbers; the line count at the end settles whether the log ends on a step line.
void ScanPointsPass::take(const FoundLine& found) {
  const std::string_view line = found.text;
  if (m_over) {
    if (isStepLine(line)) ++m_summary.stepLineCount;
    return;
  }
  if (isNormalTerminationLine(line)) {
    m_terminated = true;
    m_over = true;
  } else if (isScfDoneLine(line)) {
    SplitFields(line, m_split);
    // An "SCF Done:" line cut short carries no energy; the one before it stays the last.
    if (const auto energy = scfEnergyText(m_split)) {
      m_scfLine = found.number;
      m_scfEnergy.assign(*energy);
    }
  } else if (isStepLine(line)) {
    ++m_summary.stepLineCount;
    const std::int64_t n = found.number;
    SplitFields(line, m_split);
    if (m_split.FieldCount != kScanStepFields) {
      m_summary.malformedStepLines.push_back(n);
      m_last.lastStepLine = 0;
      return;
    }
    std::int32_t point = 0;
    try {
      point = toInt32(m_split.field(kScanPointField), m_path, n);
    } catch (const ConversionError& e) {
      m_summary.stoppedBy = e;
      m_over = true;
      return;
    }
    // A new point has begun: the step line before this one closed the previous point. The
    // expected number goes up by one at each change, whatever number the line gives.
    if (point != m_expectedPoint) {
      m_closed(m_last.lastStepLine > 0 ? m_last : ScanPoint{});
      ++m_expectedPoint;
    }
    m_last.lastStepLine = n;
    m_last.scfLine = m_scfLine;
    m_last.energyText.assign(m_scfEnergy);
  }
}

void ScanPointsPass::finish(std::int64_t lineCount) {
  m_summary.lineCount = lineCount;
  if (m_summary.stoppedBy) return;
  // The end of the scan closes its last point, unless the log's last line is that point's step
  // line: the job is still optimising it.
  const bool endsOnStepLine = !m_terminated && m_last.lastStepLine == lineCount;
  if (m_last.lastStepLine > 0 && !endsOnStepLine) m_closed(m_last);
}

ScanPointsSummary readScanPoints(const std::string& path, const ScanPointFn& closed,
                                 ProgressFn progress) {
  ScanPointsPass pass(path, closed);
  const std::int64_t lines = scanLinesContaining(
      path, ScanPointsPass::texts(), [&pass](const FoundLine& found) { pass.take(found); },
      std::move(progress));
  pass.finish(lines);
  return pass.summary();
}

double scanPointHartree(const ScanPoint& point, const std::string& path) {
  if (point.lastStepLine <= 0 || point.scfLine <= 0) return 0.0;
  return toDouble(point.energyText, path, point.scfLine);
}

ScanPointsScan findScanPoints(const std::string& path, ProgressFn progress) {
  ScanPointsScan scan;
  ScanPointsSummary summary = readScanPoints(
      path, [&](const ScanPoint& p) { scan.points.push_back(p); }, std::move(progress));
  scan.lineCount = summary.lineCount;
  scan.stepLineCount = summary.stepLineCount;
  scan.malformedStepLines = std::move(summary.malformedStepLines);
  scan.stoppedBy = std::move(summary.stoppedBy);
  return scan;
}

}  // namespace kestrova

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "parse/errors.h"
#include "parse/forward_scan.h"
#include "parse/line_reader.h"
#include "parse/split_fields.h"

namespace kestrova {

// The energy profile of a scan in a Gaussian log: for each point, the value of each scanned
// coordinate and the energy.
//
// A relaxed scan (Opt=ModRedundant, or a Z-matrix optimisation with a scanned variable) marks the
// coordinates it scans in its first parameter table:
//
//  ! D25   D(3,4,9,10)           180.0            Scan                            !
//
// Each point is an optimisation whose steps are announced by "Step number ... on scan point P out
// of Q" lines; it ends with "Optimization completed." or "Optimization stopped." and a table of
// its "Optimized Parameters" (or "Non-Optimized Parameters"), where the scanned coordinate has its
// value at the point's last geometry:
//
//  ! D25   D(3,4,9,10)           150.0            -DE/DX =    0.0                 !
//
// Its energy is that of the last "SCF Done:" line before the point's last step line, the energy
// scan-energies gives. At the end Gaussian prints "Summary of Optimized Potential Surface Scan"
// (the energies less a constant it names, "(add -382.0 to energies)"; its numbers may run into one
// another), which must agree with the points.
//
// A rigid scan (the Scan keyword over Z-matrix variables) computes an SCF per point after "Scan the
// potential surface."; the variables' values are those of the Z-matrix in angstroms and degrees
// printed before it. At the end it prints its points in "Summary of the potential surface scan:",
// a row per point: N, the variables' values, the SCF energy.
struct ScanCoordinate {
  std::string name;        // D25, R1, or the Z-matrix variable
  std::string definition;  // D(3,4,9,10); empty for a Z-matrix variable of a rigid scan
  std::string unit;        // "angstrom" or "degree"; empty when the log does not say
};

enum class ScanPointStatus { Converged, Stopped, Computed };
std::string_view scanPointStatusName(ScanPointStatus status);

struct ProfilePoint {
  std::int64_t point = 0;           // P of "on scan point P", or the summary's N
  std::vector<std::string> values;  // one per coordinate, as the log prints it
  std::string energy;               // hartree as the log prints it; empty when none
  ScanPointStatus status = ScanPointStatus::Converged;
  // The parameter table's heading (relaxed), the SCF line (a rigid point read on its own), or the
  // summary's row; the point's geometry is the last before it, but for a summary's row.
  std::int64_t line = 0;
  bool fromSummary = false;
};

struct ScanProfile {
  bool relaxed = false;
  std::vector<ScanCoordinate> coordinates;
  std::vector<ProfilePoint> points;  // in file order
  // Where the summary disagrees with the points, one message each (file and lines named).
  std::vector<std::string> disagreements;
  std::int64_t summaryLine = 0;  // 0 when the log has no summary (a running scan)
};

// The point whose computation holds line `line` of the log, a geometry or a step of its
// optimisation: the first point read from the log (not from a summary's row) whose line comes
// after it; none after the last such point.
std::optional<std::size_t> pointAtLine(const ScanProfile& profile, std::int64_t line);

// One pass over the log up to its first "Normal termination" (a job after the scan is not part of
// it). Throws FileError.
ScanProfile readScanProfile(const std::string& path, ProgressFn progress = {});

// Follows the log of a running scan: each poll reads what was appended since the poll before and
// gives the profile of the log as it then stands, as readScanProfile would give it for the log
// less a last line still without its end. A log that became shorter, or was replaced by another
// file of the same name, is read again from its beginning.
class ScanProfileFollower {
 public:
  explicit ScanProfileFollower(std::string path);
  ~ScanProfileFollower();
  ScanProfileFollower(const ScanProfileFollower&) = delete;
  ScanProfileFollower& operator=(const ScanProfileFollower&) = delete;

  // Throws FileError when the log cannot be read.
  ScanProfile poll();

 private:
  struct Reading;
  std::string m_path;
  std::unique_ptr<Reading> m_reading;
  std::optional<std::uint64_t> m_inode;
};

// The numbers of a summary row whose columns may run into one another ("-187.49666-187.49909"):
// a number begins at a minus sign that follows a digit, or after blanks.
std::vector<std::string> summaryNumbers(std::string_view text);

}  // namespace kestrova

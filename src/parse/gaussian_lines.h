#pragma once

#include <optional>
#include <string_view>

#include "parse/split_fields.h"
#include "parse/text.h"

namespace kestrova {

// The line tests every log reader shares. Each compares a trimmed line, or a trimmed prefix of a
// fixed length, exactly and case-sensitively.

//  SCF Done:  E(RB3LYP) =  -382.308302997     A.U. after   12 cycles
inline bool isScfDoneLine(std::string_view line) {
  return trimmedPrefixIs(line, 11, "SCF Done:");
}

//  Normal termination of Gaussian 16 at Mon Dec 14 07:00:00 2026.
inline bool isNormalTerminationLine(std::string_view line) {
  return trimmed(line).substr(0, 18) == "Normal termination";
}

//  >>>>>>>>>> Convergence criterion not met.
inline bool isFailedConvergenceLine(std::string_view line) {
  return trimmedIs(line, ">>>>>>>>>> Convergence criterion not met.");
}

//  Step number   3 out of a maximum of  20 on scan point     2 out of    13
inline bool isStepLine(std::string_view line) {
  return trimmedPrefixIs(line, 13, "Step number");
}

// The energy text of a split "SCF Done:" line (its fifth field), or nullopt when the line has fewer
// than five fields and so carries no energy.
inline std::optional<std::string_view> scfEnergyText(const FieldSplit& split) {
  if (split.FieldCount < 5) return std::nullopt;
  return split.field(5);
}

}  // namespace kestrova

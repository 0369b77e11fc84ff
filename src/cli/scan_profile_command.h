#pragma once

#include "cli/cli.h"

namespace kestrova::cli {

// kestrova-cli scan-profile LOG [--format table|csv|tsv|json]: one row per point of the log's
// scan: the point, each scanned coordinate's value, the energy, the energy above the scan's lowest
// in kcal/mol, and whether the point's optimisation completed.
int scanProfile(const Invocation& inv);

}  // namespace kestrova::cli

#pragma once

#include "cli/cli.h"

namespace kestrova::cli {

// kestrova-cli convergence LOG [--format table|csv|tsv|json]: one row per "Converged?" table.
int convergence(const Invocation& inv);

// kestrova-cli watch LOG [--format ...] [--interval SECONDS]: the rows that exist, then each new
// step as the log grows, until its last job ends.
int watch(const Invocation& inv);

}  // namespace kestrova::cli

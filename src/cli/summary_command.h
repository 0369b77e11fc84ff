#pragma once

#include "cli/cli.h"

namespace kestrova::cli {

// kestrova-cli summary LOG... [--format table|csv|tsv|json] [--jobs N]: one row per job of each
// log (whether it ended, how, its optimisation, energies, frequencies and times), the logs read in
// parallel and their rows written in the order the logs were given. A file that cannot be read, or
// is no Gaussian log, has one row saying so ("unreadable") and the reason on standard error; the
// others go on, and the exit status is then 3.
int summary(const Invocation& inv);

}  // namespace kestrova::cli

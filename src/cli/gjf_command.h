#pragma once

#include "cli/cli.h"

namespace kestrova::cli {

// kestrova-cli gjf LOG [--frame K] [--route ROUTE] [--title TITLE] [--chk NAME]: a Gaussian input
// that runs the log's first job again from one of its frames (the last by default).
int gjf(const Invocation& inv);

}  // namespace kestrova::cli

#pragma once

#include "cli/cli.h"

namespace kestrova::cli {

// kestrova-cli xyz LOG [--frame K | --all] [--orientation standard|input]: the geometries of the
// log's orientation tables as XYZ, each with the SCF energy computed at it.
int xyz(const Invocation& inv);

}  // namespace kestrova::cli

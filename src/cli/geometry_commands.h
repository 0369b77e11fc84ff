#pragma once

#include "cli/cli.h"

namespace kestrova::cli {

// kestrova-cli bonds LOG [--frame K] [--format table|csv|tsv|json]: the bonds perceived in a frame
// of the log (the last by default), one row per bond.
int bonds(const Invocation& inv);

// kestrova-cli measure LOG ATOM1 ATOM2 [ATOM3 [ATOM4]] [--frame K]: the distance, angle or
// dihedral of two, three or four atoms of a frame, as one line.
int measure(const Invocation& inv);

// kestrova-cli render LOG -o FILE [--frame K] [--size WxH] [--view RX,RY,RZ] [--labels]: the
// frame as balls and sticks, written by the program that paints.
int render(const Invocation& inv);

}  // namespace kestrova::cli

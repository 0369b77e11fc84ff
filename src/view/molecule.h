#pragma once

#include <optional>
#include <string>
#include <vector>

#include "geometry/bonds.h"
#include "parse/frames.h"
#include "view/molecule_scene.h"

namespace kestrova {

// A geometry as the molecule view shows it: its atoms as balls (half their covalent radius
// across), the bonds perceived between them, and the atoms' labels as the grids give them (C1,
// H2, ...).
struct Molecule {
  std::vector<SceneAtom> atoms;
  std::vector<SceneBond> bonds;
  std::vector<std::string> labels;
};

// Throws Error naming `path` and the row's line for a coordinate that is not a number.
Molecule moleculeOf(const Frame& frame, const std::string& path);

// The frame's atoms as numbers, for the bond perception and the measurements; throws as
// moleculeOf does.
std::vector<BondAtom> bondAtomsOf(const Frame& frame, const std::string& path);

}  // namespace kestrova

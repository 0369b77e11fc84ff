/*
 * Turns a parsed frame, whose coordinates are still text, into numbers and then into balls, labels
 * and bonds. The conversion comes first, so a coordinate that does not parse throws before any
 * part of the molecule is built. Atoms keep the frame's order throughout, so one index names the
 * same atom in the frame, the balls, the labels and the bonds.
 */
#include "view/molecule.h"

#include "geometry/bonds.h"
#include "parse/elements.h"
#include "parse/numbers.h"

namespace kestrova {

namespace {

// A ball half the atom's covalent radius across: the bonds between them stay in sight.
constexpr double kBallPerCovalentRadius = 0.5;
constexpr double kUnknownBall = 0.3;  // angstrom, for atoms without a covalent radius

}  // namespace

std::vector<BondAtom> bondAtomsOf(const Frame& frame, const std::string& path) {
  std::vector<BondAtom> atoms;
  atoms.reserve(frame.atoms.size());
  for (std::size_t i = 0; i < frame.atoms.size(); ++i) {
    const FrameAtom& a = frame.atoms[i];
    const std::int64_t line = frame.rowLine(i);
    atoms.push_back(
        {a.atomicNumber,
         {toDouble(a.x, path, line), toDouble(a.y, path, line), toDouble(a.z, path, line)}});
  }
  return atoms;
}

Molecule moleculeOf(const Frame& frame, const std::string& path) {
  Molecule m;
  const std::vector<BondAtom> atoms = bondAtomsOf(frame, path);
  ElementSymbolTable symbols;
  FillElementSymbols(symbols);
  for (std::size_t i = 0; i < atoms.size(); ++i) {
    const BondAtom& a = atoms[i];
    const std::optional<double> r = covalentRadius(a.atomicNumber);
    // A covalent radius of 0.76 angstrom gives a ball of radius 0.38.
    m.atoms.push_back(
        {a.atomicNumber, a.at.x, a.at.y, a.at.z, r ? kBallPerCovalentRadius * *r : kUnknownBall});
    // Labels count from 1, indices from 0.
    m.labels.push_back(atomLabel(symbols, a.atomicNumber, static_cast<long long>(i) + 1));
  }
  for (const Bond& b : perceiveBonds(atoms)) m.bonds.push_back({b.first, b.second});
  return m;
}

}  // namespace kestrova

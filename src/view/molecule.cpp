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

Molecule moleculeOf(const Frame& frame, const std::string& path) {
  Molecule m;
  std::vector<BondAtom> atoms;
  atoms.reserve(frame.atoms.size());
  ElementSymbolTable symbols;
  FillElementSymbols(symbols);
  for (std::size_t i = 0; i < frame.atoms.size(); ++i) {
    const FrameAtom& a = frame.atoms[i];
    const std::int64_t line = frame.rowLine(i);
    const Point at{toDouble(a.x, path, line), toDouble(a.y, path, line), toDouble(a.z, path, line)};
    atoms.push_back({a.atomicNumber, at});
    const std::optional<double> r = covalentRadius(a.atomicNumber);
    m.atoms.push_back(
        {a.atomicNumber, at.x, at.y, at.z, r ? kBallPerCovalentRadius * *r : kUnknownBall});
    m.labels.push_back(atomLabel(symbols, a.atomicNumber, static_cast<long long>(i) + 1));
  }
  for (const Bond& b : perceiveBonds(atoms)) m.bonds.push_back({b.first, b.second});
  return m;
}

}  // namespace kestrova

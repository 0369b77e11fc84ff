#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "geometry/measure.h"

namespace kestrova {

// Bonds perceived from a geometry alone, by the rule chemists' viewers share: atoms i and j are
// bonded when their distance d satisfies
//
//   kMinBondLength <= d <= r_i + r_j + kBondTolerance
//
// with r the covalent radii of Cordero et al., 2008 ("Covalent radii revisited", Dalton Trans.
// 2832-2838). Atoms closer than kMinBondLength are two copies of one atom (a bad input or an
// overlay), not a bond. Then an atom with more bonds than its element's usual maximum (maxBonds)
// loses its longest ones: an atom of a transition state or a hydrogen bridge is near two partners,
// and drawing both would show one bond too many.

inline constexpr double kBondTolerance = 0.45;  // angstrom
inline constexpr double kMinBondLength = 0.40;  // angstrom

struct BondAtom {
  std::int32_t atomicNumber = 0;  // 0 or below: a dummy or ghost atom, never bonded
  Point at;                       // angstrom
};

// first < second, atom indices from 0; length in angstrom.
struct Bond {
  std::size_t first = 0, second = 0;
  double length = 0.0;
  friend bool operator==(const Bond&, const Bond&) = default;
};

// The covalent radius (angstrom) of an element (Cordero et al., 2008: carbon sp3; manganese, iron
// and cobalt low spin); none for atomic numbers outside 1 to 96, which the paper does not cover:
// such atoms are never bonded.
std::optional<double> covalentRadius(std::int32_t atomicNumber);

// The most bonds an atom of the element usually has (H 1, B, C and N 4, O 2, F 1); none where a
// valence does not bound them (metals, hypervalent main-group atoms).
std::optional<int> maxBonds(std::int32_t atomicNumber);

// Every pair within the distance rule, sorted by first then second; no pruning. Atoms are sorted
// into cells as wide as the largest cutoff of the elements present, so each atom is compared with
// the atoms of its own and the 26 neighbouring cells only: the time grows with the atom count,
// not its square. Atoms with coordinates that are not finite or beyond 1e9 angstrom are left out.
std::vector<Bond> bondsWithinReach(const std::vector<BondAtom>& atoms);

// Removes, longest first over the whole molecule, each bond one of whose atoms has more bonds than
// maxBonds allows. Longest first over all bonds (ties: the later pair first) makes the outcome
// independent of the atoms' order. Keeps the order of the bonds kept.
std::vector<Bond> pruneOverValence(const std::vector<BondAtom>& atoms, std::vector<Bond> bonds);

// bondsWithinReach, then pruneOverValence.
std::vector<Bond> perceiveBonds(const std::vector<BondAtom>& atoms);

}  // namespace kestrova

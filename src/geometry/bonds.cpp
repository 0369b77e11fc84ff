#include "geometry/bonds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace kestrova {

namespace {

// Covalent radii (angstrom) by atomic number, 1 to 96, from Cordero et al., 2008, Table 2. Where
// the paper gives more than one: carbon sp3 (0.76), and manganese, iron and cobalt low spin
// (1.39, 1.32, 1.26), the values the common viewers use, so that our bonds match theirs.
constexpr std::array<double, 97> kCovalentRadius = {
    0.0,                                                         // (no element 0)
    0.31, 0.28,                                                  // H He
    1.28, 0.96, 0.84, 0.76, 0.71, 0.66, 0.57, 0.58,              // Li .. Ne
    1.66, 1.41, 1.21, 1.11, 1.07, 1.05, 1.02, 1.06,              // Na .. Ar
    2.03, 1.76, 1.70, 1.60, 1.53, 1.39, 1.39, 1.32, 1.26,        // K .. Co
    1.24, 1.32, 1.22, 1.22, 1.20, 1.19, 1.20, 1.20, 1.16,        // Ni .. Kr
    2.20, 1.95, 1.90, 1.75, 1.64, 1.54, 1.47, 1.46, 1.42,        // Rb .. Rh
    1.39, 1.45, 1.44, 1.42, 1.39, 1.39, 1.38, 1.39, 1.40,        // Pd .. Xe
    2.44, 2.15, 2.07, 2.04, 2.03, 2.01, 1.99, 1.98, 1.98,        // Cs .. Eu
    1.96, 1.94, 1.92, 1.92, 1.89, 1.90, 1.87, 1.87,              // Gd .. Lu
    1.75, 1.70, 1.62, 1.51, 1.44, 1.41, 1.36, 1.36, 1.32,        // Hf .. Hg
    1.45, 1.46, 1.48, 1.40, 1.50, 1.50,                          // Tl .. Rn
    2.60, 2.21, 2.15, 2.06, 2.00, 1.96, 1.90, 1.87, 1.80, 1.69,  // Fr .. Cm
};

// Coordinates beyond this (angstrom) belong to no molecule; leaving them out keeps the cell
// numbers far inside 64 bits.
constexpr double kFarthest = 1e9;

using Cell = std::array<std::int64_t, 3>;

bool placeable(const BondAtom& a) {
  return covalentRadius(a.atomicNumber).has_value() && std::abs(a.at.x) <= kFarthest &&
         std::abs(a.at.y) <= kFarthest && std::abs(a.at.z) <= kFarthest;
}

}  // namespace

std::optional<double> covalentRadius(std::int32_t atomicNumber) {
  if (atomicNumber < 1 || atomicNumber >= static_cast<std::int32_t>(kCovalentRadius.size()))
    return std::nullopt;
  return kCovalentRadius[static_cast<std::size_t>(atomicNumber)];
}

std::optional<int> maxBonds(std::int32_t atomicNumber) {
  switch (atomicNumber) {
    case 1:  // H
    case 9:  // F
      return 1;
    case 8:  // O
      return 2;
    case 5:  // B
    case 6:  // C
    case 7:  // N (ammonium)
      return 4;
    default:
      return std::nullopt;
  }
}

std::vector<Bond> bondsWithinReach(const std::vector<BondAtom>& atoms) {
  std::vector<std::size_t> placed;
  double largestRadius = 0.0;
  for (std::size_t i = 0; i < atoms.size(); ++i) {
    if (!placeable(atoms[i])) continue;
    placed.push_back(i);
    largestRadius = std::max(largestRadius, *covalentRadius(atoms[i].atomicNumber));
  }
  const double cellSize = 2.0 * largestRadius + kBondTolerance;
  const auto cellOf = [&](const BondAtom& a) {
    return Cell{static_cast<std::int64_t>(std::floor(a.at.x / cellSize)),
                static_cast<std::int64_t>(std::floor(a.at.y / cellSize)),
                static_cast<std::int64_t>(std::floor(a.at.z / cellSize))};
  };
  // The atoms sorted by cell: a cell's atoms are one run, found by binary search. Sorting keeps
  // memory to the atoms themselves however far apart they lie.
  std::vector<std::pair<Cell, std::size_t>> byCell;
  byCell.reserve(placed.size());
  for (std::size_t i : placed) byCell.emplace_back(cellOf(atoms[i]), i);
  std::sort(byCell.begin(), byCell.end());

  std::vector<Bond> bonds;
  for (std::size_t i : placed) {
    const BondAtom& a = atoms[i];
    const double ri = *covalentRadius(a.atomicNumber);
    const Cell home = cellOf(a);
    for (std::int64_t dx = -1; dx <= 1; ++dx)
      for (std::int64_t dy = -1; dy <= 1; ++dy)
        for (std::int64_t dz = -1; dz <= 1; ++dz) {
          const Cell near = {home[0] + dx, home[1] + dy, home[2] + dz};
          auto it = std::lower_bound(byCell.begin(), byCell.end(), std::make_pair(near, i + 1));
          for (; it != byCell.end() && it->first == near; ++it) {
            const BondAtom& b = atoms[it->second];
            const double reach = ri + *covalentRadius(b.atomicNumber) + kBondTolerance;
            const double ex = a.at.x - b.at.x, ey = a.at.y - b.at.y, ez = a.at.z - b.at.z;
            const double squared = ex * ex + ey * ey + ez * ez;
            if (squared >= kMinBondLength * kMinBondLength && squared <= reach * reach)
              bonds.push_back({i, it->second, std::sqrt(squared)});
          }
        }
  }
  std::sort(bonds.begin(), bonds.end(), [](const Bond& p, const Bond& q) {
    return p.first != q.first ? p.first < q.first : p.second < q.second;
  });
  return bonds;
}

std::vector<Bond> pruneOverValence(const std::vector<BondAtom>& atoms, std::vector<Bond> bonds) {
  std::vector<int> count(atoms.size(), 0);
  for (const Bond& b : bonds) {
    ++count[b.first];
    ++count[b.second];
  }
  const auto over = [&](std::size_t atom) {
    const auto most = maxBonds(atoms[atom].atomicNumber);
    return most && count[atom] > *most;
  };
  std::vector<std::size_t> longestFirst(bonds.size());
  std::iota(longestFirst.begin(), longestFirst.end(), std::size_t{0});
  std::stable_sort(longestFirst.begin(), longestFirst.end(), [&](std::size_t p, std::size_t q) {
    return bonds[p].length != bonds[q].length ? bonds[p].length > bonds[q].length : p > q;
  });
  std::vector<bool> removed(bonds.size(), false);
  for (std::size_t k : longestFirst) {
    const Bond& b = bonds[k];
    if (!over(b.first) && !over(b.second)) continue;
    removed[k] = true;
    --count[b.first];
    --count[b.second];
  }
  std::vector<Bond> kept;
  for (std::size_t k = 0; k < bonds.size(); ++k)
    if (!removed[k]) kept.push_back(bonds[k]);
  return kept;
}

std::vector<Bond> perceiveBonds(const std::vector<BondAtom>& atoms) {
  return pruneOverValence(atoms, bondsWithinReach(atoms));
}

}  // namespace kestrova

#include "geometry/bonds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace kestrova {
namespace {

using Pairs = std::vector<std::pair<std::size_t, std::size_t>>;

Pairs pairsOf(const std::vector<Bond>& bonds) {
  Pairs p;
  for (const Bond& b : bonds) p.emplace_back(b.first, b.second);
  return p;
}

// Values of Cordero et al., 2008, Table 2, at the ends and where the paper gives a choice.
TEST(Bonds, CoveredElementsHaveTheirRadius) {
  EXPECT_EQ(covalentRadius(1), 0.31);
  EXPECT_EQ(covalentRadius(6), 0.76);   // sp3
  EXPECT_EQ(covalentRadius(25), 1.39);  // Mn low spin
  EXPECT_EQ(covalentRadius(26), 1.32);  // Fe low spin
  EXPECT_EQ(covalentRadius(27), 1.26);  // Co low spin
  EXPECT_EQ(covalentRadius(46), 1.39);  // Pd
  EXPECT_EQ(covalentRadius(54), 1.40);  // Xe
  EXPECT_EQ(covalentRadius(71), 1.87);  // Lu
  EXPECT_EQ(covalentRadius(86), 1.50);  // Rn
  EXPECT_EQ(covalentRadius(96), 1.69);  // Cm, the last
  for (int z : {-1, 0, 97, 120}) EXPECT_FALSE(covalentRadius(z)) << z;
}

// The distance rule at its edges: H-H reaches 0.31 + 0.31 + 0.45 = 1.07 angstrom; atoms closer
// than 0.40 are one atom twice; dummy, ghost and unknown atoms take no bonds.
TEST(Bonds, DistanceRuleAndAtomsThatTakeNoBond) {
  struct Case {
    std::int32_t z1, z2;
    double d;
    bool bonded;
  };
  for (const Case& c : std::vector<Case>{{1, 1, 1.0699, true},
                                         {1, 1, 1.0701, false},
                                         {1, 1, 0.41, true},
                                         {1, 1, 0.39, false},
                                         {1, 1, 0.0, false},
                                         {26, 26, 3.08, true},  // 1.32 + 1.32 + 0.45 = 3.09
                                         {26, 26, 3.10, false},
                                         {0, 1, 0.9, false},
                                         {-1, 8, 0.9, false},
                                         {97, 1, 0.9, false}}) {
    const std::vector<BondAtom> atoms = {{c.z1, {0, 0, 0}}, {c.z2, {0, 0, c.d}}};
    EXPECT_EQ(perceiveBonds(atoms).size(), c.bonded ? 1u : 0u) << c.z1 << " " << c.z2 << " " << c.d;
  }
  const double nan = std::nan("");
  EXPECT_TRUE(perceiveBonds({{1, {nan, 0, 0}}, {1, {0, 0, 0}}}).empty());
  EXPECT_TRUE(perceiveBonds({{1, {1e300, 0, 0}}, {1, {1e300, 0, 0.7}}}).empty());
}

// An atom beyond its usual count loses its longest bonds, whichever end is over.
TEST(Bonds, OverValentAtomsLoseTheirLongestBonds) {
  // Carbon with five hydrogens: the farthest (atom 5, 1.20) goes.
  const std::vector<BondAtom> ch5 = {{6, {0, 0, 0}},   {1, {0, 0, 1.0}},   {1, {0, 0, -1.05}},
                                     {1, {0, 1.1, 0}}, {1, {0, -1.15, 0}}, {1, {1.2, 0, 0}}};
  EXPECT_EQ(pairsOf(perceiveBonds(ch5)), (Pairs{{0, 1}, {0, 2}, {0, 3}, {0, 4}}));
  // A hydrogen bridge O-H...O: the hydrogen keeps its nearer oxygen.
  const std::vector<BondAtom> bridge = {{8, {0, 0, 0}}, {1, {0, 0, 1.0}}, {8, {0, 0, 1.9}}};
  EXPECT_EQ(pairsOf(perceiveBonds(bridge)), (Pairs{{1, 2}}));
  // Oxygen with three hydrogens keeps two; a metal keeps all six.
  const std::vector<BondAtom> oh3 = {
      {8, {0, 0, 0}}, {1, {0, 0, 0.9}}, {1, {0, 0.9, 0}}, {1, {0.95, 0, 0}}};
  EXPECT_EQ(pairsOf(perceiveBonds(oh3)), (Pairs{{0, 1}, {0, 2}}));
  std::vector<BondAtom> feh6 = {{26, {0, 0, 0}}};
  for (int axis = 0; axis < 3; ++axis)
    for (double s : {-1.6, 1.6}) {
      Point p;
      (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = s;
      feh6.push_back({1, p});
    }
  EXPECT_EQ(perceiveBonds(feh6).size(), 6u);
}

// The cells find every pair the rule finds by comparing all pairs: 5,832 atoms of several
// elements on a jittered lattice whose spacing sits around the cutoffs, and at negative
// coordinates, so that pairs across every kind of cell boundary are tested.
TEST(Bonds, CellsFindThePairsOfTheFullComparison) {
  std::mt19937 random(20260105);
  std::uniform_real_distribution<double> jitter(-0.35, 0.35);
  const std::int32_t elements[] = {1, 6, 7, 8, 26, 0, 17};
  std::vector<BondAtom> atoms;
  for (int i = 0; i < 18; ++i)
    for (int j = 0; j < 18; ++j)
      for (int k = 0; k < 18; ++k)
        atoms.push_back({elements[(i * 7 + j * 3 + k) % 7],
                         {-9.0 + 1.3 * i + jitter(random), 1.3 * j + jitter(random),
                          -20.0 + 1.3 * k + jitter(random)}});
  std::vector<Bond> brute;
  for (std::size_t i = 0; i < atoms.size(); ++i)
    for (std::size_t j = i + 1; j < atoms.size(); ++j) {
      const auto ri = covalentRadius(atoms[i].atomicNumber);
      const auto rj = covalentRadius(atoms[j].atomicNumber);
      if (!ri || !rj) continue;
      const double d = distance(atoms[i].at, atoms[j].at);
      if (d >= kMinBondLength && d <= *ri + *rj + kBondTolerance) brute.push_back({i, j, d});
    }
  const std::vector<Bond> cells = bondsWithinReach(atoms);
  ASSERT_GT(brute.size(), atoms.size());
  ASSERT_EQ(cells.size(), brute.size());
  for (std::size_t k = 0; k < brute.size(); ++k) {
    ASSERT_EQ(cells[k].first, brute[k].first) << k;
    ASSERT_EQ(cells[k].second, brute[k].second) << k;
    ASSERT_NEAR(cells[k].length, brute[k].length, 1e-12) << k;
  }
}

}  // namespace
}  // namespace kestrova

#include "view/molecule_scene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kestrova {
namespace {

void expectNear(const std::array<double, 3>& got, const std::array<double, 3>& want) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-12) << "component " << i;
}

// Right-handed turns about the screen's axes, in the order x, y, z.
TEST(MoleculeScene, RotationsTurnAboutTheScreensAxesInOrder) {
  expectNear(Rotation::fromDegrees(0, 90, 0).apply(1, 0, 0), {0, 0, -1});
  expectNear(Rotation::fromDegrees(90, 0, 0).apply(0, 1, 0), {0, 0, 1});
  expectNear(Rotation::fromDegrees(0, 0, 90).apply(1, 0, 0), {0, 1, 0});
  // x first (y to z), then y (z to x).
  expectNear(Rotation::fromDegrees(90, 90, 0).apply(0, 1, 0), {1, 0, 0});
  const Rotation r = Rotation::fromDegrees(30, -50, 170);
  expectNear(r.then(Rotation::fromDegrees(0, 0, 0)).apply(1, 2, 3), r.apply(1, 2, 3));
}

// Water, 0.9572 angstrom and 104.52 degrees, in the plane of the screen.
std::vector<SceneAtom> water() {
  const double half = 104.52 / 2 * std::acos(-1.0) / 180;
  return {{8, 0, 0, 0, 0.4},
          {1, 0.9572 * std::sin(half), -0.9572 * std::cos(half), 0, 0.25},
          {1, -0.9572 * std::sin(half), -0.9572 * std::cos(half), 0, 0.25}};
}

// The molecule's centre in the picture's centre, every ball inside the picture and the same scale
// whatever the turn; zoom and pan as asked.
TEST(MoleculeScene, TheMoleculeFitsThePictureHoweverItIsTurned) {
  const std::vector<SceneBond> bonds = {{0, 1}, {0, 2}};
  const ScenePicture plain = layOutScene(water(), bonds, {}, 400, 300);
  for (const auto& angles :
       {std::array<double, 3>{0, 0, 0}, {90, 0, 0}, {0, 90, 0}, {45, 45, 45}, {123, -77, 301}}) {
    ViewState view;
    view.rotation = Rotation::fromDegrees(angles[0], angles[1], angles[2]);
    const ScenePicture p = layOutScene(water(), bonds, view, 400, 300);
    EXPECT_DOUBLE_EQ(p.scale, plain.scale);
    double sx = 0, sy = 0;
    for (const auto& c : p.centres) {
      sx += c[0] / 3;
      sy += c[1] / 3;
    }
    EXPECT_NEAR(sx, 200, 1e-9);
    EXPECT_NEAR(sy, 150, 1e-9);
    for (const SceneItem& item : p.items) {
      if (item.kind != SceneItem::Kind::Ball) continue;
      EXPECT_GE(item.x - item.size, 0);
      EXPECT_LE(item.x + item.size, 400);
      EXPECT_GE(item.y - item.size, 0);
      EXPECT_LE(item.y + item.size, 300);
    }
  }
  ViewState moved;
  moved.zoom = 2;
  moved.panX = 10;
  moved.panY = -5;
  const ScenePicture p = layOutScene(water(), bonds, moved, 400, 300);
  EXPECT_DOUBLE_EQ(p.scale, 2 * plain.scale);
  // Up on the screen is up in the molecule: the hydrogens are below the oxygen.
  EXPECT_NEAR(p.centres[1][0] - 10 - 200, 2 * (plain.centres[1][0] - 200), 1e-9);
  EXPECT_NEAR(p.centres[1][1] + 5 - 150, 2 * (plain.centres[1][1] - 150), 1e-9);
  EXPECT_GT(plain.centres[1][1], plain.centres[0][1]);
}

// Drawn back to front: of two atoms one behind the other, the nearer is drawn last and is the one
// a click on their centre finds; turned half round, the other. Each bond is two sticks, one in
// each atom's colour, that meet at its middle.
TEST(MoleculeScene, NearerAtomsAreDrawnLastAndFoundFirst) {
  const std::vector<SceneAtom> atoms = {{6, 0, 0, 0, 0.35}, {8, 0, 0, 1.2, 0.35}};
  const std::vector<SceneBond> bonds = {{0, 1}};
  const ScenePicture front = layOutScene(atoms, bonds, {}, 200, 200);
  ASSERT_EQ(front.items.size(), 4u);
  EXPECT_EQ(front.items.back().kind, SceneItem::Kind::Ball);
  EXPECT_EQ(front.items.back().atom, 1u);
  EXPECT_EQ(atomAt(front, 100, 100), 1u);
  EXPECT_EQ(atomAt(front, 0, 0), std::nullopt);
  ViewState turned;
  turned.rotation = Rotation::fromDegrees(0, 180, 0);
  EXPECT_EQ(atomAt(layOutScene(atoms, bonds, turned, 200, 200), 100, 100), 0u);

  // Seen from the side, the sticks end at the bond's middle in their atoms' colours.
  ViewState side;
  side.rotation = Rotation::fromDegrees(0, 90, 0);
  const ScenePicture p = layOutScene(atoms, bonds, side, 200, 200);
  std::vector<const SceneItem*> sticks;
  for (const SceneItem& item : p.items)
    if (item.kind == SceneItem::Kind::Stick) sticks.push_back(&item);
  ASSERT_EQ(sticks.size(), 2u);
  EXPECT_NEAR(sticks[0]->x2, sticks[1]->x2, 1e-9);
  EXPECT_NEAR(sticks[0]->y2, sticks[1]->y2, 1e-9);
  EXPECT_NEAR(sticks[0]->x2, (p.centres[0][0] + p.centres[1][0]) / 2, 1e-9);
  for (const SceneItem* s : sticks) EXPECT_EQ(s->rgb, elementColour(atoms[s->atom].atomicNumber));
}

TEST(MoleculeScene, ElementColours) {
  EXPECT_EQ(elementColour(1), 0xFFFFFFu);
  EXPECT_EQ(elementColour(6), 0x909090u);
  EXPECT_EQ(elementColour(7), 0x3050F8u);
  EXPECT_EQ(elementColour(8), 0xFF0D0Du);
  EXPECT_EQ(elementColour(26), 0xE06633u);
  EXPECT_EQ(elementColour(109), 0xEB0026u);
  EXPECT_EQ(elementColour(0), 0xD0D0D0u);    // dummy
  EXPECT_EQ(elementColour(110), 0xFF1493u);  // beyond the palette
  EXPECT_EQ(elementColour(-1), 0xFF1493u);
}

}  // namespace
}  // namespace kestrova

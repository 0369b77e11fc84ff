#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace kestrova {

// The drawing arithmetic of the molecule view, without a toolkit: a geometry as balls and sticks,
// rotated, scaled to a picture and ordered back to front, so that a painter (on the screen, into
// PNG, SVG or PDF) only draws what it is given, in order, with no depth buffer and no graphics
// card.

struct SceneAtom {
  int atomicNumber = 0;        // 0: a dummy atom, drawn small and grey
  double x = 0, y = 0, z = 0;  // angstrom
  double radius = 0.3;         // of its ball, angstrom
};

// A bond between atoms a and b (indices into the atoms, from 0).
struct SceneBond {
  std::size_t a = 0, b = 0;
};

// A rotation as a 3 x 3 matrix, rows first.
struct Rotation {
  std::array<double, 9> m{1, 0, 0, 0, 1, 0, 0, 0, 1};

  // About the x axis by rx degrees, then about y by ry, then about z by rz (axes of the screen:
  // x to the right, y up, z towards the viewer).
  static Rotation fromDegrees(double rx, double ry, double rz);
  // This rotation followed by `after`.
  Rotation then(const Rotation& after) const;
  std::array<double, 3> apply(double x, double y, double z) const;
};

// How the person looks at the molecule: its rotation about its centre, a zoom over the size that
// fits the picture, and a shift in pixels.
struct ViewState {
  Rotation rotation;
  double zoom = 1.0;
  double panX = 0, panY = 0;  // pixels, right and down
};

// One thing to paint, in pixels of the picture (y down). A ball is an atom; a stick is the half of
// a bond nearer to `atom`, from its end at the atom's ball to the bond's middle, in its colour.
struct SceneItem {
  enum class Kind { Ball, Stick } kind = Kind::Ball;
  std::size_t atom = 0;
  double x = 0, y = 0;    // a ball's centre, or a stick's end at its atom
  double x2 = 0, y2 = 0;  // a stick's end at the bond's middle
  double size = 0;        // a ball's radius, or a stick's width, pixels
  double depth = 0;       // towards the viewer, angstrom: greater is nearer
  std::uint32_t rgb = 0;  // 0xRRGGBB
};

struct ScenePicture {
  int width = 0, height = 0;
  double scale = 1;              // pixels per angstrom
  std::vector<SceneItem> items;  // back to front
  // Where each atom's centre is drawn, pixels (by atom index).
  std::vector<std::array<double, 2>> centres;
};

// The colour of an element's atoms (0xRRGGBB): the Jmol palette; grey-pink for unknown elements,
// light grey for a dummy atom.
std::uint32_t elementColour(int atomicNumber);

// The picture of `atoms` and `bonds` seen as `view` says, in a width x height picture: the
// molecule's centre in the picture's centre and, at zoom 1, the whole molecule (every ball)
// inside it with a margin, however it is turned.
ScenePicture layOutScene(const std::vector<SceneAtom>& atoms, const std::vector<SceneBond>& bonds,
                         const ViewState& view, int width, int height);

// The atom whose ball is drawn over pixel (x, y), the nearest to the viewer; none over the
// background.
std::optional<std::size_t> atomAt(const ScenePicture& picture, double x, double y);

}  // namespace kestrova

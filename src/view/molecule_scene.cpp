/*
 * Lays a molecule out as a flat list of coloured balls and half-bond sticks, and finds the atom
 * under a pixel in that list. The atoms are centred, turned, scaled and projected, then everything
 * is sorted by depth, so painting in list order puts near things over far ones. The pixel search
 * walks the same list from its end, so it agrees with what the painter left on top.
 */
#include "view/molecule_scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kestrova {

namespace {

// Jmol's element colours, H (1) to Mt (109).
constexpr std::uint32_t kJmolColours[] = {
    0xFFFFFF, 0xD9FFFF, 0xCC80FF, 0xC2FF00, 0xFFB5B5, 0x909090, 0x3050F8, 0xFF0D0D, 0x90E050,
    0xB3E3F5, 0xAB5CF2, 0x8AFF00, 0xBFA6A6, 0xF0C8A0, 0xFF8000, 0xFFFF30, 0x1FF01F, 0x80D1E3,
    0x8F40D4, 0x3DFF00, 0xE6E6E6, 0xBFC2C7, 0xA6A6AB, 0x8A99C7, 0x9C7AC7, 0xE06633, 0xF090A0,
    0x50D050, 0xC88033, 0x7D80B0, 0xC28F8F, 0x668F8F, 0xBD80E3, 0xFFA100, 0xA62929, 0x5CB8D1,
    0x702EB0, 0x00FF00, 0x94FFFF, 0x94E0E0, 0x73C2C9, 0x54B5B5, 0x3B9E9E, 0x248F8F, 0x0A7D8C,
    0x006985, 0xC0C0C0, 0xFFD98F, 0xA67573, 0x668080, 0x9E63B5, 0xD47A00, 0x940094, 0x429EB0,
    0x57178F, 0x00C900, 0x70D4FF, 0xFFFFC7, 0xD9FFC7, 0xC7FFC7, 0xA3FFC7, 0x8FFFC7, 0x61FFC7,
    0x45FFC7, 0x30FFC7, 0x1FFFC7, 0x00FF9C, 0x00E675, 0x00D452, 0x00BF38, 0x00AB24, 0x4DC2FF,
    0x4DA6FF, 0x2194D6, 0x267DAB, 0x266696, 0x175487, 0xD0D0E0, 0xFFD123, 0xB8B8D0, 0xA6544D,
    0x575961, 0x9E4FB5, 0xAB5C00, 0x754F45, 0x428296, 0x420066, 0x007D00, 0x70ABFA, 0x00BAFF,
    0x00A1FF, 0x008FFF, 0x0080FF, 0x006BFF, 0x545CF2, 0x785CE3, 0x8A4FE3, 0xA136D4, 0xB31FD4,
    0xB31FBA, 0xB30DA6, 0xBD0D87, 0xC70066, 0xCC0059, 0xD1004F, 0xD90045, 0xE00038, 0xE6002E,
    0xEB0026};

// The sticks' width: a tenth of a nanometre and a half.
constexpr double kStickRadius = 0.075;  // angstrom

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

}  // namespace

// Numbers 1 to 109 read the table one place lower: carbon, 6, takes entry 5, 0x909090. Zero is
// answered first and everything else outside the table gets the colour for unknown elements.
std::uint32_t elementColour(int atomicNumber) {
  if (atomicNumber == 0) return 0xD0D0D0;
  const auto known = static_cast<int>(std::size(kJmolColours));
  if (atomicNumber < 1 || atomicNumber > known) return 0xFF1493;
  return kJmolColours[atomicNumber - 1];
}

// The order matters, as rotations about different axes do not commute. By 90 degrees about x, the
// point (0, 1, 0) goes to (0, 0, 1): the top comes towards the viewer.
Rotation Rotation::fromDegrees(double rx, double ry, double rz) {
  const double a = rx * kRadiansPerDegree, b = ry * kRadiansPerDegree, c = rz * kRadiansPerDegree;
  const Rotation x{{1, 0, 0, 0, std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a)}};
  const Rotation y{{std::cos(b), 0, std::sin(b), 0, 1, 0, -std::sin(b), 0, std::cos(b)}};
  const Rotation z{{std::cos(c), -std::sin(c), 0, std::sin(c), std::cos(c), 0, 0, 0, 1}};
  return x.then(y).then(z);
}

// The matrix product with `after` on the left: apply multiplies a column vector, so the right-hand
// factor acts first.
Rotation Rotation::then(const Rotation& after) const {
  Rotation r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double sum = 0;
      for (int k = 0; k < 3; ++k) sum += after.m[i * 3 + k] * m[k * 3 + j];
      r.m[i * 3 + j] = sum;
    }
  return r;
}

std::array<double, 3> Rotation::apply(double x, double y, double z) const {
  return {m[0] * x + m[1] * y + m[2] * z, m[3] * x + m[4] * y + m[5] * z,
          m[6] * x + m[7] * y + m[8] * z};
}

ScenePicture layOutScene(const std::vector<SceneAtom>& atoms, const std::vector<SceneBond>& bonds,
                         const ViewState& view, int width, int height) {
  ScenePicture picture;
  picture.width = width;
  picture.height = height;
  // Without atoms the centroid below would divide by zero; the picture keeps its size and has no
  // items.
  if (atoms.empty()) return picture;

  // Turned about its centroid; the sphere around the centroid that holds every ball fits the
  // picture whatever the rotation, so turning never changes the scale.
  double cx = 0, cy = 0, cz = 0;
  for (const SceneAtom& a : atoms) {
    cx += a.x;
    cy += a.y;
    cz += a.z;
  }
  const auto n = static_cast<double>(atoms.size());
  cx /= n;
  cy /= n;
  cz /= n;
  double reach = 0.5;  // angstrom: a lone atom is not drawn across the whole picture
  for (const SceneAtom& a : atoms)
    reach = std::max(reach, std::hypot(a.x - cx, a.y - cy, a.z - cz) + a.radius);
  // In a 600 x 400 picture a reach of 3 angstrom gives 0.45 * 400 / 3 = 60 pixels per angstrom:
  // the sphere is 360 pixels across and leaves 20 above and below. The inner max keeps the scale
  // above zero for a picture without area.
  const double fit = 0.45 * std::max(1, std::min(width, height)) / reach;
  picture.scale = fit * view.zoom;

  std::vector<std::array<double, 3>> turned;
  turned.reserve(atoms.size());
  picture.centres.reserve(atoms.size());
  // A parallel projection: z is dropped, so distance changes the order of drawing but not the
  // size. The y term is subtracted because pixels count downwards, and the pan is added unscaled,
  // so it stays in pixels at every zoom.
  const auto toPicture = [&](const std::array<double, 3>& p) {
    return std::array<double, 2>{width / 2.0 + p[0] * picture.scale + view.panX,
                                 height / 2.0 - p[1] * picture.scale + view.panY};
  };
  for (const SceneAtom& a : atoms) {
    turned.push_back(view.rotation.apply(a.x - cx, a.y - cy, a.z - cz));
    picture.centres.push_back(toPicture(turned.back()));
  }

  picture.items.reserve(atoms.size() + 2 * bonds.size());
  for (std::size_t i = 0; i < atoms.size(); ++i) {
    SceneItem ball;
    ball.kind = SceneItem::Kind::Ball;
    ball.atom = i;
    ball.x = picture.centres[i][0];
    ball.y = picture.centres[i][1];
    ball.size = atoms[i].radius * picture.scale;
    ball.depth = turned[i][2];
    ball.rgb = elementColour(atoms[i].atomicNumber);
    picture.items.push_back(ball);
  }
  for (const SceneBond& bond : bonds) {
    // The indices are used unchecked below, so a bond to an atom that is not there is left out
    // here, as is one from an atom to itself.
    if (bond.a >= atoms.size() || bond.b >= atoms.size() || bond.a == bond.b) continue;
    const std::array<double, 3>& p = turned[bond.a];
    const std::array<double, 3>& q = turned[bond.b];
    const double length = std::hypot(q[0] - p[0], q[1] - p[1], q[2] - p[2]);
    // Two atoms in the same place have no direction between them, and the length is a divisor
    // below.
    if (length == 0) continue;
    const std::array<double, 3> middle{(p[0] + q[0]) / 2, (p[1] + q[1]) / 2, (p[2] + q[2]) / 2};
    for (const auto& [atom, from] : {std::pair{bond.a, p}, std::pair{bond.b, q}}) {
      // From the ball's surface, so that a stick coming towards the viewer is drawn over its ball
      // from where it leaves it, and one going away is hidden behind it.
      const double along = std::min(atoms[atom].radius, length / 2) / length;
      // With a radius of 0.38 and a bond of 1.5, along is 0.253, and twice that share of the 0.75
      // to the middle is 0.38 again. The cap at half the length stops a large ball from pushing
      // the start past the middle.
      const std::array<double, 3> start{from[0] + (middle[0] - from[0]) * 2 * along,
                                        from[1] + (middle[1] - from[1]) * 2 * along,
                                        from[2] + (middle[2] - from[2]) * 2 * along};
      SceneItem stick;
      stick.kind = SceneItem::Kind::Stick;
      stick.atom = atom;
      const auto s = toPicture(start), e = toPicture(middle);
      stick.x = s[0];
      stick.y = s[1];
      stick.x2 = e[0];
      stick.y2 = e[1];
      stick.size = 2 * kStickRadius * picture.scale;
      // For a bond of 1.5 pointing at the viewer, with radii of 0.38, the far atom's half gets
      // depth 0.565 against its ball's 0, and the near atom's half 0.935 against 1.5.
      stick.depth = (start[2] + middle[2]) / 2;
      stick.rgb = elementColour(atoms[atom].atomicNumber);
      picture.items.push_back(stick);
    }
  }
  // Stable, so items of equal depth keep the order they were added in: balls by atom index, then
  // sticks over them.
  std::stable_sort(picture.items.begin(), picture.items.end(),
                   [](const SceneItem& a, const SceneItem& b) { return a.depth < b.depth; });
  return picture;
}

std::optional<std::size_t> atomAt(const ScenePicture& picture, double x, double y) {
  // Backwards, so the first ball hit is the one painted last. Sticks are passed over: a click on
  // one can still reach a ball beneath it.
  for (auto it = picture.items.rbegin(); it != picture.items.rend(); ++it) {
    if (it->kind != SceneItem::Kind::Ball) continue;
    if (std::hypot(x - it->x, y - it->y) <= it->size) return it->atom;
  }
  return std::nullopt;
}

}  // namespace kestrova

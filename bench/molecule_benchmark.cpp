// The molecule view while the person turns it: a molecule of N atoms (a lattice of carbon with
// hydrogens, 1.5 angstrom apart) laid out and painted at 800 x 600 pixels, turned a few degrees
// each frame, as a drag does. Prints the median and the slowest frame in milliseconds.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "geometry/bonds.h"
#include "view/qt/molecule_painter.h"

using namespace kestrova;

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const int atoms = argc > 1 ? std::atoi(argv[1]) : 300;
  const int side = static_cast<int>(std::ceil(std::cbrt(atoms)));
  std::vector<BondAtom> lattice;
  std::vector<SceneAtom> scene;
  for (int i = 0; static_cast<int>(lattice.size()) < atoms; ++i) {
    const double x = 1.5 * (i % side), y = 1.5 * ((i / side) % side), z = 1.5 * (i / side / side);
    const int element = i % 3 == 0 ? 1 : 6;
    lattice.push_back({element, {x, y, z}});
    scene.push_back({element, x, y, z, 0.5 * covalentRadius(element).value()});
  }
  std::vector<SceneBond> bonds;
  for (const Bond& b : perceiveBonds(lattice)) bonds.push_back({b.first, b.second});

  QImage image(800, 600, QImage::Format_RGB32);
  std::vector<double> ms;
  ViewState view;
  for (int frame = 0; frame < 60; ++frame) {
    const auto start = std::chrono::steady_clock::now();
    view.rotation = view.rotation.then(Rotation::fromDegrees(2, 3, 0));
    const ScenePicture picture = layOutScene(scene, bonds, view, 800, 600);
    {
      QPainter p(&image);
      paintMolecule(p, picture);
    }
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
  }
  std::sort(ms.begin(), ms.end());
  std::printf("molecule %d atoms %zu bonds: median %.1f ms, slowest %.1f ms per frame\n", atoms,
              bonds.size(), ms[ms.size() / 2], ms.back());
  return 0;
}

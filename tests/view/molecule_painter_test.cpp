#include "view/qt/molecule_painter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "support/test_files.h"
#include "view/qt/picture_file.h"

namespace kestrova {
namespace {

// Hydrogen peroxide, turned so that no atom hides another: each atom's centre, where the layout
// projects it, shows its element's own colour.
std::vector<SceneAtom> peroxide() {
  return {{8, 0, 0.7375, -0.05, 0.4},
          {8, 0, -0.7375, -0.05, 0.4},
          {1, 0.8, 0.9, 0.45, 0.25},
          {1, -0.8, -0.9, 0.45, 0.25}};
}
const std::vector<SceneBond> kPeroxideBonds = {{0, 1}, {0, 2}, {1, 3}};

TEST(MoleculePainter, EachAtomsCentreShowsItsElementsColour) {
  ViewState view;
  view.rotation = Rotation::fromDegrees(20, 30, 0);
  const ScenePicture picture = layOutScene(peroxide(), kPeroxideBonds, view, 240, 180);
  QImage image(240, 180, QImage::Format_RGB32);
  {
    QPainter p(&image);
    paintMolecule(p, picture);
  }
  for (std::size_t i = 0; i < picture.centres.size(); ++i) {
    const QPoint at(static_cast<int>(std::lround(picture.centres[i][0])),
                    static_cast<int>(std::lround(picture.centres[i][1])));
    EXPECT_EQ(image.pixel(at) & 0xFFFFFFu, elementColour(peroxide()[i].atomicNumber))
        << "atom " << i << " at " << at.x() << "," << at.y();
  }
  EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFFu, 0xFFFFFFu);  // the background
}

// Balls copied from pictures of one ball (pixels, untransformed) look as balls drawn as shapes
// (a painter shifted by a hair, which draws shapes): at most the edges of the antialiasing differ,
// at a device pixel ratio of 1 and of 2.
TEST(MoleculePainter, CopiedBallsLookAsBallsDrawnAsShapes) {
  ViewState view;
  view.rotation = Rotation::fromDegrees(20, 30, 0);
  const ScenePicture picture = layOutScene(peroxide(), kPeroxideBonds, view, 240, 180);
  for (const double ratio : {1.0, 2.0}) {
    const auto paint = [&](bool shapes) {
      QImage image(static_cast<int>(240 * ratio), static_cast<int>(180 * ratio),
                   QImage::Format_RGB32);
      image.setDevicePixelRatio(ratio);
      QPainter p(&image);
      if (shapes) p.translate(1e-9, 0);
      paintMolecule(p, picture);
      return image;
    };
    const QImage copied = paint(false), drawn = paint(true);
    int apart = 0, far = 0;
    for (int y = 0; y < copied.height(); ++y) {
      for (int x = 0; x < copied.width(); ++x) {
        const QRgb a = copied.pixel(x, y), b = drawn.pixel(x, y);
        const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                std::abs(qBlue(a) - qBlue(b))});
        apart += d > 8;
        far += d > 96;
      }
    }
    const int pixels = copied.width() * copied.height();
    EXPECT_LT(apart, pixels / 100) << "ratio " << ratio;
    EXPECT_LT(far, pixels / 1000) << "ratio " << ratio;
  }
}

// SVG and PDF keep the drawing as shapes, never as a picture of pixels; an unknown ending is
// refused with the caller's message and writes nothing.
TEST(MoleculePainter, VectorFilesHoldShapesNotPixels) {
  const ScenePicture picture = layOutScene(peroxide(), kPeroxideBonds, {}, 300, 200);
  const auto paint = [&](QPainter& p) { paintMolecule(p, picture); };
  test::TempDir dir;
  const QString svg = QString::fromStdString(dir.file("m.svg"));
  const QString pdf = QString::fromStdString(dir.file("m.pdf"));
  EXPECT_EQ(writePictureFile(svg, {300, 200}, QStringLiteral("m"), paint, QStringLiteral("?")),
            QString());
  EXPECT_EQ(writePictureFile(pdf, {300, 200}, QStringLiteral("m"), paint, QStringLiteral("?")),
            QString());
  const std::string svgText = test::readBytes(dir.file("m.svg"));
  EXPECT_NE(svgText.find("<svg"), std::string::npos);
  EXPECT_EQ(svgText.find("<image"), std::string::npos);
  const std::string pdfBytes = test::readBytes(dir.file("m.pdf"));
  EXPECT_TRUE(pdfBytes.starts_with("%PDF"));
  EXPECT_EQ(pdfBytes.find("/Subtype /Image"), std::string::npos);
  EXPECT_EQ(writePictureFile(QString::fromStdString(dir.file("m.bmp")), {300, 200}, {}, paint,
                             QStringLiteral("not that")),
            QStringLiteral("not that"));
  EXPECT_FALSE(std::filesystem::exists(dir.file("m.bmp")));
}

}  // namespace
}  // namespace kestrova

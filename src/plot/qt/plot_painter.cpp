/*
 * Draws a laid-out plot with QPainter and saves it as a PNG. layOutEnergyPlot gathers the input
 * from the working state, paintPlot draws the result, and renderEnergyPlot does both on an image.
 * Each layout rewrites state.Plot, so the scale there belongs to the drawing made last.
 */
#include "plot/qt/plot_painter.h"

#include <QBuffer>
#include <QPainter>

#include "output/atomic_file.h"
#include "parse/errors.h"
#include "parse/text.h"
#include "shell/app.h"

namespace kestrova {

namespace {

QPoint toQPoint(const PixelPoint& p) {
  return {p.x, p.y};
}

void circleAt(QPainter& painter, const PixelPoint& p) {
  painter.setPen(QPen(QColor(255, 0, 0), 1));
  // The outline adds its one-pixel pen to the 6-pixel box, so the circle is 7 pixels across, from
  // p.x - 3 to p.x + 3, with the point in the middle.
  painter.drawEllipse(QRect(p.x - kMarkerHalfSize, p.y - kMarkerHalfSize, 2 * kMarkerHalfSize,
                            2 * kMarkerHalfSize));
}

}  // namespace

void paintPlot(QPainter& painter, const PlotPicture& p) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillRect(QRect(0, 0, p.width, p.height), QColor(255, 255, 255));
  // This brush fills the circles, which is how they hide the line ends beneath them; drawPolyline
  // fills nothing.
  painter.setBrush(QColor(255, 255, 255));

  painter.setPen(QPen(QColor(0, 0, 255), 1));
  QPolygon frame;
  for (const PixelPoint& corner : p.frame) frame << toQPoint(corner);
  painter.drawPolyline(frame);

  // Each circle covers the end of the line coming into it; the line leaving it is drawn over it.
  circleAt(painter, p.points.front());
  for (std::size_t i = 1; i < p.points.size(); ++i) {
    painter.setPen(QPen(QColor(0, 0, 255), 1));
    painter.drawLine(toQPoint(p.points[i - 1]), toQPoint(p.points[i]));
    circleAt(painter, p.points[i]);
  }

  painter.setPen(QPen(QColor(0, 128, 0), 1));
  painter.drawLine(toQPoint(p.greenBottom), toQPoint(p.greenTop));
}

PlotPicture layOutEnergyPlot(App& app, int width, int height) {
  auto& s = app.state;
  return layOutPlot(s.Plot, s.CycleEnergies, s.EnergyCount, app.Form3.SpinEdit1, width, height);
}

QImage renderEnergyPlot(App& app, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(QColor(255, 255, 255));
  QPainter painter(&image);
  paintPlot(painter, layOutEnergyPlot(app, width, height));
  return image;
}

void SaveEnergyPlotImage(App& app) {
  if (!app.state.EnergiesLoaded) return;
  // The last four characters go, whatever they are: "water.log" proposes "water.png".
  const auto target = app.dialogs.chooseSaveFile({}, dropLastChars(app.state.FileName, 4) + ".png");
  if (!target) return;
  const QImage image = renderEnergyPlot(app, app.Form3.SurfaceWidth, app.Form3.SurfaceHeight);
  // Encoded in memory first: if the encoding fails, the throw comes before the target is opened
  // for writing.
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (image.isNull() || !image.save(&buffer, "PNG"))
    throw Error("Cannot draw the energy plot as a PNG picture for " + *target + ".");
  saveBytes(app, *target, std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
}

}  // namespace kestrova

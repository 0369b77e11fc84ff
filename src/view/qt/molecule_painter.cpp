#include "view/qt/molecule_painter.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <map>
#include <tuple>

namespace kestrova {

namespace {

QColor colourOf(std::uint32_t rgb) {
  return QColor::fromRgb(static_cast<QRgb>(rgb));
}

void paintBall(QPainter& p, const SceneItem& ball) {
  const QColor colour = colourOf(ball.rgb);
  const QPointF centre(ball.x, ball.y);
  p.setPen(QPen(colour.darker(160), std::max(0.5, ball.size * 0.06)));
  p.setBrush(colour);
  p.drawEllipse(centre, ball.size, ball.size);
  // The light spot: within a third of the radius around a point half a radius up and to the left.
  const QPointF spot = centre + QPointF(-0.35 * ball.size, -0.35 * ball.size);
  QRadialGradient light(spot, 0.33 * ball.size);
  light.setColorAt(0, QColor(255, 255, 255, 170));
  light.setColorAt(1, QColor(255, 255, 255, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(light);
  p.drawEllipse(spot, 0.33 * ball.size, 0.33 * ball.size);
}

void paintStick(QPainter& p, const SceneItem& stick) {
  const QColor colour = colourOf(stick.rgb);
  const QLineF line(stick.x, stick.y, stick.x2, stick.y2);
  // A darker edge, then the stick's colour inside it.
  p.setPen(QPen(colour.darker(160), stick.size, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(line);
  p.setPen(QPen(colour, stick.size * 0.7, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(line);
}

// Balls painted into pixels (the window, PNG pictures) are copied from a picture of their ball,
// drawn once for each colour, size and place within a pixel: drawing an antialiased disc, its rim
// and its light spot anew costs most of a frame of thousands of atoms, a copy little. The place
// within a pixel is kept to a quarter of a device pixel, so that balls and sticks still meet.
class BallPictures {
 public:
  explicit BallPictures(double pixelRatio) : m_ratio(pixelRatio) {}

  void paint(QPainter& p, const SceneItem& ball) {
    // Where the ball's centre falls in device pixels: a whole pixel and quarters of one.
    const double dx = ball.x * m_ratio, dy = ball.y * m_ratio;
    int ix = static_cast<int>(std::floor(dx)), iy = static_cast<int>(std::floor(dy));
    int qx = static_cast<int>(std::lround((dx - ix) * kSteps));
    int qy = static_cast<int>(std::lround((dy - iy) * kSteps));
    if (qx == kSteps) ++ix, qx = 0;
    if (qy == kSteps) ++iy, qy = 0;
    const int half = static_cast<int>(std::ceil(ball.size * m_ratio * 1.1)) + 2;
    const auto key = std::make_tuple(ball.rgb, ball.size, qx, qy);
    auto found = m_pictures.find(key);
    if (found == m_pictures.end()) {
      QImage image(2 * half + 1, 2 * half + 1, QImage::Format_ARGB32_Premultiplied);
      image.setDevicePixelRatio(m_ratio);
      image.fill(Qt::transparent);
      QPainter ip(&image);
      ip.setRenderHint(QPainter::Antialiasing);
      SceneItem at = ball;
      at.x = (half + static_cast<double>(qx) / kSteps) / m_ratio;
      at.y = (half + static_cast<double>(qy) / kSteps) / m_ratio;
      paintBall(ip, at);
      ip.end();
      found = m_pictures.emplace(key, std::move(image)).first;
    }
    p.drawImage(QPointF((ix - half) / m_ratio, (iy - half) / m_ratio), found->second);
  }

 private:
  static constexpr int kSteps = 4;
  double m_ratio;
  std::map<std::tuple<std::uint32_t, double, int, int>, QImage> m_pictures;
};

}  // namespace

void paintMolecule(QPainter& painter, const ScenePicture& picture,
                   const std::vector<std::string>& labels) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(QRectF(0, 0, picture.width, picture.height), Qt::white);
  // Copies of ball pictures only where the painting is pixels, untransformed: SVG and PDF keep
  // every ball a shape.
  const bool pixels = painter.paintEngine() != nullptr &&
                      painter.paintEngine()->type() == QPaintEngine::Raster &&
                      painter.combinedTransform().type() == QTransform::TxNone;
  BallPictures balls(painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0);
  for (const SceneItem& item : picture.items) {
    if (item.kind == SceneItem::Kind::Stick)
      paintStick(painter, item);
    else if (pixels)
      balls.paint(painter, item);
    else
      paintBall(painter, item);
  }
  if (!labels.empty()) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (const SceneItem& item : picture.items) {
      if (item.kind != SceneItem::Kind::Ball || item.atom >= labels.size()) continue;
      painter.drawText(QPointF(item.x + 0.75 * item.size, item.y - 0.75 * item.size),
                       QString::fromStdString(labels[item.atom]));
    }
  }
  painter.restore();
}

}  // namespace kestrova

#include "view/qt/molecule_painter.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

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

}  // namespace

void paintMolecule(QPainter& painter, const ScenePicture& picture,
                   const std::vector<std::string>& labels) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(QRectF(0, 0, picture.width, picture.height), Qt::white);
  for (const SceneItem& item : picture.items) {
    if (item.kind == SceneItem::Kind::Ball)
      paintBall(painter, item);
    else
      paintStick(painter, item);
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

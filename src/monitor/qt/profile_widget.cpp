/*
 * Shows a scan's profile as a line plot or a colour map and turns mouse positions into point
 * indices. The widget keeps just the profile and the selected index; painting, clicks and tooltips
 * each ask chart() for a fresh layout, so they agree while profile, selection and size stay the
 * same. paintScanChart draws such a layout and holds no state of its own. A click selects its
 * point before the signal goes out, while setSelected and setProfile repaint without a signal.
 */
#include "monitor/qt/profile_widget.h"

#include <QHelpEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "monitor/qt/charts_widget.h"
#include "parse/numbers.h"
#include "shell/qt/fonts.h"

namespace kestrova {

namespace {

constexpr int kReach = 8;

QString text(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

// From blue (the lowest energy) through green and yellow to red (the highest).
QColor levelColour(double t) {
  // Hue falls from 240 degrees at 0 to 0 degrees at 1, so 0.5 gives 120, green; the clamp keeps
  // the hue within the range fromHsvF accepts.
  t = std::clamp(t, 0.0, 1.0);
  return QColor::fromHsvF(static_cast<float>((1.0 - t) * 240.0 / 360.0), 0.75f, 0.95f);
}

}  // namespace

void paintScanChart(QPainter& p, const ScanChart& c, const QRect& at) {
  paintChart(p, c.frame, at);
  if (!c.map || !c.frame.empty.empty()) {
    if (c.marked) {
      for (const ChartPoint& pt : c.frame.points) {
        // Matched by index, not by position: the layout drops points without numbers and sorts the
        // rest by coordinate.
        if (pt.index != *c.marked) continue;
        p.save();
        p.translate(at.topLeft());
        p.setPen(QPen(QColor(0x2e, 0x7d, 0x32), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPoint(pt.x, pt.y), 6, 6);
        p.restore();
      }
    }
    return;
  }
  const ChartLayout& l = c.frame;
  p.save();
  p.translate(at.topLeft());
  // Outer cells reach half a step past the last value, but the axis margin is 4% of the range:
  // over 0 to 10 in steps of 1 that is 0.5 against 0.4, and the clip cuts the excess.
  p.setClipRect(QRect(QPoint(l.left, l.top), QPoint(l.right, l.bottom)));
  for (const ScanChart::Cell& cell : c.cells)
    p.fillRect(QRect(QPoint(cell.left, cell.top), QPoint(cell.right, cell.bottom)),
               levelColour(cell.level));
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  // The dots wait until all cells are filled, or a later cell could cover a neighbour's dot.
  for (const ScanChart::Cell& cell : c.cells) p.drawEllipse(QPoint(cell.x, cell.y), 2, 2);
  for (const ScanChart::Cell& cell : c.cells) {
    if (!c.marked || cell.index != *c.marked) continue;
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPoint(cell.x, cell.y), 6, 6);
  }
  p.setClipping(false);
  // The colour scale, right of the map.
  const QRect bar(l.right + 12, l.top, 14, l.bottom - l.top);
  QLinearGradient g(bar.bottomLeft(), bar.topLeft());
  // Eleven stops make the gradient follow levelColour's hues; blending blue straight into red
  // would miss green and yellow.
  for (int k = 0; k <= 10; ++k) g.setColorAt(k / 10.0, levelColour(k / 10.0));
  p.fillRect(bar, g);
  p.setPen(Qt::black);
  p.setBrush(Qt::NoBrush);
  p.drawRect(bar);
  const QFontMetrics fm(p.font());
  p.drawText(QRect(bar.right() + 3, bar.top() - fm.height() / 2, 84, fm.height()),
             Qt::AlignLeft | Qt::AlignVCenter, text(c.highLabel));
  p.drawText(QRect(bar.right() + 3, bar.bottom() - fm.height() / 2, 84, fm.height()),
             Qt::AlignLeft | Qt::AlignVCenter, text(c.lowLabel));
  p.restore();
}

ScanProfileWidget::ScanProfileWidget(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("MonitorScanProfile"));
  setMinimumHeight(160);
  setFont(arialFont(12));
}

void ScanProfileWidget::setProfile(ScanProfile profile) {
  // The selected point by its number: a rigid summary that replaces the points keeps none.
  std::optional<std::int64_t> number;
  // Read before the move below replaces the old points. A negative index becomes a huge size_t and
  // fails the same test.
  if (m_selected && static_cast<std::size_t>(*m_selected) < m_profile.points.size())
    number = m_profile.points[static_cast<std::size_t>(*m_selected)].point;
  m_profile = std::move(profile);
  m_selected.reset();
  for (std::size_t i = 0; number && i < m_profile.points.size(); ++i)
    if (m_profile.points[i].point == *number) m_selected = static_cast<int>(i);
  update();
}

void ScanProfileWidget::setSelected(std::optional<int> point) {
  m_selected = point;
  update();
}

ScanChart ScanProfileWidget::chart() const {
  return layOutScanChart(m_profile, m_selected, width(), height());
}

void ScanProfileWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setFont(font());
  // The chart starts at the widget's own corner, so the hit tests can use mouse positions without
  // a shift.
  paintScanChart(p, chart(), rect());
}

void ScanProfileWidget::mousePressEvent(QMouseEvent* event) {
  const auto hit = scanPointNear(chart(), event->position().toPoint().x(),
                                 event->position().toPoint().y(), kReach);
  if (!hit) return;
  setSelected(hit);
  emit pointClicked(*hit);
}

bool ScanProfileWidget::event(QEvent* e) {
  if (e->type() != QEvent::ToolTip) return QWidget::event(e);
  auto* help = static_cast<QHelpEvent*>(e);
  const auto hit = scanPointNear(chart(), help->pos().x(), help->pos().y(), kReach);
  // Between points, a tip still showing for the last point is taken down.
  if (!hit) {
    QToolTip::hideText();
    return true;
  }
  const ProfilePoint& p = m_profile.points[static_cast<std::size_t>(*hit)];
  QString tip = QStringLiteral("Point %1").arg(p.point);
  for (std::size_t k = 0; k < m_profile.coordinates.size() && k < p.values.size(); ++k)
    tip += QLatin1Char('\n') + text(m_profile.coordinates[k].name) + QLatin1Char(' ') +
           text(p.values[k]);
  tip += QStringLiteral("\nSCF energy ") + text(p.energy) + QStringLiteral(" hartree, ") +
         text(std::string(scanPointStatusName(p.status)));
  QToolTip::showText(help->globalPos(), tip, this);
  return true;
}

}  // namespace kestrova

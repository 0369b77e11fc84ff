/*
 * Draws a job's energy and convergence plots and finds the plotted step under the mouse. Data goes
 * from the log into cached ChartData, is laid out by layOutCharts() with the energy on top and the
 * criteria in two columns below, and is painted chart by chart. paintEvent() keeps its layout in
 * m_painted, which tooltips and clicks search, so that they match what was painted. A second
 * widget may take the right part of the top row, or the whole area while the log has no steps;
 * besideRect() decides this for placing and painting alike.
 */
#include "monitor/qt/charts_widget.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <algorithm>

#include "parse/numbers.h"
#include "shell/qt/fonts.h"

namespace kestrova {

namespace {

// The limit is inclusive and measured in a straight line: a point 5 across and 6 down is hit (61
// <= 64), one 6 across and 6 down is not (72).
constexpr int kReach = 8;  // pixels from a point that still count as on it

QString text(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

const QColor kLine(0x1f, 0x5f, 0xbf);
const QColor kThreshold(0xc6, 0x28, 0x28);
const QColor kMark(0x2e, 0x7d, 0x32);
const QColor kGrid(0xe4, 0xe4, 0xe4);

// The plots' points of a job, from the log: only the steps added since are taken in.
void fillCharts(const MonitorLog& log, int job, std::optional<int> selected,
                std::array<ChartData, 1 + kCriteria>& data) {
  // Slot 0 is the energy and slot c + 1 is criterion c. The layouts, the rectangles and Hit::chart
  // use the same numbering.
  energyChart(log, job, selected, data[0]);
  for (int c = 0; c < kCriteria; ++c)
    criterionChart(log, job, static_cast<Criterion>(c), selected,
                   data[static_cast<std::size_t>(c + 1)]);
}

}  // namespace

ChartsPicture layOutCharts(const MonitorLog& log, int job, std::optional<int> selected, QSize size,
                           std::array<ChartData, 1 + kCriteria>& data,
                           std::optional<int> energyWidth) {
  ChartsPicture picture;
  const int w = std::max(1, size.width()), h = std::max(1, size.height());
  // At 801 x 601 the top row is 1202 / 5 = 240 high, the left column 400 wide and the first
  // criteria row 361 / 2 = 180 high. The right column and the last row take what integer division
  // leaves, 401 and 181, so the grid reaches the edges.
  const int top = std::max(1, h * 2 / 5);
  const int half = w / 2, rest = (h - top) / 2;
  const int energy = std::clamp(energyWidth.value_or(w), 1, w);
  picture.at[0] = QRect(0, 0, energy, top);
  fillCharts(log, job, selected, data);
  picture.charts[0] = layOutChart(data[0], energy, top);
  for (int c = 0; c < kCriteria; ++c) {
    const QRect r(c % 2 == 0 ? 0 : half, top + (c / 2) * rest, c % 2 == 0 ? half : w - half,
                  c / 2 == 0 ? rest : h - top - rest);
    picture.at[static_cast<std::size_t>(c + 1)] = r;
    picture.charts[static_cast<std::size_t>(c + 1)] =
        layOutChart(data[static_cast<std::size_t>(c + 1)], r.width(), r.height());
  }
  return picture;
}

void paintChart(QPainter& p, const ChartLayout& l, const QRect& at) {
  p.save();
  p.translate(at.topLeft());
  p.setClipRect(QRect(0, 0, l.width, l.height));
  p.fillRect(QRect(0, 0, l.width, l.height), Qt::white);
  const QFont font = arialFont(12);
  QFont bold = font;
  bold.setBold(true);
  const QFontMetrics fm(font);

  // A QRect built from two corners includes both, so points on the right and bottom edges still
  // lie inside the area.
  const QRect area(QPoint(l.left, l.top), QPoint(l.right, l.bottom));
  // A plot too low for its unit written along the axis names it in its title instead, so that it
  // is read whole rather than cut.
  const bool unitInTitle =
      !l.yLabel.empty() && fm.horizontalAdvance(text(l.yLabel)) > area.height() - 4;
  const QString title =
      unitInTitle ? QStringLiteral("%1 (%2)").arg(text(l.title), text(l.yLabel)) : text(l.title);
  p.setFont(bold);
  p.setPen(Qt::black);
  p.drawText(QRect(l.left, 0, l.right - l.left, l.top), Qt::AlignCenter, title);
  // The title is centred between left and right, so it ends half its width past the middle: for
  // 74, 466 and a title 120 wide, (74 + 466 + 120) / 2 = 330.
  const int titleRight = (l.left + l.right + QFontMetrics(bold).horizontalAdvance(title)) / 2;
  p.setFont(font);

  if (!l.empty.empty()) {
    p.setPen(Qt::gray);
    p.drawRect(area);
    p.drawText(area, Qt::AlignCenter, text(l.empty));
    p.restore();
    return;
  }
  for (const ChartTick& t : l.yTicks) {
    p.setPen(kGrid);
    p.drawLine(l.left, t.pixel, l.right, t.pixel);
    p.setPen(Qt::black);
    p.drawLine(l.left - 4, t.pixel, l.left, t.pixel);
    p.drawText(QRect(0, t.pixel - fm.height() / 2, l.left - 7, fm.height()),
               Qt::AlignRight | Qt::AlignVCenter, text(t.label));
  }
  for (const ChartTick& t : l.xTicks) {
    p.setPen(Qt::black);
    p.drawLine(t.pixel, l.bottom, t.pixel, l.bottom + 4);
    p.drawText(QRect(t.pixel - 40, l.bottom + 5, 80, fm.height()), Qt::AlignHCenter | Qt::AlignTop,
               text(t.label));
  }
  p.setPen(Qt::black);
  p.drawText(QRect(l.left, l.bottom + 5 + fm.height(), l.right - l.left, fm.height()),
             Qt::AlignCenter, text(l.xLabel));
  if (!unitInTitle) {
    p.save();
    // After the quarter turn anticlockwise, x runs up the chart and y to the right, so a box
    // centred on this origin spans the plot's height and the text reads upwards.
    p.translate(2, (l.top + l.bottom) / 2);
    p.rotate(-90);
    p.drawText(QRect(-(l.bottom - l.top) / 2, 0, l.bottom - l.top, fm.height()), Qt::AlignCenter,
               text(l.yLabel));
    p.restore();
  }

  if (l.thresholdY) {
    p.setClipRect(area.adjusted(-4, -4, 5, 5));
    p.setPen(QPen(kThreshold, 1, Qt::DashLine));
    p.drawLine(l.left, *l.thresholdY, l.right, *l.thresholdY);
    const QString label = text(l.thresholdLabel);
    const int w = fm.horizontalAdvance(label) + 4;
    constexpr int kSample = 18;  // the length of the dashed line drawn before it
    // Named as in a legend, right of the title, where it hides no point; over its line when the
    // title leaves no room and the plot does; else the tooltip tells it.
    p.setPen(kThreshold);
    // For right 466, a label box 100 wide and a title ending at 330, the sample and label need to
    // start at 466 - 100 - 18 - 4 = 344, which clears 338. Clipping is then lifted because the
    // title band lies outside the plot.
    if (l.right - w - kSample - 4 >= titleRight + 8) {
      p.setClipping(false);
      const int y = l.top / 2;
      p.setPen(QPen(kThreshold, 1, Qt::DashLine));
      p.drawLine(l.right - w - kSample - 2, y, l.right - w - 4, y);
      p.setPen(kThreshold);
      p.drawText(QRect(l.right - w, 0, w, l.top), Qt::AlignRight | Qt::AlignVCenter, label);
    } else if (area.height() >= 6 * fm.height()) {
      const QRect box(l.right - 4 - w, *l.thresholdY - fm.height() - 1, w, fm.height());
      // On a pale ground, so that the line running through it stays readable.
      p.fillRect(box, QColor(255, 255, 255, 200));
      p.drawText(box, Qt::AlignCenter, label);
    }
  }
  // Set again because the legend may have switched clipping off. The margin leaves room for
  // markers of radius 3 centred on an edge.
  p.setClipRect(area.adjusted(-4, -4, 5, 5));
  if (l.markX) {
    p.setPen(QPen(kMark, 1));
    p.drawLine(*l.markX, l.top, *l.markX, l.bottom);
  }
  // Smoothed while the points are few; a line thinned to several points a pixel column is drawn
  // plain, which is many times quicker and looks the same.
  const bool dense = l.points.size() > static_cast<std::size_t>(l.right - l.left);
  p.setRenderHint(QPainter::Antialiasing, !dense);
  p.setPen(QPen(kLine, dense ? 1 : 1.5));
  QPolygon line;
  line.reserve(static_cast<int>(l.points.size()));
  for (const ChartPoint& pt : l.points) line << QPoint(pt.x, pt.y);
  p.drawPolyline(line);
  // Markers while there is room for them.
  if (l.points.size() * 6 < static_cast<std::size_t>(l.right - l.left)) {
    p.setBrush(kLine);
    for (const ChartPoint& pt : l.points) p.drawEllipse(QPoint(pt.x, pt.y), 3, 3);
  }
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setClipping(false);
  p.setPen(Qt::black);
  // Without this the frame's drawRect() would fill the area with the markers' brush and cover the
  // plot.
  p.setBrush(Qt::NoBrush);
  p.drawRect(area);
  p.restore();
}

void paintCharts(QPainter& painter, const ChartsPicture& picture) {
  for (std::size_t i = 0; i < picture.at.size(); ++i)
    paintChart(painter, picture.charts[i], picture.at[i]);
}

ChartsWidget::ChartsWidget(const MonitorLog& log, QWidget* parent) : QWidget(parent), m_log(log) {
  setObjectName(QStringLiteral("MonitorCharts"));
  setMinimumSize(480, 360);
  setMouseTracking(true);
}

// Only stores the step. If it belongs to another job, the cached points are replaced when the next
// paint fills the charts.
void ChartsWidget::setSelected(std::optional<int> step) {
  m_selected = step;
  update();
}

// Takes new log steps into the cached points, first moving at most one chart array to larger
// storage. It asks for a repaint only through placeBeside(), when the side view's rectangle has
// changed, as it does when the first step arrives.
void ChartsWidget::takeSteps() {
  const int job = m_log.jobOf(m_selected);
  if (job >= 1 && job <= static_cast<int>(m_log.jobs().size())) {
    const std::size_t room =
        roomAhead(static_cast<std::size_t>(m_log.jobs()[static_cast<std::size_t>(job - 1)].count));
    for (ChartData& d : m_data)
      if (makeRoom(d, room)) break;
  }
  fillCharts(m_log, job, m_selected, m_data);
  if (m_beside && !m_beside->isHidden() && m_beside->geometry() != besideRect()) placeBeside();
}

ChartsPicture ChartsWidget::picture(QSize size) const {
  return layOutCharts(m_log, m_log.jobOf(m_selected), m_selected, size, m_data);
}

// Replaces the side view; null removes it. Qt hides a widget when it gets a new parent, so such a
// view gets its place once it is shown and the event filter sees the Show event.
void ChartsWidget::setBeside(QWidget* view) {
  if (m_beside) m_beside->removeEventFilter(this);
  m_beside = view;
  if (view) {
    view->setParent(this);
    view->installEventFilter(this);
  }
  placeBeside();
}

std::optional<QRect> ChartsWidget::besideRect() const {
  // isHidden() tells whether the view itself was hidden, not whether it is on screen, so a place
  // can be found before the window is shown.
  if (!m_beside || m_beside->isHidden()) return std::nullopt;
  // A log without optimisation steps (a rigid scan) has nothing to plot beside it.
  if (m_log.steps().empty()) return rect();
  const int w = width(), half = w / 2;
  // Must split the height as layOutCharts() does, or the view and the energy chart would differ in
  // height. Its left edge becomes the energy chart's width.
  return QRect(half, 0, w - half, std::max(1, height() * 2 / 5));
}

void ChartsWidget::placeBeside() {
  if (const auto r = besideRect()) m_beside->setGeometry(*r);
  // Repaints even without a side view to place, because the energy chart then widens to the full
  // row.
  update();
}

void ChartsWidget::resizeEvent(QResizeEvent* event) {
  placeBeside();
  QWidget::resizeEvent(event);
}

bool ChartsWidget::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_beside && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
    placeBeside();
  return QWidget::eventFilter(watched, event);
}

void ChartsWidget::paintEvent(QPaintEvent*) {
  const std::optional<QRect> beside = besideRect();
  if (beside == rect()) {
    // Nothing is plotted under a view that covers everything; empty rectangles keep hitAt() from
    // finding points of an earlier painting.
    m_painted = {};
    return;
  }
  m_painted = layOutCharts(m_log, m_log.jobOf(m_selected), m_selected, size(), m_data,
                           beside ? std::optional(beside->left()) : std::nullopt);
  QPainter p(this);
  paintCharts(p, m_painted);
}

std::optional<ChartsWidget::Hit> ChartsWidget::hitAt(QPoint pos) const {
  for (std::size_t i = 0; i < m_painted.at.size(); ++i) {
    if (!m_painted.at[i].contains(pos)) continue;
    const ChartLayout& l = m_painted.charts[i];
    // Layout points count from their chart's own corner, so the position is shifted before the
    // search.
    const QPoint local = pos - m_painted.at[i].topLeft();
    if (const auto k = pointNear(l, local.x(), local.y(), kReach))
      return Hit{i, l.points[*k].index};
    return std::nullopt;
  }
  return std::nullopt;
}

QString ChartsWidget::pointText(QPoint pos) const {
  const std::optional<Hit> hit = hitAt(pos);
  if (!hit) return {};
  const MonitorStep& s = m_log.steps()[static_cast<std::size_t>(hit->step)];
  QString t = QStringLiteral("Job %1, step %2").arg(s.step.job).arg(s.step.step);
  if (hit->chart == 0) {
    // The energy text exists here: a point is plotted only where monitorStep() read a number from
    // it.
    t += QStringLiteral("\nSCF energy %1 hartree").arg(text(*s.step.scfEnergy));
    if (s.changeKcal)
      t += QStringLiteral("\nChange %1 kcal/mol").arg(QString::number(*s.changeKcal, 'f', 4));
  } else {
    const CriterionValue& v = s.step.criteria[hit->chart - 1];
    t += QStringLiteral("\n%1 %2\nthreshold %3: %4")
             .arg(text(m_painted.charts[hit->chart].title), text(v.value), text(v.threshold),
                  v.converged ? QStringLiteral("YES") : QStringLiteral("NO"));
  }
  return t;
}

bool ChartsWidget::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const QString t = pointText(help->pos());
    if (t.isEmpty()) {
      QToolTip::hideText();
      event->ignore();
    } else {
      QToolTip::showText(help->globalPos(), t, this);
    }
    return true;
  }
  return QWidget::event(event);
}

void ChartsWidget::mousePressEvent(QMouseEvent* event) {
  // Emits the index into MonitorLog::steps(), not the step number printed in the log, and leaves
  // the selection unchanged.
  if (const auto hit = hitAt(event->position().toPoint())) emit stepClicked(hit->step);
  QWidget::mousePressEvent(event);
}

}  // namespace kestrova

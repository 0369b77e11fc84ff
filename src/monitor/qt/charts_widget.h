#pragma once

#include <QRect>
#include <QWidget>
#include <array>
#include <optional>

#include "monitor/convergence_chart.h"

class QPainter;

namespace kestrova {

// The monitor's five plots of one job as laid out on a surface: the energy across the top, the
// four criteria two by two below it. `energyWidth` (when given) narrows the energy plot, leaving
// the rest of the top row to another view.
struct ChartsPicture {
  std::array<QRect, 1 + kCriteria> at;
  std::array<ChartLayout, 1 + kCriteria> charts;
};

// `data`: room for the plots' values, kept between drawings.
ChartsPicture layOutCharts(const MonitorLog& log, int job, std::optional<int> selected, QSize size,
                           std::array<ChartData, 1 + kCriteria>& data,
                           std::optional<int> energyWidth = std::nullopt);
// Draws one chart at `at`: its title, axes, ticks, labels and line.
void paintChart(QPainter& painter, const ChartLayout& layout, const QRect& at);
// Draws the picture; the widget, and the PNG, SVG and PDF exports, draw with this.
void paintCharts(QPainter& painter, const ChartsPicture& picture);

// Shows the plots and, under the mouse, the values of the nearest point.
class ChartsWidget : public QWidget {
  Q_OBJECT
 public:
  ChartsWidget(const MonitorLog& log, QWidget* parent = nullptr);

  // The job drawn is that of the selected step, else the log's last.
  void setSelected(std::optional<int> step);
  std::optional<int> selected() const { return m_selected; }
  // Takes in the steps the log has gained, without drawing: a window that takes a large log a
  // slice of steps at a time calls it after each slice, so that a drawing finds the plots' points
  // there and the arrays that hold them moved to larger ones a few at a time.
  void takeSteps();
  ChartsPicture picture(QSize size) const;
  // What the last drawing on the screen showed.
  const ChartsPicture& painted() const { return m_painted; }
  // A view shown beside the energy plot, in the right half of the top row, while it is visible
  // (a scan's profile): the plots below keep their height, which a view stacked under them would
  // take away.
  void setBeside(QWidget* view);
  // The text shown for the point nearest to `pos`, if one is within reach.
  QString pointText(QPoint pos) const;

 signals:
  void stepClicked(int step);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The point under the mouse: which chart (0 the energy, then the criteria) and which step.
  struct Hit {
    std::size_t chart = 0;
    int step = 0;
  };
  std::optional<Hit> hitAt(QPoint pos) const;
  // Where the view beside the energy plot goes, when it is shown.
  std::optional<QRect> besideRect() const;
  void placeBeside();

  const MonitorLog& m_log;
  std::optional<int> m_selected;
  QWidget* m_beside = nullptr;
  ChartsPicture m_painted;  // what the last paint showed, for the mouse
  mutable std::array<ChartData, 1 + kCriteria> m_data;
};

}  // namespace kestrova

#pragma once

#include <QWidget>
#include <optional>

#include "monitor/scan_chart.h"

class QPainter;

namespace kestrova {

// Draws a scan's profile as laid out by layOutScanChart at `at`.
void paintScanChart(QPainter& painter, const ScanChart& chart, const QRect& at);

// The profile of the log's scan: the energy against the scanned coordinate, or a map over two.
// A click on a point selects it.
class ScanProfileWidget : public QWidget {
  Q_OBJECT
 public:
  explicit ScanProfileWidget(QWidget* parent = nullptr);

  // The selection stays on the same point when the profile grows.
  void setProfile(ScanProfile profile);
  const ScanProfile& profile() const { return m_profile; }
  std::optional<int> selected() const { return m_selected; }
  void setSelected(std::optional<int> point);
  ScanChart chart() const;

 signals:
  void pointClicked(int point);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  ScanProfile m_profile;
  std::optional<int> m_selected;
};

}  // namespace kestrova

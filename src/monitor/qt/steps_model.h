#pragma once

#include <QAbstractTableModel>

#include "monitor/monitor_log.h"

namespace kestrova {

// The monitor's table: one row per step of every job, the criteria coloured by whether they are
// met. Rows are inserted as batches come, so the view keeps its selection and scroll position.
class StepsModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit StepsModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // Applies a batch to the log, telling the views what changed.
  void apply(MonitorBatch batch);
  const MonitorLog& log() const { return m_log; }

 private:
  MonitorLog m_log;
};

}  // namespace kestrova

#pragma once

#include <QAbstractTableModel>

#include "shell/string_grid.h"

namespace kestrova {

// A view of a StringGrid: row 0 of the grid is the header, the other rows are the table. Only the
// cells in sight are ever asked for, so large tables show at once.
class GridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit GridModel(const StringGrid& grid, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // The grid changed under the model.
  void refresh();

 private:
  const StringGrid& m_grid;
};

}  // namespace kestrova

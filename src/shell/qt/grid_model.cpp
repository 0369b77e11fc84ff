/*
 * Lets Qt table views read a StringGrid in place, without a copy.
 */
#include "shell/qt/grid_model.h"

namespace kestrova {

// Only a reference is kept, so the grid must outlive the model.
GridModel::GridModel(const StringGrid& grid, QObject* parent)
    : QAbstractTableModel(parent), m_grid(grid) {}

int GridModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, which has no children. Five grid rows give four here.
  return parent.isValid() ? 0 : std::max(0, m_grid.rowCount() - 1);
}

int GridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : m_grid.columnCount();
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  // Model row 0 is grid row 1.
  return QString::fromUtf8(m_grid.cell(index.column(), index.row() + 1));
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) return QString::fromUtf8(m_grid.cell(section, 0));
  return {};
}

void GridModel::refresh() {
  beginResetModel();
  endResetModel();
}

}  // namespace kestrova

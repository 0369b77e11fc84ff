/*
 * Presents the steps of a MonitorLog as a read-only table for Qt's views. Batches enter through
 * apply, which wraps the change to the log in the notifications Qt requires; rowCount and data
 * then read straight from that log, so there is no second copy of the rows to keep in step. Column
 * numbers drive the headers, the cell texts and the lookup of the convergence criteria.
 */
#include "monitor/qt/steps_model.h"

#include <QBrush>
#include <QColor>

#include "parse/numbers.h"

namespace kestrova {

namespace {

// The order is relied on: kHeaders follows it, and MaxForce to RmsDisplacement must stay adjacent
// and in the order of a step's criteria array. kColumns stays last, as it is the count.
enum Column {
  Job,
  Step,
  Energy,
  Change,
  MaxForce,
  RmsForce,
  MaxDisplacement,
  RmsDisplacement,
  Predicted,
  kColumns
};

const char* const kHeaders[kColumns] = {"Job",
                                        "Step",
                                        "SCF energy (hartree)",
                                        "Change (kcal/mol)",
                                        "Max force",
                                        "RMS force",
                                        "Max displacement",
                                        "RMS displacement",
                                        "Predicted change (hartree)"};

QString text(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

}  // namespace

StepsModel::StepsModel(QObject* parent) : QAbstractTableModel(parent) {}

int StepsModel::rowCount(const QModelIndex& parent) const {
  // A cell has no children in a table, so a valid parent gets 0 rows.
  return parent.isValid() ? 0 : static_cast<int>(m_log.steps().size());
}

int StepsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

QVariant StepsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const MonitorStep& m = m_log.steps()[static_cast<std::size_t>(index.row())];
  const int column = index.column();
  const bool criterion = column >= MaxForce && column <= RmsDisplacement;
  // Column 6, MaxDisplacement, reads criteria[2]; columns outside the four criteria leave v null.
  const CriterionValue* v =
      criterion ? &m.step.criteria[static_cast<std::size_t>(column - MaxForce)] : nullptr;
  switch (role) {
    case Qt::DisplayRole:
      switch (column) {
        case Job:
          return m.step.job;
        case Step:
          return m.step.step;
        case Energy:
          return m.step.scfEnergy ? text(*m.step.scfEnergy) : QString();
        case Change:
          return m.changeKcal ? QString::number(*m.changeKcal, 'f', 4) : QString();
        case Predicted:
          if (!m.step.predictedChange) return QString();
          // Falls back to the text as it was read when there is no number to format.
          return m.predicted ? text(formatGeneral(*m.predicted)) : text(*m.step.predictedChange);
        // The other five columns have cases of their own, so v is set here; a new column needs its
        // own case too.
        default:
          return v->present ? text(v->value) : QString();
      }
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
      if (!v || !v->present) return {};
      return QBrush(v->converged ? QColor(0xc8, 0xe6, 0xc9) : QColor(0xff, 0xcd, 0xd2));
    case Qt::ToolTipRole:
      if (!v || !v->present) return {};
      return QStringLiteral("threshold %1: %2")
          .arg(text(v->threshold), v->converged ? QStringLiteral("YES") : QStringLiteral("NO"));
    default:
      return {};
  }
}

QVariant StepsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
      section >= kColumns)
    return {};
  return QString::fromLatin1(kHeaders[section]);
}

void StepsModel::apply(MonitorBatch batch) {
  // A restart may replace rows already shown, which an insertion cannot express, so the views are
  // told to reread everything.
  if (batch.restarted) {
    beginResetModel();
    m_log.apply(std::move(batch));
    endResetModel();
    return;
  }
  const int before = rowCount();
  const int added = static_cast<int>(batch.steps.size());
  // Qt wants the range before the data changes, with both ends included: 12 rows gaining 3
  // announce 12 to 14. An empty batch has no valid range, yet still goes to the log.
  if (added > 0) beginInsertRows({}, before, before + added - 1);
  m_log.apply(std::move(batch));
  if (added > 0) endInsertRows();
}

}  // namespace kestrova

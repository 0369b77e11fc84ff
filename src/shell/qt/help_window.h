#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace kestrova {

// The help text in an editable box: what the person types stays until the process ends.
class HelpWindow : public QWidget {
  Q_OBJECT
 public:
  explicit HelpWindow(QWidget* parent = nullptr);
  QPlainTextEdit* memo() const { return m_memo; }

 private:
  QPlainTextEdit* m_memo;
};

}  // namespace kestrova

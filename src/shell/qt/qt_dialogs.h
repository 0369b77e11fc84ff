#pragma once

#include <QPointer>

#include "shell/dialogs.h"

class QProgressDialog;
class QWidget;

namespace kestrova {

// The real dialogs: file dialogs that never ask before replacing a file, modal message boxes, and
// a progress dialog that appears only when a read takes longer than half a second.
class QtDialogs : public Dialogs {
 public:
  explicit QtDialogs(QWidget* parent = nullptr) : m_parent(parent) {}
  ~QtDialogs() override;
  void setParent(QWidget* parent) { m_parent = parent; }

  std::optional<std::string> chooseOpenFile(const std::string& initialDir) override;
  std::optional<std::string> chooseSaveFile(const std::string& initialDir,
                                            const std::string& proposedPath) override;
  void message(const std::string& text) override;
  void error(const std::string& text) override;
  void progress(int permille) override;
  void progressFinished() override;

 private:
  QWidget* m_parent;
  QPointer<QProgressDialog> m_progress;
};

}  // namespace kestrova

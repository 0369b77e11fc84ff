#include "shell/qt/qt_dialogs.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>

namespace kestrova {

namespace {

const QString kTitle = QStringLiteral("Kestrova");

std::optional<std::string> toPath(const QString& chosen) {
  if (chosen.isEmpty()) return std::nullopt;
  return QFile::encodeName(chosen).toStdString();
}

}  // namespace

QtDialogs::~QtDialogs() {
  delete m_progress;
}

std::optional<std::string> QtDialogs::chooseOpenFile(const std::string& initialDir) {
  progressFinished();
  return toPath(
      QFileDialog::getOpenFileName(m_parent, QString(), QFile::decodeName(initialDir.c_str())));
}

std::optional<std::string> QtDialogs::chooseSaveFile(const std::string& initialDir,
                                                     const std::string& proposedPath) {
  progressFinished();
  // The proposal carries its folder; with a bare name the dialog starts in initialDir.
  QString start = QFile::decodeName(proposedPath.c_str());
  if (!initialDir.empty() && !start.contains(QLatin1Char('/')))
    start = QFile::decodeName(initialDir.c_str()) + QLatin1Char('/') + start;
  return toPath(QFileDialog::getSaveFileName(m_parent, QString(), start, QString(), nullptr,
                                             QFileDialog::DontConfirmOverwrite));
}

void QtDialogs::message(const std::string& text) {
  progressFinished();
  QMessageBox::information(m_parent, kTitle, QString::fromUtf8(text));
}

void QtDialogs::error(const std::string& text) {
  progressFinished();
  QMessageBox::critical(m_parent, kTitle, QString::fromUtf8(text));
}

void QtDialogs::progress(int permille) {
  if (!m_progress) {
    m_progress =
        new QProgressDialog(QStringLiteral("Reading the file..."), QString(), 0, 1000, m_parent);
    m_progress->setWindowTitle(kTitle);
    m_progress->setWindowModality(Qt::WindowModal);
    m_progress->setCancelButton(nullptr);
    m_progress->setMinimumDuration(500);
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
  }
  // A modal progress dialog keeps the window painted while it is shown.
  m_progress->setValue(std::clamp(permille, 0, 999));
}

void QtDialogs::progressFinished() {
  // Deleted at once, not later: a deferred deletion waits for the event loop the command returns
  // to, and meanwhile a message box's or a save dialog's own loop runs the progress dialog's show
  // timer, which would put it back on the screen, modal, over the box that is waiting.
  delete m_progress.data();
}

}  // namespace kestrova

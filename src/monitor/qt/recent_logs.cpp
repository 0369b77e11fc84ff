#include "monitor/qt/recent_logs.h"

#include <QFileInfo>
#include <QSettings>

namespace kestrova {

namespace {

const QString kKey = QStringLiteral("monitor/recentLogs");

QSettings settings() {
  return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kestrova"),
                   QStringLiteral("kestrova"));
}

}  // namespace

QStringList recentLogs() {
  return settings().value(kKey).toStringList();
}

void rememberRecentLog(const QString& path) {
  // Absolute, so that a log named relative to the folder a program started in opens from any
  // other later.
  const QString absolute = QFileInfo(path).absoluteFilePath();
  QSettings s = settings();
  QStringList logs = s.value(kKey).toStringList();
  logs.removeAll(absolute);
  logs.prepend(absolute);
  while (logs.size() > kRecentLogs) logs.removeLast();
  s.setValue(kKey, logs);
}

void clearRecentLogs() {
  settings().remove(kKey);
}

}  // namespace kestrova

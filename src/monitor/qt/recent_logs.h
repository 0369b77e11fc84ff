#pragma once

#include <QString>
#include <QStringList>

namespace kestrova {

// The logs the monitor was opened on lately, newest first, as absolute paths. Kept in the
// person's settings (Kestrova/kestrova.conf in the configuration folder), shared by every window.
QStringList recentLogs();
// Puts `path` first in the list (once), keeping the newest kRecentLogs.
void rememberRecentLog(const QString& path);
void clearRecentLogs();

inline constexpr int kRecentLogs = 10;

}  // namespace kestrova

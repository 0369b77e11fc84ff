#pragma once

#include <QObject>
#include <atomic>
#include <memory>
#include <string>

#include "monitor/monitor_log.h"

namespace kestrova {

// Reads a log for the monitor window on a thread of its own: each read() reads what was appended
// since the one before, a few megabytes at a time, and hands the records to the collector,
// telling the window after each piece. The window's thread never waits for the disk.
class MonitorReader : public QObject {
  Q_OBJECT
 public:
  MonitorReader(std::string path, MonitorCollector& collector);
  ~MonitorReader() override;

  // Ends a read() between two pieces; safe from any thread.
  void stop() { m_stop = true; }

 public slots:
  void read();

 signals:
  void readSome();
  void failed(const QString& message);
  void done();

 private:
  std::string m_path;
  MonitorCollector& m_collector;
  std::unique_ptr<ConvergenceFollower> m_follower;
  std::atomic<bool> m_stop{false};
};

}  // namespace kestrova

#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <string>
#include <thread>

#include "parse/frames.h"

namespace kestrova {

// Reads a log's frames for its molecule window on a thread of its own, so that the window's thread
// never waits for the disk: the first read() reads the whole log (seconds on a gigabyte), each
// later one what the log gained since. One read at a time: a read() asked for while one is under
// way follows it.
class FramesReader : public QObject {
  Q_OBJECT
 public:
  explicit FramesReader(std::string path, QObject* parent = nullptr);
  // Abandons a read under way (it stops within a piece of a few megabytes) and waits for it.
  ~FramesReader() override;

  void read();
  bool reading() const { return m_worker.joinable(); }

 signals:
  // How far the read under way has come, from 0 to 1.
  void progress(double fraction);
  // A read has ended, on the window's thread; the receiver may take the frames out of `poll`.
  void framesRead(FrameFollower::Poll& poll);
  void failed(const QString& message);

 private:
  void finish(FrameFollower::Poll poll, const QString& failure);

  FrameFollower m_follower;  // used by the worker alone
  std::thread m_worker;
  std::atomic<bool> m_stop{false};
  bool m_again = false;
};

}  // namespace kestrova

#include "monitor/qt/frames_reader.h"

#include <QPointer>
#include <memory>

namespace kestrova {

namespace {

// Thrown through the follower's reading to abandon it.
struct Abandoned {};

}  // namespace

FramesReader::FramesReader(std::string path, QObject* parent)
    : QObject(parent), m_follower(std::move(path)) {}

FramesReader::~FramesReader() {
  m_stop = true;
  // What the worker posted to this object is dropped with it.
  if (m_worker.joinable()) m_worker.join();
}

void FramesReader::read() {
  if (m_worker.joinable()) {
    m_again = true;
    return;
  }
  m_again = false;
  m_worker = std::thread([this] {
    auto poll = std::make_shared<FrameFollower::Poll>();
    QString failure;
    try {
      *poll = m_follower.poll([this](std::uint64_t done, std::uint64_t total) {
        if (m_stop) throw Abandoned{};
        const double fraction = total == 0 ? 1.0 : static_cast<double>(done) / total;
        QMetaObject::invokeMethod(
            this, [this, fraction] { emit progress(fraction); }, Qt::QueuedConnection);
      });
    } catch (const Abandoned&) {
      return;
    } catch (const std::exception& e) {
      failure = QString::fromUtf8(e.what());
    }
    QMetaObject::invokeMethod(
        this, [this, poll, failure] { finish(std::move(*poll), failure); }, Qt::QueuedConnection);
  });
}

void FramesReader::finish(FrameFollower::Poll poll, const QString& failure) {
  // The worker's last act was to post this: it has ended, or is about to.
  m_worker.join();
  const QPointer<FramesReader> self(this);
  if (failure.isEmpty())
    emit framesRead(poll);
  else
    emit failed(failure);
  if (self && m_again) read();
}

}  // namespace kestrova

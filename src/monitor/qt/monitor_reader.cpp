#include "monitor/qt/monitor_reader.h"

#include "parse/errors.h"

namespace kestrova {

namespace {

// A piece takes a few milliseconds to read; the window hears of the records after each.
constexpr std::uint64_t kPiece = 4 << 20;

}  // namespace

MonitorReader::MonitorReader(std::string path, MonitorCollector& collector)
    : m_path(std::move(path)), m_collector(collector) {}

MonitorReader::~MonitorReader() = default;

void MonitorReader::read() {
  try {
    if (!m_follower) m_follower = std::make_unique<ConvergenceFollower>(m_path, m_collector);
    while (!m_stop) {
      m_follower->poll(kPiece);
      m_collector.progress(m_follower->offset(), m_follower->atEndOfFile(), m_follower->finished());
      emit readSome();
      if (m_follower->atEndOfFile()) break;
    }
  } catch (const Error& e) {
    emit failed(QString::fromUtf8(e.what()));
  }
  emit done();
}

}  // namespace kestrova

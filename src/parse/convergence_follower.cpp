/*
 * Reads a growing log in polls, feeding appended lines through a scanner and a convergence pass
 * kept together in a Reading, so a table cut off in one poll is continued in the next. Each poll
 * first checks whether the file was replaced or shrank; if so, start() discards the Reading and
 * begins again. The Relay outlives the Readings and records the last job end, from which poll()
 * works out whether the log is finished.
 */
#include "parse/convergence_follower.h"

#include <sys/stat.h>

#include <cerrno>

#include "parse/appended_bytes.h"
#include "parse/errors.h"
#include "parse/file_io.h"

namespace kestrova {

// Passes the records on, and keeps the last job end for finished().
class ConvergenceFollower::Relay : public ConvergenceSink {
 public:
  Relay(Sink& sink, std::optional<JobEnd>& lastEnd) : m_sink(sink), m_lastEnd(lastEnd) {}
  void step(const ConvergenceStep& s) override { m_sink.step(s); }
  void outcome(const OptimisationOutcome& o) override { m_sink.outcome(o); }
  void jobEnd(const JobEnd& end) override {
    m_lastEnd = end;
    m_sink.jobEnd(end);
  }
  void problem(const std::string& message) override { m_sink.problem(message); }

 private:
  Sink& m_sink;
  std::optional<JobEnd>& m_lastEnd;
};

// One reading of the log from its beginning.
struct ConvergenceFollower::Reading {
  LineScanner scanner{ConvergencePass::texts()};
  // Declared after scanner, since it is constructed with a reference to it.
  ConvergencePass pass;
  AppendedBytes file;
  Reading(const std::string& path, ConvergenceSink& sink) : pass(path, sink, scanner), file(path) {}
};

ConvergenceFollower::ConvergenceFollower(std::string path, Sink& sink)
    : m_path(std::move(path)), m_sink(sink), m_relay(std::make_unique<Relay>(sink, m_lastEnd)) {
  start();
}

ConvergenceFollower::~ConvergenceFollower() = default;

void ConvergenceFollower::start() {
  m_reading = std::make_unique<Reading>(m_path, *m_relay);
  m_lastEnd.reset();
  m_endSeenBefore = false;
  m_finished = false;
}

std::uint64_t ConvergenceFollower::offset() const {
  return m_reading->file.offset();
}

std::uint64_t ConvergenceFollower::poll(std::uint64_t maxBytes) {
  struct stat st {};
  if (::stat(m_path.c_str(), &st) != 0) throw FileError(m_path, "read", systemReason(errno));
  const bool replaced = m_inode && *m_inode != st.st_ino;
  const bool shorter = readableSize(m_path) < m_reading->file.offset();
  if (replaced || shorter) {
    m_sink.restarted("The log " + m_path + (replaced ? " was replaced" : " became shorter") +
                     ": reading it again from its beginning.");
    start();
  }
  m_inode = st.st_ino;
  const FoundFn take = [this](const FoundLine& f) { m_reading->pass.take(f); };
  const std::uint64_t read = m_reading->file.readInto(m_reading->scanner, take, maxBytes);
  // A read of exactly maxBytes counts as not at the end, even if the file stops there; the next
  // poll settles it.
  m_atEnd = read < maxBytes;
  if (!m_atEnd) return read;
  const LineScanner& scanner = m_reading->scanner;
  const bool endIsLast =
      m_lastEnd && m_lastEnd->line == scanner.lines() && scanner.lineStart() == scanner.bytes();
  // Must come before m_endSeenBefore is updated: the poll that first sees the ending line leaves
  // this false, and a following one that reads 0 bytes makes it true.
  m_finished = endIsLast && m_endSeenBefore && read == 0;
  m_endSeenBefore = endIsLast;
  return read;
}

}  // namespace kestrova

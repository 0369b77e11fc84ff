#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "parse/convergence.h"

namespace kestrova {

// Follows the log of a running job: each poll reads what was appended since the poll before and
// hands the new steps to the sink. A log that became shorter, or was replaced by another file of
// the same name, is read again from its beginning; the sink is told first, so that it forgets
// what it had.
class ConvergenceFollower {
 public:
  // What the sink is told when the log starts over.
  class Sink : public ConvergenceSink {
   public:
    virtual void restarted(const std::string& /*message*/) {}
  };

  ConvergenceFollower(std::string path, Sink& sink);
  ~ConvergenceFollower();

  // Reads what was appended, or `maxBytes` of it; returns how many bytes were read. Throws
  // FileError when the log cannot be read.
  std::uint64_t poll(std::uint64_t maxBytes = UINT64_MAX);

  // Whether the last poll read to the end of the file as it was.
  bool atEndOfFile() const { return m_atEnd; }
  // The last job has ended: its ending line is the log's last line, and a poll that reached the
  // end found nothing new after a poll that already saw it so. (A further job of the same run
  // follows its predecessor's end at once: "Link1:  Proceeding to internal job step number 2.")
  bool finished() const { return m_finished; }
  // The last poll reached the end and found a job's ending line as the log's last line: the next
  // poll that finds nothing new makes it finished().
  bool endIsLast() const { return m_endSeenBefore && !m_finished; }
  const std::optional<JobEnd>& lastEnd() const { return m_lastEnd; }
  std::uint64_t offset() const;
  const std::string& path() const { return m_path; }

 private:
  struct Reading;
  class Relay;
  void start();

  std::string m_path;
  Sink& m_sink;
  std::unique_ptr<Relay> m_relay;
  std::unique_ptr<Reading> m_reading;
  std::optional<std::uint64_t> m_inode;
  std::optional<JobEnd> m_lastEnd;
  bool m_atEnd = false;
  bool m_endSeenBefore = false;
  bool m_finished = false;
};

}  // namespace kestrova

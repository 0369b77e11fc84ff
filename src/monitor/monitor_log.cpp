/*
 * Passes the records of a followed log from the reading thread to the window and files them there.
 * The reader's calls on MonitorCollector gather them under one mutex, take() hands them over in
 * slices, and MonitorLog::apply() turns each slice into steps, plot columns and jobs. Slices must
 * be applied in the order taken, since a restart travels with the first and the outcomes with the
 * last. MonitorLog has no lock of its own.
 */
#include "monitor/monitor_log.h"

#include "parse/numbers.h"

namespace kestrova {

MonitorStep monitorStep(ConvergenceStep s) {
  MonitorStep m;
  if (s.scfEnergy) m.energy = parseDouble(*s.scfEnergy);
  for (std::size_t c = 0; c < kCriteria; ++c) {
    const CriterionValue& v = s.criteria[c];
    if (!v.present) continue;
    m.value[c] = parseDouble(v.value);
    m.threshold[c] = parseDouble(v.threshold);
  }
  if (s.predictedChange) m.predicted = parseFortranNumber(*s.predictedChange);
  m.step = std::move(s);
  return m;
}

void MonitorCollector::step(const ConvergenceStep& s) {
  // The texts are parsed before the lock is taken, so a take() on the other thread waits only for
  // the append.
  MonitorStep m = monitorStep(s);
  std::lock_guard lock(m_mutex);
  m_steps.push_back(std::move(m));
}

void MonitorCollector::outcome(const OptimisationOutcome& o) {
  std::lock_guard lock(m_mutex);
  m_batch.outcomes.push_back(o);
}

void MonitorCollector::jobEnd(const JobEnd& end) {
  std::lock_guard lock(m_mutex);
  m_batch.ends.push_back(end);
}

void MonitorCollector::problem(const std::string& message) {
  std::lock_guard lock(m_mutex);
  m_batch.problems.push_back(message);
}

void MonitorCollector::restarted(const std::string& message) {
  std::lock_guard lock(m_mutex);
  // What was gathered and not yet taken belongs to the log as it was.
  m_batch = MonitorBatch();
  // The steps wait in a queue of their own, which resetting m_batch does not empty.
  m_steps.clear();
  m_batch.restarted = true;
  m_batch.problems.push_back(message);
}

void MonitorCollector::progress(std::uint64_t offset, bool atEndOfFile, bool finished) {
  std::lock_guard lock(m_mutex);
  m_batch.offset = offset;
  m_batch.atEndOfFile = atEndOfFile;
  m_batch.finished = finished;
}

MonitorBatch MonitorCollector::take(std::size_t maxSteps) {
  std::lock_guard lock(m_mutex);
  MonitorBatch taken;
  const std::size_t n = std::min(maxSteps, m_steps.size());
  taken.steps.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    taken.steps.push_back(std::move(m_steps.front()));
    m_steps.pop_front();
  }
  // The restart goes out once, with the first slice: repeated in a later one, it would make
  // apply() wipe the steps just filed.
  taken.restarted = m_batch.restarted;
  m_batch.restarted = false;
  taken.offset = m_batch.offset;
  // With 250 steps waiting and maxSteps 100, the first two slices return here, atEndOfFile and
  // finished still false; the third brings the last 50 steps and everything else.
  if (!m_steps.empty()) return taken;  // the rest of the steps still to come
  taken.outcomes = std::move(m_batch.outcomes);
  taken.ends = std::move(m_batch.ends);
  taken.problems = std::move(m_batch.problems);
  // Where the reading stands holds until the reader says otherwise.
  taken.atEndOfFile = m_batch.atEndOfFile;
  taken.finished = m_batch.finished;
  m_batch.outcomes.clear();
  m_batch.ends.clear();
  m_batch.problems.clear();
  return taken;
}

bool MonitorCollector::pending() {
  std::lock_guard lock(m_mutex);
  return !m_steps.empty();
}

// Finds a job by its number, which must be 1 or more, adding empty jobs up to it: if job 3 is
// named while only job 1 is known, job 2 is added as well, with no steps.
MonitorJob& MonitorLog::job(int number) {
  while (static_cast<int>(m_jobs.size()) < number) {
    MonitorJob j;
    j.first = static_cast<int>(m_steps.size());
    m_jobs.push_back(j);
  }
  return m_jobs[static_cast<std::size_t>(number - 1)];
}

void MonitorLog::apply(MonitorBatch batch) {
  if (batch.restarted) {
    // Kept aside because the assignment below sets m_generation back to 0, and charts compare it
    // to notice a new reading.
    const std::uint64_t generation = m_generation + 1;
    *this = MonitorLog();
    m_generation = generation;
  }
  // For 10000 steps held and arriving, the room is 10000 + 5000 + 4096 = 19096. The || and the
  // loop's test stop at the first column that had to move.
  const std::size_t room = roomAhead(m_steps.size() + batch.steps.size());
  bool moved = makeRoom(m_columns.step, room) || makeRoom(m_columns.energy, room);
  for (std::size_t c = 0; c < kCriteria && !moved; ++c) moved = makeRoom(m_columns.value[c], room);
  for (MonitorStep& m : batch.steps) {
    // The reference holds only until the next job() call, which may grow m_jobs. The change below
    // relies on a job's steps arriving together, so that m_steps.back() is its previous step.
    MonitorJob& j = job(m.step.job);
    // The change is from the job's previous step, when both have an energy.
    if (m.energy && j.count > 0 && m_steps.back().energy)
      m.changeKcal = (*m.energy - *m_steps.back().energy) * kKcalPerMolPerHartree;
    // Each column gets an entry for every step, kNone included, so that row i belongs to
    // m_steps[i].
    m_columns.step.push_back(m.step.step);
    m_columns.energy.push_back(m.energy.value_or(StepColumns::kNone));
    for (std::size_t c = 0; c < kCriteria; ++c)
      m_columns.value[c].push_back(m.value[c].value_or(StepColumns::kNone));
    m_steps.push_back(std::move(m));
    ++j.count;
  }
  for (const OptimisationOutcome& o : batch.outcomes) job(o.job).outcome = o;
  for (const JobEnd& e : batch.ends) job(e.job).end = e;
  for (std::string& p : batch.problems) m_problems.push_back(std::move(p));
  m_offset = batch.offset;
  m_atEnd = batch.atEndOfFile;
  m_finished = batch.finished;
}

int MonitorLog::jobOf(std::optional<int> selectedStep) const {
  // An index out of range counts as no selection. Without jobs the answer is 1, so callers check
  // it against jobs() before indexing.
  if (selectedStep && *selectedStep >= 0 && *selectedStep < static_cast<int>(m_steps.size()))
    return m_steps[static_cast<std::size_t>(*selectedStep)].step.job;
  return m_jobs.empty() ? 1 : static_cast<int>(m_jobs.size());
}

std::string monitorStatus(const MonitorLog& log) {
  const auto& jobs = log.jobs();
  if (jobs.empty()) return log.atEndOfFile() ? "No optimisation step yet" : "Reading";
  const MonitorJob& last = jobs.back();
  std::string s = "Job " + std::to_string(jobs.size());
  if (last.outcome || last.end) {
    s += ": " + std::to_string(last.count) + (last.count == 1 ? " step" : " steps");
  } else {
    s += ": step " + std::to_string(last.count) + ", running";
  }
  if (last.outcome) {
    if (last.outcome->completed) {
      s += ", optimization completed";
    } else {
      s += ", optimization stopped";
      if (!last.outcome->reason.empty()) s += " (" + last.outcome->reason + ")";
    }
  }
  if (last.end) {
    s += last.end->normal ? ", Normal termination" : ", Error termination";
    if (!last.end->normal && !last.end->link.empty()) s += " in " + last.end->link;
  }
  return s;
}

}  // namespace kestrova

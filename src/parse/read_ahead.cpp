#include "parse/read_ahead.h"

#include "parse/file_io.h"

namespace kestrova {

namespace {

// Chunks small enough to stay in the processor's cache between the copy and the scan. With four
// of them the reading thread seldom waits for the scan or the scan for it: with two, the waking
// of one by the other took a fifth of the time.
constexpr std::size_t kChunk = 256 << 10;
constexpr std::size_t kSlots = 4;
// Below this a thread costs more than it saves.
constexpr std::uint64_t kThreadFrom = 8 << 20;

}  // namespace

ReadAhead::ReadAhead(int fd, const std::string& path, std::uint64_t size, bool scanned)
    : m_fd(fd), m_path(path), m_threaded(scanned && size >= kThreadFrom) {
  if (!m_threaded) {
    m_slots.resize(1);
    m_slots[0].bytes = ReadBuffer(firstBufferSize(size, 0, kChunk));
    return;
  }
  m_slots.resize(kSlots);
  for (Slot& s : m_slots) s.bytes = ReadBuffer(kChunk);
  m_thread = std::thread([this] { work(); });
}

ReadAhead::~ReadAhead() {
  if (!m_threaded) return;
  {
    const std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  m_changed.notify_all();
  m_thread.join();
}

void ReadAhead::readInto(Slot& slot) {
  try {
    slot.length = readSome(m_fd, slot.bytes.data(), slot.bytes.size(), m_path);
  } catch (...) {
    slot.length = 0;
    slot.error = std::current_exception();
  }
}

void ReadAhead::work() {
  for (std::size_t i = 0;; i = (i + 1) % m_slots.size()) {
    Slot& slot = m_slots[i];
    {
      std::unique_lock lock(m_mutex);
      m_changed.wait(lock, [&] { return m_stop || !slot.full; });
      if (m_stop) return;
    }
    readInto(slot);
    const bool last = slot.length == 0;
    {
      const std::lock_guard lock(m_mutex);
      slot.full = true;
    }
    m_changed.notify_all();
    if (last) return;
  }
}

std::string_view ReadAhead::next() {
  if (!m_threaded) {
    Slot& slot = m_slots[0];
    if (m_handed && slot.length == 0) return {};
    readInto(slot);
    m_handed = true;
    if (slot.error) std::rethrow_exception(slot.error);
    return {slot.bytes.data(), slot.length};
  }
  std::unique_lock lock(m_mutex);
  if (m_handed) {
    Slot& done = m_slots[m_current];
    if (done.length == 0) return {};  // the end, handed over before
    done.full = false;
    m_current = (m_current + 1) % static_cast<int>(m_slots.size());
    m_changed.notify_all();
  }
  Slot& slot = m_slots[m_current];
  m_changed.wait(lock, [&] { return slot.full; });
  m_handed = true;
  if (slot.error) std::rethrow_exception(slot.error);
  return {slot.bytes.data(), slot.length};
}

}  // namespace kestrova

// What following a growing log costs: a copy of a large log is read whole, as the monitor and
// `kestrova-cli watch` read it first, then 1 MB is appended and read again. Prints the bytes the
// second read took and its processor time:
//   kestrova_follow_bench LOG FOLDER
// bench/run runs it on the 1 GB log (targets: about 1 MB read, under 50 ms of processor time).
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "parse/appended_bytes.h"
#include "parse/convergence.h"
#include "parse/file_io.h"

namespace {

double cpuSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Appends `count` bytes of `from` starting at `offset` to `to`.
bool copyBytes(int from, std::uint64_t offset, std::uint64_t count, int to) {
  std::string buf(1 << 20, '\0');
  while (count > 0) {
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(buf.size(), count));
    const ssize_t n = ::pread(from, buf.data(), want, static_cast<off_t>(offset));
    if (n <= 0 || ::write(to, buf.data(), static_cast<std::size_t>(n)) != n) return false;
    offset += static_cast<std::uint64_t>(n);
    count -= static_cast<std::uint64_t>(n);
  }
  return true;
}

struct Steps : kestrova::ConvergenceSink {
  long count = 0;
  void step(const kestrova::ConvergenceStep&) override { ++count; }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kestrova_follow_bench LOG FOLDER\n");
    return 2;
  }
  const std::string source = argv[1];
  const std::string copy = std::string(argv[2]) + "/following.log";
  std::uint64_t size = 0;
  const int in = kestrova::openForReading(source, size);
  const int out = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  constexpr std::uint64_t kAppended = 1 << 20;
  if (out < 0 || size < 2 * kAppended || !copyBytes(in, 0, size, out)) {
    std::fprintf(stderr, "cannot copy %s to %s\n", source.c_str(), copy.c_str());
    return 3;
  }

  Steps steps;
  kestrova::LineScanner scanner(kestrova::ConvergencePass::texts());
  kestrova::ConvergencePass pass(copy, steps, scanner);
  kestrova::AppendedBytes file(copy);
  const kestrova::FoundFn take = [&pass](const kestrova::FoundLine& f) { pass.take(f); };
  const double first = cpuSeconds();
  const std::uint64_t whole = file.readInto(scanner, take);
  const double firstCpu = cpuSeconds() - first;
  const long before = steps.count;

  // The next megabyte of the job: a stretch from the middle of the log, cycles and all.
  copyBytes(in, size / 2, kAppended, out);
  const double start = cpuSeconds();
  const std::uint64_t read = file.readInto(scanner, take);
  const double refresh = cpuSeconds() - start;
  ::close(out);
  ::close(in);
  ::unlink(copy.c_str());
  std::printf("first read: %llu bytes, %ld steps, %.1f ms of processor time\n",
              static_cast<unsigned long long>(whole), before, firstCpu * 1000);
  std::printf("refresh: %llu bytes, %ld new steps, %.2f ms of processor time\n",
              static_cast<unsigned long long>(read), steps.count - before, refresh * 1000);
  return 0;
}

// Micro-benchmarks of the pieces every log reader runs per line or per field:
//   kestrova_microbench [--benchmark_filter=REGEX]
// The log-like file is written from text in this file into the system's temporary folder.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "parse/backward_search.h"
#include "parse/forward_scan.h"
#include "parse/line_reader.h"
#include "parse/numbers.h"
#include "parse/split_fields.h"

namespace kestrova {
namespace {

// One optimisation cycle's worth of typical lines (about 1.3 KB).
constexpr const char* kCycle =
    "                         Standard orientation:                         \n"
    " ---------------------------------------------------------------------\n"
    " Center     Atomic      Atomic             Coordinates (Angstroms)\n"
    " Number     Number       Type             X           Y           Z\n"
    " ---------------------------------------------------------------------\n"
    "      1          6           0       -1.213440   -0.228021    0.000000\n"
    "      2          6           0        0.007221    0.668904    0.000000\n"
    "      3          8           0        1.156409   -0.174213    0.000000\n"
    "      4          1           0       -2.128303    0.369514    0.000000\n"
    " ---------------------------------------------------------------------\n"
    " Requested convergence on RMS density matrix=1.00D-08 within 128 cycles.\n"
    " Integral accuracy reduced to 1.0D-05 until final iterations.\n"
    " SCF Done:  E(RB3LYP) =  -155.033052412     A.U. after   10 cycles\n"
    "            NFock= 10  Conv=0.42D-08     -V/T= 2.0085\n"
    " Cartesian Forces:  Max     0.010293018 RMS     0.002711045\n"
    " Step number   1 out of a maximum of  100\n"
    " Maximum Force            0.010293     0.000450     NO \n"
    " RMS     Force            0.002711     0.000300     NO \n"
    " Predicted change in Energy=-1.304122D-04\n";

// A 32 MB log made of repeated cycles, written once per process.
const std::string& logFile() {
  // The function-local static runs the lambda on the first call alone, so every benchmark shares
  // one file and later calls just return its path.
  static const std::string path = [] {
    // The process id in the name keeps two runs at the same time from writing over each other's
    // file.
    const auto p = std::filesystem::temp_directory_path() /
                   ("kestrova-microbench-" + std::to_string(::getpid()) + ".log");
    std::ofstream out(p, std::ios::binary);
    const std::string cycle = kCycle;
    // Only whole cycles are written, so the file passes 32 MiB (33,554,432 bytes) by less than one
    // cycle and its last line is complete.
    for (std::size_t written = 0; written < (32u << 20); written += cycle.size()) out << cycle;
    std::atexit([] { std::filesystem::remove(logFile()); });
    // Returning closes the stream and so flushes it: the file is written out before a caller gets
    // its path.
    return p.string();
  }();
  return path;
}

// Gives the run a rate in bytes per second, counting the whole file once per iteration. Call it
// after the timing loop, when the iteration count is final.
void setBytes(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(std::filesystem::file_size(logFile())));
}

// The reader is made anew in each iteration, because one that has reached the end has no lines
// left; the cost of opening the file is therefore part of the time.
void BM_LineReaderEveryLine(benchmark::State& state) {
  for (auto _ : state) {
    LineReader r(logFile());
    std::string_view line;
    std::size_t bytes = 0;
    while (r.next(line)) bytes += line.size();
    // Without a use of the sum the compiler could drop work whose result nobody reads.
    benchmark::DoNotOptimize(bytes);
  }
  setBytes(state);
}
BENCHMARK(BM_LineReaderEveryLine)->Unit(benchmark::kMillisecond);

void BM_CountLines(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(countLines(logFile()));
  setBytes(state);
}
BENCHMARK(BM_CountLines)->Unit(benchmark::kMillisecond);

// Each cycle of 19 lines holds each of the two texts once, so the callback gets 2 lines in 19 and
// most of the time goes on lines that do not match.
void BM_ScanLinesContaining(benchmark::State& state) {
  for (auto _ : state) {
    std::int64_t found = 0;
    // Adding up line numbers keeps the callback cheap while still using what it is handed.
    scanLinesContaining(logFile(), {"SCF Done:", "Standard orientation:"},
                        [&found](const FoundLine& f) { found += f.number; });
    benchmark::DoNotOptimize(found);
  }
  setBytes(state);
}
BENCHMARK(BM_ScanLinesContaining)->Unit(benchmark::kMillisecond);

// Times one find from a new search. Every cycle has the heading, so the last one lies within the
// final 1.3 KB or so; the rate is still reckoned on the size of the whole file, not on the bytes
// the search reads.
void BM_BackwardLineSearchLastFind(benchmark::State& state) {
  for (auto _ : state) {
    BackwardLineSearch search(logFile(), "Standard orientation:");
    FoundLine f;
    benchmark::DoNotOptimize(search.previous(f));
  }
  setBytes(state);
}
BENCHMARK(BM_BackwardLineSearchLastFind)->Unit(benchmark::kMillisecond);

void BM_SplitFields(benchmark::State& state) {
  // The lines have 6, 9 and 16 runs of text between blanks: a coordinate row, an energy line and a
  // step line of a scan.
  const std::string_view lines[] = {
      "      3          8           0        1.156409   -0.174213    0.000000",
      " SCF Done:  E(RB3LYP) =  -155.033052412     A.U. after   10 cycles",
      " Step number   3 out of a maximum of  100 on scan point     2 out of    13",
  };
  // One result object serves all calls, so making it is not timed.
  FieldSplit split;
  for (auto _ : state) {
    for (std::string_view line : lines) {
      SplitFields(line, split);
      benchmark::DoNotOptimize(split.FieldCount);
    }
  }
  // The 3 is the number of entries in lines; change both together or the rate per item is wrong.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 3);
}
BENCHMARK(BM_SplitFields);

void BM_ParseDouble(benchmark::State& state) {
  // The texts cover a plain decimal, leading blanks, zero, a number with no digit before its
  // point, and an exponent.
  const std::string_view texts[] = {"-155.033052412", "  1.156409", "0.000000", "-.515994",
                                    "1.5E-7"};
  for (auto _ : state) {
    for (std::string_view t : texts) benchmark::DoNotOptimize(parseDouble(t));
  }
  // The 5 must match the number of entries in texts.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 5);
}
BENCHMARK(BM_ParseDouble);

void BM_FormatGeneral(benchmark::State& state) {
  // The last two values reach the edges of the format: -5e-5 is below 1e-4 in size and needs an
  // exponent, while 123456789012345.6 has 16 digits and must be rounded to 15.
  const double values[] = {-155.033052412, 1.156409, 0.0, -5e-5, 123456789012345.6};
  for (auto _ : state) {
    for (double v : values) benchmark::DoNotOptimize(formatGeneral(v));
  }
  // Here too the 5 is the length of the array above.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 5);
}
BENCHMARK(BM_FormatGeneral);

}  // namespace
}  // namespace kestrova

BENCHMARK_MAIN();

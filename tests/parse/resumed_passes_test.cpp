#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "parse/appended_bytes.h"
#include "parse/forward_scan.h"
#include "parse/optimisation_energies.h"
#include "parse/scan_points.h"
#include "support/pass_records.h"
#include "support/readers.h"
#include "support/test_files.h"

namespace kestrova {
namespace {

using test::TempDir;
using Records = std::vector<std::string>;
using test::recordsOfPieces;

// A log read while it grows gives the records of the whole log: the passes read its first part,
// keep their state, then read the rest. Every real log and every fixture is cut at every one of its
// table boundaries (the energy and scan readers' boundaries: headings, closing rules, "SCF Done:",
// step and termination lines, and the lines around them; the same for "Input orientation:"
// tables) and at random offsets, inside lines too.
TEST(ResumedPasses, AFirstPartThenTheRestGiveTheRecordsOfTheWhole) {
  const auto& readers = test::readers();
  const auto reader = std::find_if(readers.begin(), readers.end(), [](const test::Reader& r) {
    return r.name == "energy pick-up";
  });
  ASSERT_NE(reader, readers.end());
  const auto scanReader = std::find_if(readers.begin(), readers.end(), [](const test::Reader& r) {
    return r.name == "scan points";
  });
  std::mt19937 random(13);
  int logs = 0;
  for (const std::string& path : test::readerInputs(*reader)) {
    SCOPED_TRACE(path);
    ++logs;
    const std::string bytes = test::readBytes(path);
    const Records whole = recordsOfPieces(path, bytes, {});
    std::vector<std::size_t> cuts = reader->tableBoundaries(bytes);
    const std::vector<std::size_t> scanCuts = scanReader->tableBoundaries(bytes);
    cuts.insert(cuts.end(), scanCuts.begin(), scanCuts.end());
    const std::vector<std::size_t> inputCuts =
        test::headedTableBoundaries(bytes, "Input orientation:", 5);
    cuts.insert(cuts.end(), inputCuts.begin(), inputCuts.end());
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    std::vector<std::size_t> sample = cuts;
    for (int k = 0; k < 40; ++k) sample.push_back(random() % (bytes.size() + 1));
    for (std::size_t cut : sample) {
      if (cut > bytes.size()) continue;
      ASSERT_EQ(recordsOfPieces(path, bytes, {cut}), whole) << "cut at byte " << cut;
    }
    // And in many pieces at once.
    std::vector<std::size_t> many(sample.begin(), sample.end());
    std::sort(many.begin(), many.end());
    many.erase(
        std::remove_if(many.begin(), many.end(), [&](std::size_t c) { return c > bytes.size(); }),
        many.end());
    EXPECT_EQ(recordsOfPieces(path, bytes, many), whole);
  }
  EXPECT_GT(logs, 0);
}

// The same through a real file that grows between reads: each read takes only what was appended.
TEST(ResumedPasses, AGrowingFileIsReadOnlyWhereItGrew) {
  const std::string source = test::dataFile("scan_finished_then_freq.log");
  const std::string bytes = test::readBytes(source);
  TempDir dir;
  const std::string path = dir.file("growing.log");
  std::mt19937 random(5);
  for (int round = 0; round < 20; ++round) {
    std::vector<std::size_t> cuts;
    for (int k = 0; k < 1 + round % 5; ++k) cuts.push_back(random() % (bytes.size() + 1));
    std::sort(cuts.begin(), cuts.end());
    test::writeBytes(path, "");
    AppendedBytes file(path);
    Records points;
    ScanPointsPass scan(path, [&points](const ScanPoint& p) {
      points.push_back(std::to_string(p.lastStepLine) + " " + p.energyText);
    });
    LineScanner lines(ScanPointsPass::texts());
    const FoundFn take = [&](const FoundLine& f) { scan.take(f); };
    std::size_t from = 0;
    for (std::size_t k = 0; k <= cuts.size(); ++k) {
      const std::size_t to = k < cuts.size() ? cuts[k] : bytes.size();
      test::writeBytes(path, bytes.substr(0, to));
      EXPECT_EQ(file.readInto(lines, take), to - from);
      from = to;
    }
    EXPECT_EQ(file.readInto(lines, take), 0u);
    lines.finish(take);
    scan.finish(lines.lines());

    Records wholePoints;
    const ScanPointsSummary whole = readScanPoints(source, [&](const ScanPoint& p) {
      wholePoints.push_back(std::to_string(p.lastStepLine) + " " + p.energyText);
    });
    EXPECT_EQ(points, wholePoints) << "round " << round;
    EXPECT_EQ(scan.summary().lineCount, whole.lineCount);
  }
}

}  // namespace
}  // namespace kestrova

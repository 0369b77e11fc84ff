/*
 * Checks how scan-energies divides its results: the table on standard output, messages on standard
 * error, and an exit status that tells a table (0), no scan point (1) and an unreadable number (3)
 * apart. The logs come from stored fixtures or are written on the spot.
 */
#include <gtest/gtest.h>

#include "support/cli_run.h"
#include "support/test_files.h"

namespace kestrova {
namespace {

using test::CliRun;
using test::quoted;
using test::TempDir;

// Ends in a newline so that repeats can be joined: two step lines without a point must give
// exactly this text twice.
const std::string kWrongFormat = "There is something wrong with the format!!\n";

CliRun scanEnergies(const std::string& path) {
  return test::runCli("scan-energies " + quoted(path));
}

TEST(CliScanEnergies, WritesTheScanTableAsAnEnergyFile) {
  const CliRun r = scanEnergies(test::dataFile("scan_finished_then_freq.log"));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "1     -1.11734012345          \r\n"
            "2     -1.103755          \r\n"
            "3     -1.086125          \r\n");

  // The messages of step lines without a scan point go to standard error, the table still out.
  const CliRun m = scanEnergies(test::dataFile("scan_step_lines_without_point.log"));
  EXPECT_EQ(m.status, 0) << m.err;
  EXPECT_EQ(m.err, kWrongFormat + kWrongFormat);
  EXPECT_EQ(m.out, "1     0          \r\n2     -5.06          \r\n");
}

TEST(CliScanEnergies, NoPointIsExitOneAndABadNumberExitThree) {
  TempDir dir;
  const std::string plain = dir.file("plain.log");
  // Two step lines but no scan point, so two messages and no table.
  test::writeBytes(plain,
                   " SCF Done:  E(RHF) =  -1.5     A.U. after    5 cycles\n"
                   " Step number   1 out of a maximum of  20\n"
                   " SCF Done:  E(RHF) =  -1.6     A.U. after    4 cycles\n"
                   " Step number   2 out of a maximum of  20\n");
  const CliRun none = scanEnergies(plain);
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err, kWrongFormat + kWrongFormat);

  // A log without step lines has nothing to complain about: the same status 1, but silent.
  const CliRun noStep = scanEnergies(test::dataFile("opt_two_tables.log"));
  EXPECT_EQ(noStep.status, 1);
  EXPECT_EQ(noStep.out, "");
  EXPECT_EQ(noStep.err, "");

  // Fortran fills a field with asterisks when the number does not fit. The conversion error ends
  // the run with no partial table, while the message already given stays in front of it.
  const std::string bad = test::dataFile("scan_bad_energy.log");
  const CliRun conversion = scanEnergies(bad);
  EXPECT_EQ(conversion.status, 3);
  EXPECT_EQ(conversion.out, "");
  EXPECT_EQ(conversion.err,
            kWrongFormat + "Cannot read \"***************\" as a number in " + bad + ", line 8.\n");
}

}  // namespace
}  // namespace kestrova

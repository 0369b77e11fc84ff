/*
 * Runs the energies and cycle-coords commands and checks exit status, standard output and standard
 * error separately. Results go to standard output or the -o file, while announcements and error
 * messages go to standard error, so a redirected table stays free of them. Small fixtures pin the
 * exact bytes; the last test goes over the corpus and only asks that no run ends with a status
 * above 1.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>

#include "shell/commands.h"
#include "support/cli_run.h"
#include "support/scripted_dialogs.h"
#include "support/test_files.h"

namespace kestrova {
namespace {

using test::CliRun;
using test::quoted;
using test::runCli;
using test::TempDir;

const std::string kAnnouncements = "Normal termination #1 found!\nNormal termination #2 found!\n";

TEST(CliEnergies, TheEnergyTableOnStandardOutputAndTheAnnouncementsOnStandardError) {
  const std::string log = quoted(test::dataFile("opt_two_jobs.log"));
  const CliRun r = runCli("energies " + log);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, kAnnouncements);
  EXPECT_EQ(r.out, "1     -76.4089533604     14     16\r\n2     -76.4105021845     25     26\r\n");

  TempDir dir;
  // This log has an SCF line but gives no row, which is status 1 and not a reading error.
  test::writeBytes(dir.file("none.log"), " SCF Done:  E(RHF) =  0.0     A.U.\n end\n");
  const CliRun none = runCli("energies " + quoted(dir.file("none.log")));
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out, "");

  const std::string bad = test::dataFile("scf_not_a_number.log");
  const CliRun conversion = runCli("energies " + quoted(bad));
  // A number that cannot be read is status 3, and the announcement made before it still stands in
  // front of the message.
  EXPECT_EQ(conversion.status, 3);
  EXPECT_EQ(conversion.err,
            "Normal termination #1 found!\nCannot read \"-40.51837412E\" as a number in " + bad +
                ", line 4.\n");
}

TEST(CliCycleCoords, TheChosenCycleOrTheMessage) {
  TempDir dir;
  const std::string log = quoted(test::dataFile("opt_two_jobs.log"));
  const CliRun r = runCli("cycle-coords " + log + " 2 -o " + quoted(dir.file("c2.abc")));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, kAnnouncements);
  EXPECT_EQ(test::readBytes(dir.file("c2.abc")),
            "O1     0.000000     0.000000     0.119630\r\n"
            "H2     0.000000     0.761220     -0.478520\r\n"
            "H3     0.000000     -0.761220     -0.478520\r\n");
  // With -o the result goes to the named file alone; nothing may appear next to the log.
  EXPECT_FALSE(std::filesystem::exists(test::dataFile("opt_two_jobs_opt_2.abc")));

  const CliRun missing = runCli("cycle-coords " + log + " 4");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, kAnnouncements + std::string(kNoOrientationForCycle) + "\n");

  // A cycle that is no number, or none at all, is a usage error (2), unlike the well-formed but
  // absent cycle 4 above (1).
  EXPECT_EQ(runCli("cycle-coords " + log + " two").status, 2);
  EXPECT_EQ(runCli("cycle-coords " + log).status, 2);
}

TEST(CliEnergyCommands, EveryCorpusLogGivesItsOutputOrAMessage) {
  SKIP_WITHOUT_CORPUS();
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(test::corpusFile("gaussian-logs"))) {
    if (!entry.is_regular_file()) continue;
    const std::string log = quoted(entry.path().string());
    const CliRun energies = runCli("energies " + log);
    EXPECT_LE(energies.status, 1) << entry.path() << energies.err;
    // Rows are counted by their line ends, and half the count picks a cycle from the middle: 9
    // rows ask for cycle 4, while 0 or 1 row asks for cycle 1, since max keeps the number from
    // being 0.
    const auto rows = std::count(energies.out.begin(), energies.out.end(), '\n');
    const CliRun cycle =
        runCli("cycle-coords " + log + " " + std::to_string(std::max<long>(1, rows / 2)));
    EXPECT_LE(cycle.status, 1) << entry.path() << cycle.err;
  }
}

}  // namespace
}  // namespace kestrova

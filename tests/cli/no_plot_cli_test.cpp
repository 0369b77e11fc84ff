#include <gtest/gtest.h>

#include <filesystem>

#include "support/cli_run.h"
#include "support/test_files.h"

namespace kestrova {
namespace {

using test::quoted;

// Built without Qt, the tool has no painter: plot and render are usage errors that writes nothing,
// and the other commands work as ever.
TEST(CliPlot, NotAvailableInABuildWithoutQt) {
  test::TempDir dir;
  const std::string log = quoted(test::dataFile("opt_two_jobs.log"));
  const test::CliRun plot = test::runCli("plot " + log + " -o " + quoted(dir.file("p.png")));
  EXPECT_EQ(plot.status, 2);
  EXPECT_EQ(plot.err,
            "kestrova-cli: plot is not available in this build, which was made without Qt.\n");
  EXPECT_FALSE(std::filesystem::exists(dir.file("p.png")));
  EXPECT_EQ(test::runCli("energies " + log).status, 0);

  const test::CliRun render = test::runCli("render " + log + " -o " + quoted(dir.file("m.png")));
  EXPECT_EQ(render.status, 2);
  EXPECT_EQ(render.err,
            "kestrova-cli: render is not available in this build, which was made without Qt.\n");
  EXPECT_FALSE(std::filesystem::exists(dir.file("m.png")));
}

}  // namespace
}  // namespace kestrova

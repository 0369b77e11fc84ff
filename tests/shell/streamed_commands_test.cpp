// The command-line tool's energy commands write their file as the log is read; they must show and
// save exactly what the menu commands and their saves do on a fresh working state.
#include "shell/streamed_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "shell/commands.h"
#include "support/answering_dialogs.h"
#include "support/test_files.h"

namespace kestrova {
namespace {

using test::TempDir;

// The boxes a run shows, in order, and the bytes it saved (nullopt: no file).
struct Outcome {
  std::vector<std::string> shown;
  std::optional<std::string> saved;
  bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
  for (const auto& s : o.shown) os << s << "\n";
  return os << (o.saved ? "saved " + std::to_string(o.saved->size()) + " bytes" : "no file");
}

class Runs {
 public:
  // The commands on `input` with the cycle chosen in the plot window, saving to one target that
  // every run shares, so that error texts naming it compare equal.
  Outcome run(const std::string& input, const std::vector<Command>& commands, int cycle = 0) {
    std::filesystem::remove(m_dir.file("out"));
    test::AnsweringDialogs dialogs;
    dialogs.input = input;
    dialogs.saveAnswer = m_dir.file("out");
    App app(dialogs, Environment{false, false});
    StartUp(app, "/");
    app.Form3.SpinEdit1 = cycle;
    for (Command c : commands)
      if (!runCommand(app, c)) break;
    Outcome o{dialogs.shown, std::nullopt};
    if (std::filesystem::exists(m_dir.file("out"))) o.saved = test::readBytes(m_dir.file("out"));
    return o;
  }

  // The energy table's cycle count after the menu pick-up, and its geometries.
  std::pair<int, int> counts(const std::string& input) {
    test::AnsweringDialogs dialogs;
    dialogs.input = input;
    App app(dialogs, Environment{false, false});
    StartUp(app, "/");
    runCommand(app, ReadGaussianOptLogforPotentialSurface1Click);
    return {static_cast<int>(app.state.EnergyCount), static_cast<int>(app.state.OrientationCount)};
  }

 private:
  TempDir m_dir;
};

void expectSameAsMenuCommands(Runs& runs, const std::string& input) {
  SCOPED_TRACE(input);
  EXPECT_EQ(runs.run(input, {WriteOptimisationEnergies}),
            runs.run(input, {ReadGaussianOptLogforPotentialSurface1Click,
                             SavePotentialEnergySurfaceDuringtheOptimization1Click}));
  EXPECT_EQ(runs.run(input, {WriteScanEnergies}),
            runs.run(input, {EnergiesFromSCANClick,
                             SavePotentialEnergySurfaceDuringtheOptimization1Click}));
  const auto [energies, geometries] = runs.counts(input);
  std::set<int> cycles = {
      -1, 0, 1, 2, 3, energies / 2, energies, energies + 1, geometries, geometries + 1, 1 << 30};
  for (int n : cycles) {
    SCOPED_TRACE("cycle " + std::to_string(n));
    EXPECT_EQ(runs.run(input, {WriteChosenCycle}, n),
              runs.run(input, {ReadGaussianOptLogforPotentialSurface1Click, SaveChosenCycleAs}, n));
  }
}

TEST(StreamedCommands, ShowAndSaveWhatTheMenuCommandsDoOnEveryFixture) {
  Runs runs;
  int fixtures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(test::dataFile(""))) {
    if (!entry.is_regular_file()) continue;
    expectSameAsMenuCommands(runs, entry.path().string());
    ++fixtures;
  }
  EXPECT_GT(fixtures, 20);

  // Logs whose rows wait for their geometry, or geometries for their energy; one that is not a
  // number; a point whose energy is not a number; nothing at all; no file.
  TempDir dir;
  const std::string scf = " SCF Done:  E(RHF) =  -1.23456789     A.U. after    9 cycles\n";
  const std::string heading = "                         Standard orientation:\n";
  const std::string bad = " SCF Done:  E(RHF) =  -1.2x3456789     A.U. after    9 cycles\n";
  const std::string step =
      " Step number   1 out of a maximum of  38 on scan point     1 out of    37\n";
  const std::string cases[] = {
      heading + scf + scf + scf + heading + " x\n",
      scf + heading + heading + heading + scf + " x\n",
      scf + heading + bad + heading + " Normal termination of Gaussian\n x\n",
      scf + step + bad + step + "\n",
      "",
      std::string(100, '\0'),
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::string path = dir.file("case" + std::to_string(i) + ".log");
    test::writeBytes(path, cases[i]);
    expectSameAsMenuCommands(runs, path);
  }
  expectSameAsMenuCommands(runs, dir.file("missing.log"));
}

TEST(StreamedCommands, ShowAndSaveWhatTheMenuCommandsDoOnEveryCorpusLog) {
  SKIP_WITHOUT_CORPUS();
  Runs runs;
  int logs = 0;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(test::corpusFile("gaussian-logs"))) {
    if (!entry.is_regular_file()) continue;
    expectSameAsMenuCommands(runs, entry.path().string());
    ++logs;
  }
  EXPECT_GT(logs, 20) << "the corpus folder holds fewer logs than it should";
}

}  // namespace
}  // namespace kestrova

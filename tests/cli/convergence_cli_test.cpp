#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <thread>

#include "cli/rows_writer.h"
#include "parse/convergence.h"
#include "parse/numbers.h"
#include "support/cli_run.h"
#include "support/test_files.h"

extern char** environ;

namespace kestrova {
namespace {

using test::CliRun;
using test::quoted;
using test::runCli;
using test::TempDir;

const char* const kHeader =
    "job,step,scf_energy_hartree,delta_kcal_mol,max_force,max_force_threshold,rms_force,"
    "rms_force_threshold,max_displacement,max_displacement_threshold,rms_displacement,"
    "rms_displacement_threshold,flags,predicted_change_hartree,line";

TEST(CliConvergence, OneRowPerTableInEveryFormat) {
  const std::string log = test::dataFile("convergence_two_jobs.log");
  const CliRun csv = runCli("convergence " + quoted(log) + " --format csv");
  EXPECT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(csv.out, std::string(kHeader) + "\r\n" +
                         "1,1,-76.4089533720,,0.060680,0.000450,0.012894,0.000300,0.556332,"
                         "0.001800,0.138777,0.001200,NNNN,-0.01893648,4\r\n"
                         "1,2,-76.4193313531,-6.51228146,0.000012,0.000450,0.000008,0.000300,,,,,"
                         "YY,,13\r\n"
                         "2,1,-76.4193313500,,********,0.000450,0.012894,0.000300,0.556332,"
                         "0.001800,0.138777,0.001200,NNNN,-1.2D-0x,22\r\n");
  EXPECT_EQ(csv.err, "Cannot read \"********\" as a number in " + log +
                         ", line 23.\nCannot read \"-1.2D-0x\" as a number in " + log +
                         ", line 27.\n");

  const CliRun tsv = runCli("convergence " + quoted(log) + " --format tsv");
  EXPECT_EQ(tsv.out.substr(0, tsv.out.find('\n')), [] {
    std::string h = kHeader;
    std::replace(h.begin(), h.end(), ',', '\t');
    return h;
  }());

  const CliRun json = runCli("convergence " + quoted(log) + " --format json");
  ASSERT_EQ(json.status, 0);
  const nlohmann::ordered_json rows = nlohmann::ordered_json::parse(json.out);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]["job"], 1);
  EXPECT_EQ(rows[0]["predicted_change_hartree"], -0.01893648);
  EXPECT_TRUE(rows[0]["delta_kcal_mol"].is_null());
  EXPECT_EQ(rows[1]["delta_kcal_mol"], -6.51228146);
  EXPECT_TRUE(rows[1]["max_displacement"].is_null());
  EXPECT_EQ(rows[1]["flags"], "YY");
  EXPECT_EQ(rows[2]["max_force"], "********");
  EXPECT_EQ(rows[2]["line"], 22);
  EXPECT_EQ(rows[0].begin().key(), "job");

  const CliRun table = runCli("convergence " + quoted(log));
  EXPECT_EQ(table.out.rfind("job  step", 0), 0u) << table.out;
  EXPECT_EQ(std::count(table.out.begin(), table.out.end(), '\n'), 4);

  const CliRun none = runCli("convergence " + quoted(test::dataFile("opt_two_tables.log")));
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err,
            "There is no \"Converged?\" table in " + test::dataFile("opt_two_tables.log") + ".\n");
  EXPECT_EQ(runCli("convergence " + quoted(log) + " --format xml").status, 2);
  EXPECT_EQ(runCli("convergence " + quoted(log) + " --colour red").status, 2);
}

// The change of energy and the predicted change of every row are what the general number
// functions make of the log's texts: energies of many sizes, equal and nearly equal ones, and
// predicted changes with up to 18 digits, leading and trailing zeros, every exponent letter, large
// and small exponents, and some that are no numbers.
TEST(CliConvergence, NumbersOfEveryRowAsTheGeneralFunctionsWriteThem) {
  std::mt19937 random(29);
  const auto digits = [&random](int n) {
    std::string d;
    for (int k = 0; k < n; ++k) d += static_cast<char>('0' + random() % 10);
    return d;
  };
  std::vector<std::string> energies, predicted;
  std::string log;
  for (int step = 0; step < 3000; ++step) {
    std::string energy = "-" + digits(1 + random() % 4) + "." + digits(1 + random() % 12);
    if (step > 0 && random() % 8 == 0) energy = energies.back();  // no change
    if (step > 0 && random() % 6 == 0) energy = energies.back() + digits(1 + random() % 3);
    std::string change = std::string(random() % 3 == 0 ? ""
                                     : random() % 2    ? "-"
                                                       : "+") +
                         digits(random() % 3) + (random() % 4 ? "." : "") + digits(random() % 19);
    if (random() % 5) {
      change += "DdEe"[random() % 4];
      change += std::string(random() % 3 == 0 ? ""
                            : random() % 2    ? "-"
                                              : "+") +
                digits(1 + random() % (random() % 10 ? 2 : 4));
    }
    if (random() % 40 == 0) change = "1.2D-0x";
    energies.push_back(energy);
    predicted.push_back(change);
    log += " SCF Done:  E(RB3LYP) =  " + energy + "     A.U. after    9 cycles\n" +
           "         Item               Value     Threshold  Converged?\n" +
           " Maximum Force            0.060680     0.000450     NO \n" +
           " Predicted change in Energy=" + change + "\n GradGrad\n";
  }
  TempDir dir;
  test::writeBytes(dir.file("numbers.log"), log);
  const CliRun csv = runCli("convergence " + quoted(dir.file("numbers.log")) + " --format csv");
  ASSERT_EQ(csv.status, 0) << csv.err;
  std::istringstream rows(csv.out);
  std::string row;
  std::getline(rows, row);  // the header
  for (std::size_t i = 0; i < energies.size(); ++i) {
    ASSERT_TRUE(std::getline(rows, row));
    std::vector<std::string> cells;
    std::istringstream fields(row.substr(0, row.size() - 1));  // without the CR
    for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(cell);
    ASSERT_EQ(cells.size(), 15u) << row;
    const std::string change =
        i == 0 ? ""
               : formatEnergyChangeKcal(*parseDouble(energies[i - 1]), *parseDouble(energies[i]));
    EXPECT_EQ(cells[3], change) << energies[i - (i > 0 ? 1 : 0)] << " to " << energies[i];
    const std::optional<double> value = parseFortranNumber(predicted[i]);
    EXPECT_EQ(cells[13], value ? formatGeneral(*value) : predicted[i]) << predicted[i];
  }
}

// What a writer writes, kept.
struct StringOutput : Output {
  std::string bytes;
  void write(std::string_view more) override { bytes += more; }
  void commit() override {}
};

// A field that holds a special byte of its format, wherever it stands in the row, is quoted (CSV)
// or has the byte replaced by a blank (TSV); the row's other fields stay as they are.
TEST(RowWriter, SpecialBytesAnywhereInARow) {
  struct Case {
    Cells cells;
    std::string csv, tsv;
  };
  const std::string a20(20, 'a');
  const std::string a20quote = a20 + "\"";  // cells are views: their texts must stay
  const Case cases[] = {
      {{"1", std::nullopt, "x"}, "1,,x\r\n", "1\t\tx\n"},
      {{a20, "b", "c,d"}, a20 + ",b,\"c,d\"\r\n", a20 + "\tb\tc,d\n"},
      {{a20quote, "b", a20}, "\"" + a20 + "\"\"\",b," + a20 + "\r\n", a20 + "\"\tb\t" + a20 + "\n"},
      {{"a\r\nb", a20, "t\tab"}, "\"a\r\nb\"," + a20 + ",t\tab\r\n", "a  b\t" + a20 + "\tt ab\n"},
  };
  for (const Case& c : cases) {
    for (const RowFormat format : {RowFormat::Csv, RowFormat::Tsv}) {
      const bool csv = format == RowFormat::Csv;
      SCOPED_TRACE(csv ? c.csv : c.tsv);
      StringOutput out;
      RowWriter writer(format, {{"a"}, {"b", 10, true}, {"c"}}, out);
      writer.row(c.cells);
      EXPECT_EQ(out.bytes, csv ? "a,b,c\r\n" + c.csv : "a\tb\tc\n" + c.tsv);
    }
  }
}

// kestrova-cli started in the background, its streams into files.
struct Background {
  pid_t pid = -1;
  std::string out, err;
  Background(const std::vector<std::string>& args, const TempDir& dir)
      : out(dir.file("watch.out")), err(dir.file("watch.err")) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> all = {KESTROVA_CLI};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn(&pid, KESTROVA_CLI, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
  }
  // The exit status, or -1 when it has not ended within `seconds` (it is then killed).
  int wait(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
      if (::waitpid(pid, &status, WNOHANG) == pid)
        return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
  }
};

// Appends the bytes to the file in pieces of random size, some cut inside a line, as a running
// job writes its log.
void growInPieces(const std::string& path, const std::string& bytes, unsigned seed) {
  std::mt19937 random(seed);
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(fd, 0);
  std::size_t written = 0;
  while (written < bytes.size()) {
    const std::size_t n = std::min<std::size_t>(bytes.size() - written, 1 + random() % 40000);
    ASSERT_EQ(::write(fd, bytes.data() + written, n), static_cast<ssize_t>(n));
    written += n;
    std::this_thread::sleep_for(std::chrono::milliseconds(random() % 15));
  }
  ::close(fd);
}

// A log written while it is watched gives the rows of the whole log; the watch ends with the
// last job: 0 after a normal termination, 4 after an error termination.
TEST(CliWatch, FollowsAGrowingLogToItsLastJob) {
  struct Case {
    std::string source;
    int status;
  };
  std::vector<Case> cases = {{test::dataFile("convergence_two_jobs.log"), 4}};
  if (test::corpusAvailable())
    cases.push_back({test::corpusFile("gaussian-logs/g09/BSL_opt_freq_DFT.out"), 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    TempDir dir;
    const std::string log = dir.file("job.log");
    test::writeBytes(log, "");
    // The writer pauses far less than an interval: the watch must not take a pause between two
    // jobs for the end of the last one.
    Background watch({"watch", log, "--format", "csv", "--interval", "0.2"}, dir);
    growInPieces(log, test::readBytes(c.source), 3);
    EXPECT_EQ(watch.wait(30), c.status) << test::readBytes(watch.err);
    const CliRun whole = runCli("convergence " + quoted(c.source) + " --format csv");
    EXPECT_EQ(test::readBytes(watch.out), whole.out);
  }
}

// The watch reads the log when the system tells it changed, not only at each interval: with an
// interval of an hour it still follows a log being written to its end.
TEST(CliWatch, WakesWhenTheLogChanges) {
  TempDir dir;
  const std::string log = dir.file("job.log");
  test::writeBytes(log, "");
  Background watch({"watch", log, "--format", "csv", "--interval", "3600"}, dir);
  const std::string source = test::dataFile("convergence_two_jobs.log");
  growInPieces(log, test::readBytes(source), 3);
  EXPECT_EQ(watch.wait(60), 4) << test::readBytes(watch.err);
  EXPECT_EQ(test::readBytes(watch.out),
            runCli("convergence " + quoted(source) + " --format csv").out);
}

// A log replaced by another file starts over with a message; Ctrl-C ends the watch with 130 and
// the rows so far.
TEST(CliWatch, AReplacedLogStartsOverAndCtrlCEnds) {
  TempDir dir;
  const std::string log = dir.file("job.log");
  test::writeBytes(log, test::readBytes(test::dataFile("convergence_cut_in_table.log")));
  Background watch({"watch", log, "--format", "csv", "--interval", "0.02"}, dir);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  test::writeBytes(dir.file("new.log"),
                   test::readBytes(test::dataFile("convergence_cut_in_table.log")));
  std::filesystem::rename(dir.file("new.log"), log);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ::kill(watch.pid, SIGINT);
  EXPECT_EQ(watch.wait(10), 130);
  const std::string out = test::readBytes(watch.out);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 3) << out;  // header, the row twice
  EXPECT_NE(test::readBytes(watch.err).find("was replaced: reading it again from its beginning."),
            std::string::npos);
}

}  // namespace
}  // namespace kestrova

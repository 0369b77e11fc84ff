#include "parse/frames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "parse/orientation.h"
#include "parse/split_fields.h"
#include "support/test_files.h"

namespace kestrova {
namespace {

using test::TempDir;

class Collect : public FrameSink {
 public:
  std::vector<Frame> frames;
  void frame(const Frame& f) override { frames.push_back(f); }
};

std::vector<Frame> framesOf(const std::string& path, OrientationKind kind) {
  Collect c;
  const std::int64_t handed = readFrames(path, kind, c);
  EXPECT_EQ(handed, static_cast<std::int64_t>(c.frames.size()));
  return c.frames;
}

// A frame in a few words: number, heading line, energy (or "none") and its line, atom count.
std::string summary(const Frame& f) {
  return std::to_string(f.number) + " at " + std::to_string(f.line) + ": " +
         f.energy.value_or("none") + " at " + std::to_string(f.energyLine) + ", " +
         std::to_string(f.atoms.size()) + " atoms";
}

std::vector<std::string> summaries(const std::vector<Frame>& frames) {
  std::vector<std::string> s;
  for (const Frame& f : frames) s.push_back(summary(f));
  return s;
}

std::string atomText(const FrameAtom& a) {
  return std::to_string(a.atomicNumber) + " " + a.x + " " + a.y + " " + a.z;
}

// Each frame takes the first "SCF Done:" energy after its table, before the next table of its
// kind: the Input tables' energies come after the Standard tables that follow them, an "SCF Done:"
// line without its energy is passed over, and a frame with no energy before the next table has
// none.
TEST(Frames, EachTableWithTheFirstEnergyAfterIt) {
  const std::string log = test::dataFile("input_and_standard_tables.log");
  const std::vector<Frame> input = framesOf(log, OrientationKind::Input);
  EXPECT_EQ(summaries(input), (std::vector<std::string>{"1 at 6: -76.4089298 at 26, 4 atoms",
                                                        "2 at 28: none at 0, 4 atoms"}));
  EXPECT_EQ(summaries(framesOf(log, OrientationKind::Standard)),
            (std::vector<std::string>{"1 at 16: -76.4089298 at 26, 3 atoms",
                                      "2 at 38: none at 0, 3 atoms"}));
  ASSERT_EQ(input.size(), 2u);
  EXPECT_EQ(input[1].kind, OrientationKind::Input);
  EXPECT_EQ(input[1].offset, test::readBytes(log).rfind("                          Input"));
  EXPECT_EQ(atomText(input[1].atoms[1]), "1 0.000000 0.761220 -0.478520");
  EXPECT_EQ(atomText(input[1].atoms[3]), "-1 1.000000 0.000000 0.000000");
  EXPECT_EQ(input[1].rowLine(3), 36);

  // Two jobs; a table of five columns; an energy after ">>>>>>>>>> Convergence criterion not
  // met." (the first after the table) and a table with no energy before the next.
  const std::vector<Frame> twoJobs =
      framesOf(test::dataFile("opt_two_jobs.log"), OrientationKind::Standard);
  EXPECT_EQ(summaries(twoJobs), (std::vector<std::string>{
                                    "1 at 4: -76.4089533604 at 14, 3 atoms",
                                    "2 at 16: -76.4105021845 at 25, 3 atoms",
                                    "3 at 26: -76.4105000213 at 36, 3 atoms",
                                    "4 at 37: none at 0, 3 atoms",
                                    "5 at 50: -76.4105186219 at 59, 3 atoms",
                                }));
  ASSERT_EQ(twoJobs.size(), 5u);
  EXPECT_EQ(atomText(twoJobs[2].atoms[2]), "1 0.000000 -0.761220 -0.478520");
}

// Rows are cut into fields as the last-table reader cuts them (SplitFields, then the columns of
// its layout), also rows with tabs, a CR, an ideographic space before a value, or more words.
TEST(Frames, RowsAreSplitAsTheLastTableReaderSplitsThem) {
  const std::vector<std::string> rows = {
      "      1          8           0        0.000000    0.000000    0.119262",
      "      2          1        0.000000    0.763239   -0.477047",
      "\t     3\t         1           0        -0.1\t    0.2    0.3\t",
      "      4          1           0        0.1\r    0.2    0.3   ",
      "      5          1           0        \xE3\x80\x80"
      "0.1    0.2    0.3",
      "      6          1           0        0.1    0.2    0.3    0.4    0.5    0.6    0.7",
      "7 1 0 .5 -.5 5.",
  };
  std::string log = "                         Standard orientation:\n -----\n x\n x\n -----\n";
  for (const std::string& row : rows) log += row + "\n";
  log += " -----\n";
  TempDir dir;
  test::writeBytes(dir.file("rows.log"), log);
  const std::vector<Frame> frames = framesOf(dir.file("rows.log"), OrientationKind::Standard);
  ASSERT_EQ(frames.size(), 1u);
  ASSERT_EQ(frames[0].atoms.size(), rows.size());
  FieldSplit split;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SplitFields(rows[i], split);
    const OrientationRowTexts t = orientationRowTexts(split);
    EXPECT_EQ(atomText(frames[0].atoms[i]), std::string(t.atomicNumber) + " " + std::string(t.x) +
                                                " " + std::string(t.y) + " " + std::string(t.z))
        << i;
  }
  EXPECT_EQ(atomText(frames[0].atoms[4]), "1 0.1 0.2 0.3");
  EXPECT_EQ(atomText(frames[0].atoms[6]), "1 .5 -.5 5.");
}

// A table the log ends inside is no frame, wherever the log ends in it; the frame before it keeps
// its energy. The same with CR LF line ends.
TEST(Frames, ATableCutByTheEndIsNoFrame) {
  const std::string bytes = test::readBytes(test::dataFile("truncated_last_table.log"));
  TempDir dir;
  for (const std::string& text : {bytes, test::toCrLf(bytes)}) {
    // In the cut table's first row, in the lines before its rows, in its heading.
    for (std::size_t end : {text.size(), text.rfind(" -----"), text.rfind("Standard") + 10}) {
      SCOPED_TRACE(end);
      test::writeBytes(dir.file("cut.log"), text.substr(0, end));
      const std::vector<Frame> frames = framesOf(dir.file("cut.log"), OrientationKind::Standard);
      EXPECT_EQ(summaries(frames), std::vector<std::string>{"1 at 6: -76.4089298 at 15, 3 atoms"});
      ASSERT_EQ(frames.size(), 1u);
      EXPECT_EQ(atomText(frames[0].atoms[2]), "1 0.000000 -0.763239 -0.477047");
    }
  }
  EXPECT_TRUE(
      framesOf(test::dataFile("truncated_only_table.log"), OrientationKind::Standard).empty());
}

// Pieces of a log with one table: `head` ends before the first row (line 11), `complete` after the
// closing rule (line 14), `tableHead` is the heading and the four lines after it.
struct LogPieces {
  std::string head, complete, tableHead;
  LogPieces() {
    const std::string log = test::readBytes(test::dataFile("truncated_last_table.log"));
    head = log.substr(0, log.find("      1          8"));
    complete = log.substr(0, log.find(" SCF Done:"));
    tableHead = head.substr(head.find("                         Standard"));
  }
};

// A row or an energy that is no number ends the reading with an error naming the file and the
// line; the frames before it are handed over.
TEST(Frames, ANumberThatIsNoneStopsTheReading) {
  const LogPieces p;
  const struct {
    const char* what;
    std::string text;
    std::string message;  // after "Cannot read "
    std::size_t framesBefore;
  } cases[] = {
      {"a NUL in a coordinate", test::readBytes(test::dataFile("nul_in_coordinate.log")),
       "\"-2.19\\x0081\" as a number in FILE, line 7.", 0},
      {"an atomic number 1.0", test::readBytes(test::dataFile("bad_atomic_number.log")),
       "\"1.0\" as a whole number in FILE, line 12.", 0},
      {"a row of four words", p.head + "      1          8           0        0.000000\n -----\n",
       "\"\" as a number in FILE, line 11.", 0},
      {"an energy", p.complete + " SCF Done:  E(RB3LYP) =  -76.40892D0  A.U.\n",
       "\"-76.40892D0\" as a number in FILE, line 15.", 0},
      {"a row of the second table",
       p.complete + " SCF Done:  E(RB3LYP) =  -76.5  A.U.\n" + p.tableHead +
           "      1          x           0        0.000000    0.1  0.2\n -----\n",
       "\"x\" as a whole number in FILE, line 21.", 1},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.file("bad.log");
    test::writeBytes(path, c.text);
    Collect collect;
    try {
      readFrames(path, OrientationKind::Standard, collect);
      ADD_FAILURE() << "no error";
    } catch (const ConversionError& e) {
      std::string expected = std::string("Cannot read ") + c.message;
      expected.replace(expected.find("FILE"), 4, path);
      EXPECT_EQ(e.what(), expected);
    }
    EXPECT_EQ(collect.frames.size(), c.framesBefore);
  }
}

// A sink that has what it wanted ends the reading: what comes after is not read.
TEST(Frames, ASatisfiedSinkEndsTheReading) {
  class FirstOnly : public Collect {
   public:
    bool satisfied() const override { return !frames.empty(); }
  };
  const LogPieces p;
  TempDir dir;
  const std::string path = dir.file("long.log");
  // The first frame, then, some chunks of the file later, a row that is no number.
  test::writeBytes(path, p.complete + " SCF Done:  E(RB3LYP) =  -76.5  A.U.\n" +
                             std::string(2 << 20, '\n') + p.tableHead + "      1  x\n -----\n");
  FirstOnly sink;
  EXPECT_EQ(readFrames(path, OrientationKind::Standard, sink), 1);
  EXPECT_EQ(sink.frames.size(), 1u);
  Collect all;
  EXPECT_THROW(readFrames(path, OrientationKind::Standard, all), ConversionError);
  EXPECT_EQ(all.frames.size(), 1u);
}

// Real logs: the frames of known logs, of each kind and of several jobs.
TEST(Frames, OfRealLogs) {
  SKIP_WITHOUT_CORPUS();
  const struct {
    const char* log;
    OrientationKind kind;
    std::size_t frames;
    std::size_t atoms;  // of the first frame
    const char* firstEnergy;
    const char* lastEnergy;  // "" for none
  } cases[] = {
      {"g03/dvb_gopt.out", OrientationKind::Standard, 6, 20, "-382.294280336", ""},
      // Counterpoise: five "SCF Done:" lines per step, the first after the table counts.
      {"g03/H2FAs--AsH2F.opt-mp2-cp.log", OrientationKind::Standard, 6, 8, "-4669.60192413", ""},
      // Three jobs, the last a single point of another method.
      {"extra/ethane_spc.out", OrientationKind::Standard, 7, 8, "-79.8270694294", "-79.8583990481"},
      {"g03/tms_nmr.log", OrientationKind::Standard, 10, 17, "-449.173264134", "-449.190801457"},
      {"g03/tms_nmr.log", OrientationKind::Input, 0, 0, "", ""},
      // nosymm: Input orientation only.
      {"g16/nosymm.log", OrientationKind::Standard, 0, 0, "", ""},
      {"g16/nosymm.log", OrientationKind::Input, 4, 52, "-1000.66851858", "-1000.66851872"},
      // An IRC with CR LF line ends.
      {"extra/irc_failed.out", OrientationKind::Input, 21, 17, "-306.074250216", "-306.074243441"},
      // A force field: no "SCF Done:" line.
      {"g09/water.out", OrientationKind::Input, 4, 3, "", ""},
      {"g16/walltime.out", OrientationKind::Standard, 1, 57, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.log) + " " + std::string(orientationName(c.kind)));
    const std::vector<Frame> frames =
        framesOf(test::corpusFile(std::string("gaussian-logs/") + c.log), c.kind);
    ASSERT_EQ(frames.size(), c.frames);
    if (frames.empty()) continue;
    EXPECT_EQ(frames.front().atoms.size(), c.atoms);
    EXPECT_EQ(frames.front().energy.value_or(""), c.firstEnergy);
    EXPECT_EQ(frames.back().energy.value_or(""), c.lastEnergy);
    for (const Frame& f : frames) EXPECT_EQ(f.atoms.size(), c.atoms) << f.number;
  }
}

// The last frame of every real log is the table the last-table reader finds walking back from
// the end: the same heading and rows.
TEST(Frames, TheLastStandardFrameIsTheLastTable) {
  SKIP_WITHOUT_CORPUS();
  int logs = 0;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(test::corpusFile("gaussian-logs"))) {
    if (!entry.is_regular_file()) continue;
    const std::string path = entry.path().string();
    SCOPED_TRACE(path);
    const std::vector<Frame> frames = framesOf(path, OrientationKind::Standard);
    std::optional<TableSpan> table = findLastStandardOrientation(path).table;
    ASSERT_EQ(frames.empty(), !table.has_value());
    if (!table) continue;
    ++logs;
    numberLines(path, *table);
    EXPECT_EQ(frames.back().rowLine(0), table->first);
    EXPECT_EQ(frames.back().rowLine(frames.back().atoms.size() - 1), table->last);
  }
  EXPECT_GT(logs, 30);
}

// A growing log followed in pieces cut anywhere: the frames of each poll, one after another, are
// those of one reading of the whole log (but the last, which waits for its energy or the log's
// end); a log replaced by a shorter one is read again from its beginning.
TEST(Frames, AFollowerGivesEachFrameOnceAsTheLogGrows) {
  const std::string path = test::dataFile("measure_geometries.log");
  const std::string whole = test::readBytes(path);
  struct Numbers : FrameSink {
    std::vector<std::string> got;
    void frame(const Frame& f) override {
      got.push_back(f.atoms.back().z + "@" + std::to_string(f.line));
    }
  } expected;
  readFrames(path, OrientationKind::Standard, expected);
  ASSERT_EQ(expected.got.size(), 3u);

  TempDir dir;
  const std::string growing = dir.file("growing.log");
  for (std::size_t piece : {1u, 7u, 100u, 333u}) {
    test::writeBytes(growing, "");
    FrameFollower follower(growing, OrientationKind::Standard);
    std::vector<std::string> got;
    for (std::size_t end = 0; end < whole.size() + piece; end += piece) {
      test::writeBytes(growing, whole.substr(0, std::min(end, whole.size())));
      const FrameFollower::Poll poll = follower.poll();
      EXPECT_FALSE(poll.restarted) << "piece " << piece << " at " << end;
      for (const Frame& f : poll.frames)
        got.push_back(f.atoms.back().z + "@" + std::to_string(f.line));
    }
    EXPECT_EQ(got, expected.got) << "pieces of " << piece;
    test::writeBytes(growing, whole.substr(0, whole.find("Normal termination") / 2));
    EXPECT_TRUE(follower.poll().restarted);
  }
}

// A follower asked for no kind, over logs of each kind grown in pieces cut anywhere: what it gives
// (the frames of each poll, a table waiting for its energy given again once it has one, and all
// of them again after a restart, as when the standard tables replace the input ones given while
// there were none) is what one reading of the whole log gives, of the kind readFramesOfEitherKind
// chooses; no kind is chosen before the first complete table.
TEST(Frames, AFollowerOfEitherKindGivesWhatOneReadingGives) {
  const std::string both = test::readBytes(test::dataFile("input_and_standard_tables.log"));
  std::string inputOnly = both;  // as a job run without symmetry prints it
  for (std::size_t at; (at = inputOnly.find("Standard orientation:")) != std::string::npos;)
    inputOnly[at] = 'X';
  const struct {
    const char* name;
    std::string bytes;
  } logs[] = {
      {"standard tables only", test::readBytes(test::dataFile("measure_geometries.log"))},
      {"input and standard tables", both},
      {"input tables only", inputOnly},
  };
  TempDir dir;
  const std::string growing = dir.file("growing.log");
  for (const auto& log : logs) {
    test::writeBytes(growing, log.bytes);
    Collect whole;
    const OrientationKind kind = readFramesOfEitherKind(growing, whole);
    ASSERT_FALSE(whole.frames.empty()) << log.name;
    const std::size_t firstTableEnds =
        log.bytes.find("\n -----", log.bytes.find("-----\n", log.bytes.find("Center")) + 6);
    for (std::size_t piece : {1u, 7u, 100u, 333u}) {
      test::writeBytes(growing, "");
      FrameFollower follower(growing);
      std::vector<Frame> got;
      for (std::size_t end = 0; end < log.bytes.size() + piece; end += piece) {
        const std::size_t size = std::min(end, log.bytes.size());
        test::writeBytes(growing, log.bytes.substr(0, size));
        FrameFollower::Poll poll = follower.poll();
        if (poll.restarted) got.clear();
        if (poll.waiting) poll.frames.push_back(*poll.waiting);
        for (const Frame& f : poll.frames) {
          // A frame given while it waited comes again, with its number, once its energy is known.
          ASSERT_LE(f.number, static_cast<std::int64_t>(got.size()) + 1) << log.name;
          if (f.number <= static_cast<std::int64_t>(got.size()))
            got[static_cast<std::size_t>(f.number - 1)] = f;
          else
            got.push_back(f);
        }
        if (size <= firstTableEnds) {
          EXPECT_EQ(follower.kind(), std::nullopt) << log.name << size;
        }
      }
      EXPECT_EQ(summaries(got), summaries(whole.frames)) << log.name << ", pieces of " << piece;
      EXPECT_EQ(follower.kind(), kind) << log.name;
    }
  }
}

// Progress runs to the whole of what a poll reads (both kinds' readings while none is chosen); a
// progress that throws ends the poll with its exception.
TEST(Frames, AFollowersProgressEndsAtTheWholeAndCanAbandonIt) {
  for (const char* name : {"measure_geometries.log", "scf_edges.log"}) {
    FrameFollower follower(test::dataFile(name));
    std::uint64_t done = 0, total = 1;
    follower.poll([&](std::uint64_t d, std::uint64_t t) {
      EXPECT_LE(d, t);
      done = d;
      total = t;
    });
    EXPECT_EQ(done, total) << name;
    EXPECT_GT(total, 0u) << name;
  }
  FrameFollower follower(test::dataFile("measure_geometries.log"));
  struct Abandoned {};
  EXPECT_THROW(follower.poll([](std::uint64_t, std::uint64_t) { throw Abandoned{}; }), Abandoned);
}

}  // namespace
}  // namespace kestrova

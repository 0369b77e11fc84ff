#include "parse/backward_search.h"
#include "parse/forward_scan.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <vector>

#include "parse/errors.h"
#include "support/test_files.h"

namespace kestrova {
namespace {

using test::TempDir;

struct Found {
  std::int64_t number;
  std::uint64_t offset;
  std::string text;
  std::size_t needle;
  bool operator==(const Found&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Found& f) {
  return os << "{line " << f.number << " at " << f.offset << " needle " << f.needle << ": \""
            << f.text.substr(0, 60) << "\"}";
}

// What the scans must give, worked out line by line with LineReader.
std::vector<Found> expectedFinds(const std::string& path,
                                 std::initializer_list<std::string_view> needles) {
  std::vector<Found> out;
  LineReader r(path);
  std::string_view line;
  while (r.next(line)) {
    std::size_t i = 0;
    for (std::string_view n : needles) {
      if (line.find(n) != std::string_view::npos) {
        out.push_back({r.lineNumber(), r.lineOffset(), std::string(line), i});
        break;
      }
      ++i;
    }
  }
  return out;
}

std::vector<Found> forwardFinds(const std::string& path,
                                std::initializer_list<std::string_view> needles,
                                std::int64_t& lines) {
  std::vector<Found> out;
  lines = scanLinesContaining(path, needles, [&](const FoundLine& f) {
    out.push_back({f.number, f.offset, std::string(f.text), f.needle});
  });
  return out;
}

std::vector<Found> backwardFinds(const std::string& path, std::string_view needle,
                                 std::int64_t& lines) {
  BackwardLineSearch search(path, needle);
  lines = countLines(path);
  std::vector<Found> out;
  FoundLine f;
  // The walk does not number its finds; a find's number is counted when asked for.
  while (search.previous(f)) {
    EXPECT_EQ(f.number, 0);
    out.push_back({countLinesBefore(path, f.offset) + 1, f.offset, std::string(f.text), f.needle});
  }
  std::reverse(out.begin(), out.end());
  return out;
}

// Checks both scans against LineReader on one file: forward for all the needles, backward for the
// first.
void expectScansAgree(const std::string& path, std::initializer_list<std::string_view> needles) {
  const std::int64_t count = countLines(path);
  std::int64_t lines = -1;
  EXPECT_EQ(forwardFinds(path, needles, lines), expectedFinds(path, needles));
  EXPECT_EQ(lines, count);
  EXPECT_EQ(backwardFinds(path, *needles.begin(), lines), expectedFinds(path, {*needles.begin()}));
  EXPECT_EQ(lines, count);
}

TEST(CountNewlines, AgreesWithAByteLoopAtEveryLengthAndAlignment) {
  std::string bytes;
  std::mt19937 rng(7);
  for (int i = 0; i < 9000; ++i) bytes += "\n\nab\r\n "[rng() % 7];
  const std::string allLf(9000, '\n');  // fills every counting lane to its limit
  for (const std::string& text : {bytes, allLf}) {
    for (std::size_t start : {0, 1, 15}) {
      for (std::size_t len : {0, 1, 15, 16, 17, 255 * 16, 255 * 16 + 1, 8000}) {
        const std::string_view part = std::string_view(text).substr(start, len);
        EXPECT_EQ(countNewlines(part.data(), part.size()),
                  static_cast<std::size_t>(std::count(part.begin(), part.end(), '\n')))
            << start << " " << len;
      }
    }
  }
}

TEST(LineScan, SmallFilesInEveryLineEnding) {
  const std::string cases[] = {
      "",
      "SCF Done: x",
      "SCF Done: x\n",
      "a\r\n SCF Done: 1\r\nb\r\n SCF Done: 2\r\n",
      "SCF Done:\nSCF Done:\n\n\nSCF Done:",
      "one line holds SCF Done: twice SCF Done:\nNormal termination\n",
      "SCF Done:\r",  // the CR of a last line without LF stays in its text
      "SCF Don\ne: split by a line end\n",
      std::string("bin\0ary SCF Done:\n", 18),
  };
  TempDir dir;
  for (const std::string& c : cases) {
    SCOPED_TRACE(c);
    test::writeBytes(dir.file("f"), c);
    expectScansAgree(dir.file("f"), {"SCF Done:", "Normal termination"});
  }
}

// Finds and line starts at every position relative to the read blocks and the backward windows:
// lines of random length, some far longer than a window, needles placed anywhere.
TEST(LineScan, LargeFilesAgreeWithTheLineReader) {
  TempDir dir;
  std::mt19937 rng(11);
  for (int round = 0; round < 3; ++round) {
    std::string bytes;
    // Files from 10 MiB on are read ahead by a second thread, smaller ones in the caller's.
    while (bytes.size() < (round == 1 ? 3u : 10u) * 1024 * 1024) {
      const unsigned kind = rng() % 1000;
      const std::size_t length = kind < 900   ? rng() % 120
                                 : kind < 990 ? rng() % 70000
                                 : kind < 998 ? rng() % 300000
                                              : LineReader::kMaxLineBytes - 2 + rng() % 5 +
                                                    (rng() % 2) * LineReader::kMaxLineBytes;
      std::string line(length, '.');
      if (rng() % 5 == 0) {
        const std::string needle = rng() % 2 ? "Standard orientation:" : "Step number";
        line.insert(rng() % (line.size() + 1), needle);
      }
      bytes += line;
      bytes += rng() % 4 == 0 ? "\r\n" : "\n";
    }
    if (round == 1) bytes.pop_back();  // no LF at the end
    test::writeBytes(dir.file("f"), bytes);
    expectScansAgree(dir.file("f"), {"Standard orientation:", "Step number"});
    // Six texts; as many as the widest block test takes at once (ten), and more.
    expectScansAgree(dir.file("f"), {"Standard orientation:", "absent 1", "absent 2", "absent 3",
                                     "absent 4", "Step number"});
    expectScansAgree(dir.file("f"),
                     {"Standard orientation:", "absent 1", "absent 2", "absent 3", "absent 4",
                      "absent 5", "absent 6", "absent 7", "absent 8", "Step number"});
    expectScansAgree(dir.file("f"),
                     {"Standard orientation:", "absent 1", "absent 2", "absent 3", "absent 4",
                      "absent 5", "absent 6", "absent 7", "absent 8", "absent 9", "Step number"});
  }
}

TEST(LineScan, OverlongLinesAndFindsAcrossReadWindows) {
  TempDir dir;
  const std::size_t max = LineReader::kMaxLineBytes;
  const std::string cases[] = {
      // in the kept head, just beyond it, and in a line that fills more than a whole read buffer
      std::string(max - 30, 'x') + "Standard orientation:" + std::string(2 * max, 'y') + "\nnext\n",
      std::string(max - 5, 'x') + "Standard orientation:\nStandard orientation:\n",
      "Standard orientation:\n" + std::string(3 * max, 'z') + "Standard orientation:",
      // a find across the start of the last 64 KiB, the backward walk's first window
      "a\n Standard orientation:" + std::string((64 << 10) - 10, 'w') + "\n",
  };
  for (const std::string& c : cases) {
    test::writeBytes(dir.file("f"), c);
    expectScansAgree(dir.file("f"), {"Standard orientation:", "next"});
  }
}

TEST(LineScan, FindLineStartGivesWhereTheLineReaderWouldRestart) {
  TempDir dir;
  std::string big;
  for (int i = 1; i <= 200000; ++i) big += "line " + std::to_string(i) + (i % 3 ? "\n" : "\r\n");
  for (const std::string& bytes :
       {std::string(), std::string("a"), std::string("a\n"), std::string("\n\nb\r\nc"), big}) {
    test::writeBytes(dir.file("f"), bytes);
    std::vector<std::uint64_t> starts;  // starts[k]: where line k + 1 begins
    LineReader r(dir.file("f"));
    std::string_view line;
    while (r.next(line)) starts.push_back(r.lineOffset());
    const auto lines = static_cast<std::int64_t>(starts.size());
    for (std::int64_t n : {std::int64_t{-1}, std::int64_t{0}, std::int64_t{1}, std::int64_t{2},
                           lines / 2 + 1, lines, lines + 1, lines + 2}) {
      SCOPED_TRACE("line " + std::to_string(n) + " of " + std::to_string(lines));
      const std::optional<std::uint64_t> at = findLineStart(dir.file("f"), n);
      if (n < 1 || n > lines) {
        EXPECT_FALSE(at.has_value());
      } else {
        ASSERT_TRUE(at.has_value());
        EXPECT_EQ(*at, starts[static_cast<std::size_t>(n - 1)]);
      }
    }
  }
}

// A running job appends while the log is read: the backward walk sees the file as it was counted,
// and a file cut short meanwhile is a read error, not a wrong line number.
TEST(LineScan, BackwardWalkReadsTheFileAsCounted) {
  TempDir dir;
  const std::string path = dir.file("f");
  test::writeBytes(path, "x\n SCF Done: 1\ny\n");
  {
    BackwardLineSearch search(path, "SCF Done:");
    test::writeBytes(path, "x\n SCF Done: 1\ny\n SCF Done: 2\n");
    FoundLine f;
    ASSERT_TRUE(search.previous(f));
    EXPECT_EQ(f.offset, 2u);
    EXPECT_EQ(f.text, " SCF Done: 1");
    EXPECT_EQ(search.size(), 17u);
    EXPECT_FALSE(search.previous(f));
  }
  BackwardLineSearch search(path, "SCF Done:");
  test::writeBytes(path, "x\n");
  FoundLine f;
  EXPECT_THROW(search.previous(f), FileError);
}

// The scanner keeps its place between pieces: a file fed in pieces cut anywhere (inside a line, a
// CR LF pair or an overlong line, and at its edges) gives the lines, numbers and offsets of one
// piece, also while every line is asked for after a heading; and those of a line-by-line reading,
// with the first text each line holds also for the rows of a table (some hold one, at their end
// too, and some are empty).
TEST(LineScan, PiecesCutAnywhereGiveTheLinesOfTheWhole) {
  std::mt19937 random(7);
  const std::string rows[] = {" row 1\n",
                              " row with SCF Done: in it\r\n",
                              "\n",
                              " row Step number\n",
                              " row ends Standard orientation:\n",
                              std::string(70, 'r') + "Step number\n"};
  std::string text;
  for (int i = 0; i < 400; ++i) {
    switch (random() % 6) {
      case 0:
        text += " SCF Done:  E(RB3LYP) =  -76.4\r\n";
        break;
      case 1:
        text += "   Standard orientation:\n";
        for (unsigned k = random() % 5; k > 0; --k) text += rows[random() % std::size(rows)];
        text += " -----\n";
        break;
      case 2:
        text += std::string(random() % 3 == 0 ? kMaxLineBytes + 10 : 30, 'x') + " Step number\n";
        break;
      default:
        text += "other " + std::to_string(i) + "\n";
    }
  }
  text += " SCF Done: last line without LF";
  const std::vector<std::string> needles = {"SCF Done:", "Standard orientation:", "Step number"};
  // After a heading, every line up to the closing rule.
  const auto scanPieces = [&](const std::vector<std::size_t>& cuts) {
    LineScanner scanner(needles);
    std::vector<Found> out;
    const FoundFn found = [&](const FoundLine& f) {
      out.push_back({f.number, f.offset, std::string(f.text.substr(0, 80)), f.needle});
      if (f.needle == 1) scanner.setEveryLine(true);
      if (f.text.rfind(" -----", 0) == 0) scanner.setEveryLine(false);
    };
    std::size_t from = 0;
    for (std::size_t cut : cuts) {
      scanner.feed(std::string_view(text).substr(from, cut - from), found);
      from = cut;
    }
    scanner.feed(std::string_view(text).substr(from), found);
    scanner.finish(found);
    out.push_back({scanner.lines(), scanner.bytes(), "end", 0});
    return out;
  };
  const std::vector<Found> whole = scanPieces({});
  EXPECT_EQ(whole.back().number, std::count(text.begin(), text.end(), '\n') + 1);
  std::vector<Found> lineByLine;
  bool everyLine = false;
  std::int64_t number = 0;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t lf = text.find('\n', start);
    const std::size_t stop = lf == std::string::npos ? text.size() : lf;
    const std::string_view line =
        lineText(text.data() + start, stop - start, lf != std::string::npos);
    ++number;
    std::size_t held = 0;
    while (held < needles.size() && line.find(needles[held]) == std::string_view::npos) ++held;
    if (everyLine || held < needles.size()) {
      lineByLine.push_back({number, start, std::string(line.substr(0, 80)), held});
      if (held == 1) everyLine = true;
      if (line.rfind(" -----", 0) == 0) everyLine = false;
    }
    start = stop + 1;
  }
  lineByLine.push_back({number, text.size(), "end", 0});
  EXPECT_EQ(whole, lineByLine);
  for (int round = 0; round < 30; ++round) {
    std::vector<std::size_t> cuts;
    const int pieces = round < 3 ? round + 1 : static_cast<int>(random() % 40) + 1;
    for (int k = 0; k < pieces; ++k) cuts.push_back(random() % (text.size() + 1));
    if (round == 0) cuts = {1};
    if (round == 1) cuts = {text.size() - 1};
    std::sort(cuts.begin(), cuts.end());
    EXPECT_EQ(scanPieces(cuts), whole) << "round " << round;
  }
  // One byte at a time over the first few kilobytes.
  std::vector<std::size_t> bytewise;
  for (std::size_t k = 1; k < 3000; ++k) bytewise.push_back(k);
  EXPECT_EQ(scanPieces(bytewise), whole);
}

TEST(LineScan, MissingFileAndFolderAreFileErrors) {
  TempDir dir;
  for (const std::string& path : {dir.file("missing.log"), dir.path()}) {
    EXPECT_THROW(scanLinesContaining(path, {"x"}, [](const FoundLine&) {}), FileError);
    EXPECT_THROW(BackwardLineSearch(path, "x"), FileError);
    EXPECT_THROW(findLineStart(path, 1), FileError);
  }
}

}  // namespace
}  // namespace kestrova

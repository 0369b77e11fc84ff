#include "support/readers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "parse/text.h"
#include "shell/commands.h"
#include "support/test_files.h"

namespace kestrova::test {

namespace {

// Byte offsets of one "Standard orientation:" table, found on the bytes alone: the heading line,
// the five lines after it (the last of them the first atom row) and the closing rule, the first
// later line that begins with " -----". closeStart is 0 for a table the file ends inside.
struct OrientationTable {
  std::size_t headingStart = 0;
  std::vector<std::size_t> nextLineStarts;
  std::size_t closeStart = 0;
  std::size_t closeEnd = 0;
  int rows = 0;
};

struct Line {
  std::size_t start, end;  // end: one past the LF, or the file's end
  std::string_view text;   // without LF and the CR before it
};

std::vector<Line> linesOf(std::string_view bytes) {
  std::vector<Line> lines;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t lf = bytes.find('\n', at);
    const std::size_t end = lf == std::string_view::npos ? bytes.size() : lf + 1;
    std::string_view text = bytes.substr(at, (lf == std::string_view::npos ? end : lf) - at);
    if (lf != std::string_view::npos && !text.empty() && text.back() == '\r') text.remove_suffix(1);
    lines.push_back({at, end, text});
    at = end;
  }
  return lines;
}

std::vector<OrientationTable> orientationTables(std::string_view bytes) {
  const std::vector<Line> lines = linesOf(bytes);
  std::vector<OrientationTable> tables;
  std::size_t i = 0;
  while (i < lines.size()) {
    if (trimmed(lines[i].text) != "Standard orientation:") {
      ++i;
      continue;
    }
    OrientationTable t;
    t.headingStart = lines[i].start;
    for (std::size_t k = i + 1; k <= i + 6 && k < lines.size(); ++k)
      t.nextLineStarts.push_back(lines[k].start);
    std::size_t k = i + 6;
    while (k < lines.size() && lines[k].text.substr(0, 6) != " -----") ++k;
    if (k >= lines.size()) {
      tables.push_back(t);
      break;
    }
    t.closeStart = lines[k].start;
    t.closeEnd = lines[k].end;
    t.rows = static_cast<int>(k - (i + 5));
    tables.push_back(t);
    i = k + 1;
  }
  return tables;
}

std::vector<std::size_t> orientationBoundaries(std::string_view bytes) {
  std::vector<std::size_t> cuts;
  for (const OrientationTable& t : orientationTables(bytes)) {
    cuts.push_back(t.headingStart);
    cuts.push_back(t.headingStart + 10);  // inside the heading
    cuts.insert(cuts.end(), t.nextLineStarts.begin(), t.nextLineStarts.end());
    if (t.closeStart == 0) continue;
    // Five bytes of the rule do not close the table; six do, with or without a line end.
    cuts.push_back(t.closeStart);
    cuts.push_back(t.closeStart + 5);
    cuts.push_back(t.closeStart + 6);
    cuts.push_back(t.closeEnd);
  }
  return cuts;
}

// A table counts only when the prefix holds the first six bytes of its closing rule.
void checkFinalCoordinates(std::string_view prefix, const App& app,
                           const std::vector<std::string>& shown) {
  int rows = 0;
  for (const OrientationTable& t : orientationTables(prefix))
    if (t.closeStart != 0 && t.closeStart + 6 <= prefix.size()) rows = t.rows;
  if (rows == 0) {
    EXPECT_EQ(shown, std::vector<std::string>{"message: " + std::string(kNoStandardOrientation)});
  } else if (shown.empty()) {
    EXPECT_EQ(app.state.AtomCount, rows);
    EXPECT_EQ(app.StringGrid1.rowCount(), rows + 1);
  } else {
    // A row that is not a number: the command ends with its error box.
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.back().rfind("error: Cannot read", 0), 0u) << shown.back();
  }
}

}  // namespace

const std::vector<Reader>& readers() {
  static const std::vector<Reader> list = {
      {"final coordinates",
       {Rea1Click, SaveABCwithLabels1Click},
       kNoStandardOrientation,
       {"gaussian-logs"},
       {".log"},
       "opt_two_tables.log",
       orientationBoundaries,
       checkFinalCoordinates},
  };
  return list;
}

std::vector<std::string> readerInputs(const Reader& reader) {
  std::vector<std::string> inputs;
  const auto endsWithOne = [&](const std::string& name) {
    return std::any_of(
        reader.fixtureEndings.begin(), reader.fixtureEndings.end(), [&](std::string_view e) {
          return name.size() >= e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
        });
  };
  for (const auto& entry : std::filesystem::directory_iterator(dataFile("")))
    if (entry.is_regular_file() && endsWithOne(entry.path().filename().string()))
      inputs.push_back(entry.path().string());
  std::sort(inputs.begin(), inputs.end());
  if (!corpusAvailable()) return inputs;
  for (std::string_view folder : reader.corpusFolders) {
    std::vector<std::string> real;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(corpusFile(std::string(folder))))
      if (entry.is_regular_file()) real.push_back(entry.path().string());
    std::sort(real.begin(), real.end());
    inputs.insert(inputs.end(), real.begin(), real.end());
  }
  return inputs;
}

}  // namespace kestrova::test

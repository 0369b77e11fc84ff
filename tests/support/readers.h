#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "shell/app.h"

namespace kestrova::test {

// The reading commands as the truncation and hostile-input tests run them: each entry is one
// reader with the commands that use it, run in order on one chosen file (with Cancel in a save
// dialog), and what the tests need to know of its inputs. A new reader
// adds one entry to readers().
struct Reader {
  std::string_view name;
  std::vector<Command> commands;
  // The message shown for a file that holds nothing this reader reads (an empty file, say), the
  // last of the messages then; empty for a reader that then shows an empty table without one.
  std::string_view notFound;
  // Its real inputs: folders of the corpus, searched recursively.
  std::vector<std::string_view> corpusFolders;
  // Its hand-made inputs: files in tests/data whose names end so.
  std::vector<std::string_view> fixtureEndings;
  // One of them that it reads without a message or an error.
  std::string_view sample;
  // Byte offsets of the table boundaries of a file: where its tables begin and end, and the lines
  // around those where a cut changes what the reader sees. Prefixes are cut at each.
  std::vector<std::size_t> (*tableBoundaries)(std::string_view bytes);
  // Checks what the commands left after running on `prefix`, a file cut short, beyond the checks
  // every reader gets (it ended with a result, a message or an error box naming the file).
  void (*checkPrefix)(std::string_view prefix, const App& app,
                      const std::vector<std::string>& shown);
  // Every line of its files is data (a plain table): bytes a growing file gains are then lines it
  // cannot read, an error, where the other readers pass over what they do not look for.
  bool readsEveryLine = false;
};

const std::vector<Reader>& readers();

// The inputs of a reader: its fixtures, then its real files when the corpus is there.
std::vector<std::string> readerInputs(const Reader& reader);

// The table boundaries of every table under `heading` (a trimmed line, such as "Input
// orientation:") whose first row is `firstRow` lines below it, as tableBoundaries gives them.
std::vector<std::size_t> headedTableBoundaries(std::string_view bytes, std::string_view heading,
                                               std::size_t firstRow);

}  // namespace kestrova::test

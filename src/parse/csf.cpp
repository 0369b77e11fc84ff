/*
 * Finds an atom table by its heading, which also gives the word numbers of label and coordinates,
 * then looks for the table's end line. The rest of the file is still read for the line count,
 * whether or not a table was found.
 */
#include "parse/csf.h"

#include "parse/text.h"

namespace kestrova {

std::optional<AtomColumns> csfHeaderColumns(std::string_view line, Words& words) {
  if (!trimmedPrefixIs(line, 9, "ID dflag")) return std::nullopt;
  words.split(line);
  int sym = 0;
  int xyz = 0;
  for (int k = 2; k <= words.count(); ++k) {
    const std::string_view w = trimmed(words[k]);
    if (w == "sym") sym = k;
    if (w == "xyz_coordinates") xyz = k;
  }
  if (sym == 0 || xyz == 0) return std::nullopt;
  return AtomColumns{sym, xyz};
}

AtomBlockScan scanCsfAtomTable(const std::string& path, ProgressFn progress) {
  LineReader reader(path, std::move(progress));
  AtomBlockScan scan;
  Words words;
  std::optional<AtomColumns> columns;
  std::string_view line;
  while (!columns && reader.next(line)) columns = csfHeaderColumns(line, words);
  // The first atom line is taken without a test, even when it is itself an end line.
  if (columns && reader.next(line)) {
    // The block is held back until an end line supplies its last line, so a table that runs to the
    // end of the file yields none.
    const AtomBlock block{reader.lineNumber(), 0, reader.lineOffset(), *columns};
    while (reader.next(line)) {
      if (isCsfTableEnd(line)) {
        scan.block = block;
        scan.block->last = reader.lineNumber() - 1;
        break;
      }
    }
  }
  scan.lineCount = countRemainingLines(reader);
  return scan;
}

}  // namespace kestrova

/*
 * One reader serves both results: it stops after the first run, then goes on to the total line
 * count.
 */
#include "parse/pdb.h"

namespace kestrova {

AtomBlockScan scanHetatmRun(const std::string& path, AtomColumns columns, ProgressFn progress) {
  LineReader reader(path, std::move(progress));
  AtomBlockScan scan;
  std::string_view line;
  while (reader.next(line)) {
    if (!isHetatmRecord(line)) continue;
    AtomBlock block{reader.lineNumber(), reader.lineNumber(), reader.lineOffset(), columns};
    while (reader.next(line) && isHetatmRecord(line)) block.last = reader.lineNumber();
    scan.block = block;
    break;
  }
  scan.lineCount = countRemainingLines(reader);
  return scan;
}

}  // namespace kestrova

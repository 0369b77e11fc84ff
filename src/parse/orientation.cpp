#include "parse/orientation.h"

#include "parse/text.h"

namespace kestrova {

LastTableScan findLastStandardOrientation(const std::string& path, ProgressFn progress) {
  LineReader reader(path, std::move(progress));
  LastTableScan scan;
  std::string_view line;
  while (reader.next(line)) {
    if (!isStandardOrientationHeading(line)) continue;
    // The rule, two column headings and the rule below them.
    int skipped = 0;
    while (skipped < 4 && reader.next(line)) ++skipped;
    if (skipped < 4 || !reader.next(line)) break;
    TableSpan span;
    span.first = reader.lineNumber();
    span.firstOffset = reader.lineOffset();
    bool closed = false;
    while (reader.next(line)) {
      if (isClosingRule(line)) {
        closed = true;
        break;
      }
    }
    if (!closed) break;
    span.last = reader.lineNumber() - 1;
    scan.table = span;
  }
  scan.lineCount = reader.lineNumber();
  return scan;
}

OrientationRowTexts orientationRowTexts(const FieldSplit& split) {
  OrientationRowTexts t;
  t.atomicNumber = split.field(2);
  const int xField = split.FieldCount == 5 ? 3 : 4;
  t.x = split.field(xField);
  t.y = split.field(xField + 1);
  t.z = split.field(xField + 2);
  return t;
}

}  // namespace kestrova

#include "parse/cartesian_table.h"

#include "parse/forward_scan.h"

namespace kestrova {

AtomBlockScan scanCartesianTable(const std::string& path, ProgressFn progress) {
  AtomBlockScan scan;
  scan.lineCount = countLines(path, std::move(progress));
  scan.block = AtomBlock{1, scan.lineCount, 0, kCartesianTableColumns};
  return scan;
}

}  // namespace kestrova

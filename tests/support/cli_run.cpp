#include "support/cli_run.h"

#include <sys/wait.h>

#include <cstdlib>

#include "support/test_files.h"

namespace kestrova::test {

CliRun runCli(const std::string& args, const std::string& shellBefore) {
  TempDir dir;
  const std::string cmd = shellBefore + " '" + KESTROVA_CLI + "' " + args + " >" + dir.file("out") +
                          " 2>" + dir.file("err") + " </dev/null";
  const int raw = std::system(cmd.c_str());
  CliRun r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = readBytes(dir.file("out"));
  r.err = readBytes(dir.file("err"));
  return r;
}

std::string quoted(const std::string& path) {
  std::string q = "'";
  for (char c : path) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace kestrova::test

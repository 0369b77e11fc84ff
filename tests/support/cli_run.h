#pragma once

#include <string>

namespace kestrova::test {

struct CliRun {
  int status = -1;
  std::string out, err;
};

// Runs kestrova-cli with the given (shell-quoted) arguments and captures its streams and status.
// `shellBefore` runs in the same shell just before it (to set a variable or change folder).
CliRun runCli(const std::string& args, const std::string& shellBefore = "");

// A path quoted for the shell.
std::string quoted(const std::string& path);

}  // namespace kestrova::test

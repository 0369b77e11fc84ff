#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "cli/cli.h"

namespace {

using kestrova::cli::commands;

void usage(std::FILE* to) {
  std::fprintf(to,
               "usage: kestrova-cli COMMAND INPUT [ARGS] [-o OUTPUT]\n"
               "\n"
               "Writes the file the window would save after the command, to standard output or\n"
               "to OUTPUT. Messages and errors go to standard error, one line each.\n"
               "Exit status: 0 output written, 1 nothing to extract, 2 usage error,\n"
               "3 a file or number that could not be read or written.\n"
               "\n"
               "commands:\n");
  for (const auto& c : commands())
    std::fprintf(to, "  %s %.*s\n      %.*s\n", std::string(c.name).c_str(),
                 static_cast<int>(c.arguments.size()), c.arguments.data(),
                 static_cast<int>(c.summary.size()), c.summary.data());
}

// The path made absolute; nullopt when it is relative and the current directory is gone.
std::optional<std::string> absolute(const std::string& p) {
  std::error_code ec;
  const auto a = std::filesystem::absolute(p, ec);
  if (ec) {
    std::fprintf(stderr, "Cannot find %s: the current folder cannot be read (%s).\n", p.c_str(),
                 ec.message().c_str());
    return std::nullopt;
  }
  return a.string();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    usage(stdout);
    return kestrova::cli::kProduced;
  }
  if (argc < 3) {
    usage(stderr);
    return kestrova::cli::kUsage;
  }
  const std::string name = argv[1];
  const kestrova::cli::CliCommand* command = nullptr;
  for (const auto& c : commands())
    if (c.name == name) command = &c;
  if (command == nullptr) {
    std::fprintf(stderr, "kestrova-cli: unknown command \"%s\"\n\n", name.c_str());
    usage(stderr);
    return kestrova::cli::kUsage;
  }

  kestrova::cli::Invocation inv;
  std::vector<std::string> positional;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "-o") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "kestrova-cli: -o needs a file name\n\n");
        usage(stderr);
        return kestrova::cli::kUsage;
      }
      inv.output = absolute(argv[++i]);
      if (!inv.output) return kestrova::cli::kFailed;
    } else if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "kestrova-cli: %s needs a value\n\n", a.c_str());
        usage(stderr);
        return kestrova::cli::kUsage;
      }
      inv.options.emplace_back(a.substr(2), argv[++i]);
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() != command->positionals) {
    std::fprintf(stderr, "kestrova-cli: %s takes %s\n\n", name.c_str(),
                 std::string(command->arguments).c_str());
    usage(stderr);
    return kestrova::cli::kUsage;
  }
  const auto input = absolute(positional.front());
  if (!input) return kestrova::cli::kFailed;
  inv.input = *input;
  inv.extra.assign(positional.begin() + 1, positional.end());
  return command->run(inv);
}

#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/rows_writer.h"
#include "output/output.h"
#include "shell/app.h"
#include "view/molecule_scene.h"

namespace kestrova::cli {

// Exit statuses of kestrova-cli.
enum Exit : int {
  kProduced = 0,
  kNothingFound = 1,
  kUsage = 2,
  kFailed = 3,
  kErrorTermination = 4,  // a watched job ended in an error termination
  kInterrupted = 130,     // Ctrl-C
};

// One message on standard error, on one line.
void printMessage(std::string text);

// Standard output, as the save dialog's answer names it.
inline constexpr std::string_view kStandardOutput = "-";

// Answers the commands' questions from the command line: the open dialog gets INPUT, the save
// dialog the output target (kStandardOutput without -o); every message and error goes to standard
// error as one line.
class CliDialogs : public Dialogs {
 public:
  std::string input;
  std::string saveTarget;
  int messages = 0;
  bool failed = false;

  std::optional<std::string> chooseOpenFile(const std::string&) override { return input; }
  std::optional<std::string> chooseSaveFile(const std::string&, const std::string&) override {
    return saveTarget;
  }
  void message(const std::string& text) override;
  void error(const std::string& text) override;
};

using MoleculeWriter = std::string (*)(const std::string& path, const ScenePicture& picture,
                                       const std::vector<std::string>& labels);

struct Invocation {
  std::string input;               // absolute
  std::vector<std::string> extra;  // further positional arguments
  // A command of many files: each as given, and absolute.
  std::vector<std::string> given, inputs;
  std::optional<std::string> output;  // absolute; standard output when absent
  std::vector<std::pair<std::string, std::string>> options;  // --name value
  // What saves the energy plot as a picture; none in the program that does not paint, which then
  // hands `plot` to the one that does.
  Command painter = nullptr;
  // What writes a laid-out molecule as a PNG, SVG or PDF file (an error message, empty on
  // success); likewise none in the program that does not paint, which hands `render` over.
  MoleculeWriter moleculeWriter = nullptr;
};

// Runs `command` in the program that paints (kestrova-cli-plot), in place of this one, with the
// same file, output and options (same streams, same exit status). Returns only when that program
// cannot be run.
int runPaintingProgram(const Invocation& inv, std::string_view command);

// False, after the message "kestrova-cli: COMMAND has no option --NAME", when an option is not
// among those allowed.
bool onlyOptions(const Invocation& inv, std::initializer_list<std::string_view> allowed,
                 std::string_view command);

// The --format option of a command that writes rows (table by default); nullopt after the message
// of a usage error.
std::optional<RowFormat> formatOption(const Invocation& inv, std::string_view command);

// One command of the tool: its name, its further arguments as shown in the usage, what it does,
// and how it runs. run returns an exit status; an Error it throws (a file or a number that cannot
// be read or written) is printed and ends it with kFailed.
struct CliCommand {
  std::string_view name;
  std::string_view arguments;
  std::string_view summary;
  int (*run)(const Invocation&);
  std::size_t positionals = 1;  // INPUT and the further arguments
  // Options that take no value (--all): given, they are in Invocation::options with an empty
  // value.
  std::vector<std::string_view> flags = {};
  bool manyInputs = false;  // one or more files, and no further arguments
  // A command whose further arguments may be left off at the end: at most this many positional
  // arguments (at least `positionals`); 0 when it takes exactly `positionals`.
  std::size_t mostPositionals = 0;
};

// Where a command that writes rows writes them: the -o file (written whole or not at all), or
// standard output.
std::unique_ptr<Output> openOutput(const Invocation& inv);

// Runs menu commands in order against a fresh working state, as the window would after start-up;
// their saves write to standard output or to -o. Exit 0 when a save was committed. `prepare`, when
// given, sets what the person would have chosen in a window (a cycle, a size) before the commands
// run.
int runMenuCommands(const Invocation& inv, std::initializer_list<Command> commands,
                    const std::function<void(App&)>& prepare = {});

const std::vector<CliCommand>& commands();

// A bash completion script for the commands, their options and the values of those that take a
// fixed set (--format, --orientation); -o and the files complete as file names.
std::string bashCompletion();

// The tool's main: parses the command line and runs the command; returns the exit status.
int run(int argc, char** argv, Command painter, MoleculeWriter moleculeWriter = nullptr);

}  // namespace kestrova::cli

#include "cli/cli.h"

#include "cli/convergence_command.h"
#include "cli/geometry_commands.h"
#include "cli/gjf_command.h"
#include "cli/scan_profile_command.h"
#include "cli/summary_command.h"
#include "cli/xyz_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <regex>
#include <vector>

#include "output/atomic_file.h"
#include "output/output.h"
#include "parse/errors.h"
#include "parse/file_io.h"
#include "parse/numbers.h"
#include "shell/commands.h"
#include "shell/streamed_commands.h"

namespace kestrova::cli {

namespace {

// The output of a run, noting whether it was committed: the run's exit status says so.
class CountedOutput : public Output {
 public:
  CountedOutput(std::unique_ptr<Output> to, bool& committed)
      : m_to(std::move(to)), m_committed(committed) {}
  void write(std::string_view bytes) override { m_to->write(bytes); }
  void commit() override {
    m_to->commit();
    m_committed = true;
  }

 private:
  std::unique_ptr<Output> m_to;
  bool& m_committed;
};

// The menu command, reading only the end of the log: the tool keeps no line count for later.
void finalCoordinatesOfLog(App& app) {
  if (ChooseInputFile(app)) ReadFinalCoordinatesOfLog(app, LineCounting::OnlyForMessages);
}

int finalCoords(const Invocation& inv) {
  return runMenuCommands(inv, {finalCoordinatesOfLog, SaveABCwithLabels1Click});
}

// The energy commands write their rows as the log is read (the same file as the menu commands
// that fill the grid and save it), so that a log of any length takes little memory. Without an
// energy or a scan point, the saver's gate ends the run without a file: exit 1, with the messages
// on standard error.
int scanEnergies(const Invocation& inv) {
  return runMenuCommands(inv, {WriteScanEnergies});
}

int readCartesian(const Invocation& inv) {
  return runMenuCommands(inv, {ReadABCstandardcartesian1Click, SaveABCwithLabels1Click});
}

int readCsf(const Invocation& inv) {
  return runMenuCommands(inv, {ReadCSFCache1Click, SaveABCwithLabels1Click});
}

int readPdbSpartan(const Invocation& inv) {
  return runMenuCommands(inv, {ReadPDBSpartan1Click, SaveABCwithLabels1Click});
}

int readPdbMercury(const Invocation& inv) {
  return runMenuCommands(
      inv, {ReadCartesianCoordinatesfromENTPDBMercury131Click, SaveABCwithLabels1Click});
}

// The Z-matrix commands as the window runs them, except that after a "not found" message nothing
// is saved: the window would write the grid of an earlier command, which a one-shot run lacks.
void finalZmatrixOfLog(App& app) {
  if (ChooseInputFile(app) && ReadFinalZmatrixOfLog(app, LineCounting::OnlyForMessages))
    SaveZmatrixInput(app, ".com");
}

void gjfZmatrix(App& app) {
  if (ChooseInputFile(app) && ReadGjfZmatrix(app)) SaveZmatrixInput(app, "_zmat.com");
}

int finalZmatrix(const Invocation& inv) {
  return runMenuCommands(inv, {finalZmatrixOfLog});
}

int gjfZmatrixInput(const Invocation& inv) {
  return runMenuCommands(inv, {gjfZmatrix});
}

int usageError(const std::string& text) {
  printMessage("kestrova-cli: " + text);
  return kUsage;
}

int energies(const Invocation& inv) {
  return runMenuCommands(inv, {WriteOptimisationEnergies});
}

int cycleCoords(const Invocation& inv) {
  const auto cycle = parseInt32(inv.extra.at(0));
  if (!cycle) return usageError("the cycle must be a whole number, not \"" + inv.extra[0] + "\"");
  return runMenuCommands(inv, {WriteChosenCycle},
                         [n = *cycle](App& app) { app.Form3.SpinEdit1 = n; });
}

#ifndef KESTROVA_WITHOUT_PLOT
void openPlot(App& app) {
  (void)PlotthePotentialEnergySurface1Click(app);
}

int plot(const Invocation& inv) {
  int width = 934, height = 618;
  for (const auto& [name, value] : inv.options)
    if (name != "size" || !parsePictureSize(value, width, height))
      return usageError("plot takes --size WxH, each side 1 to 8192 pixels");
  // A picture's bytes would only garble a terminal, as with other image tools.
  if (!inv.output && ::isatty(STDOUT_FILENO) == 1)
    return usageError(
        "plot writes a PNG picture: give -o FILE, or send standard output to a file or a pipe");
  if (inv.painter == nullptr) return runPaintingProgram(inv, "plot");
  return runMenuCommands(inv, {ReadGaussianOptLogforPotentialSurface1Click, openPlot, inv.painter},
                         [width, height](App& app) {
                           app.Form3.SurfaceWidth = width;
                           app.Form3.SurfaceHeight = height;
                         });
}
#else
// Built without Qt (KESTROVA_GUI=OFF): there is no painter to run.
int plot(const Invocation&) {
  printMessage("kestrova-cli: plot is not available in this build, which was made without Qt.");
  return kUsage;
}
#endif

// The program that paints, beside this one in a build folder, in libexec/kestrova when installed:
// only `plot` and `render` need Qt, and this program starts without loading it for every other
// command.
constexpr const char* kPlotProgram = "kestrova-cli-plot";

}  // namespace

int runPaintingProgram(const Invocation& inv, std::string_view command) {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  std::string program = (self.parent_path() / kPlotProgram).string();
  const std::filesystem::path installed =
      self.parent_path().parent_path() / "libexec" / "kestrova" / kPlotProgram;
  std::error_code missing;
  if (!std::filesystem::exists(program, missing) && std::filesystem::exists(installed, missing))
    program = installed.string();
  if (ec) {
    printMessage("Cannot find the plot program " + std::string(kPlotProgram) +
                 ": the folder of this program is unknown (" + ec.message() + ").");
    return kFailed;
  }
  std::vector<std::string> args = {program, std::string(command), inv.input};
  if (inv.output) args.insert(args.end(), {"-o", *inv.output});
  // A flag (--labels) is given alone; an option with its value.
  for (const auto& [name, value] : inv.options)
    args.push_back("--" + name + (value.empty() ? "" : "=" + value));
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  ::execv(program.c_str(), argv.data());
  printMessage("Cannot run the plot program " + program + ": " + systemReason(errno) + ".");
  return kFailed;
}

bool onlyOptions(const Invocation& inv, std::initializer_list<std::string_view> allowed,
                 std::string_view command) {
  for (const auto& option : inv.options) {
    bool known = false;
    for (std::string_view a : allowed) known = known || option.first == a;
    if (!known) {
      printMessage("kestrova-cli: " + std::string(command) + " has no option --" + option.first);
      return false;
    }
  }
  return true;
}

namespace {

// Where standard input was copied to, when a command reads it ("-"): messages say "standard
// input" in its place.
std::string g_standardInputCopy;

// Copies standard input into a file without a name in TMPDIR (or /tmp), so that the readers can
// read it from its end or at any offset as they read any file, and gives a path that opens it.
// Left open (and inherited by the plotting program) until the tool ends.
std::optional<std::string> copyStandardInput() {
  const char* tmp = std::getenv("TMPDIR");
  const std::string folder = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
  int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR, 0600);
  if (fd < 0) {
    std::string name = folder + "/kestrova-XXXXXX";
    fd = ::mkstemp(name.data());
    if (fd >= 0) ::unlink(name.c_str());
  }
  if (fd < 0) {
    printMessage("Cannot copy standard input into " + folder + ": " + systemReason(errno) + ".");
    return std::nullopt;
  }
  std::vector<char> buf(1 << 20);
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, buf.data(), buf.size());
    if (n == 0) break;
    if (n < 0 && errno == EINTR) continue;
    const int e = n < 0 ? errno : writeAll(fd, buf.data(), static_cast<std::size_t>(n));
    if (e != 0) {
      printMessage("Cannot copy standard input into " + folder + ": " + systemReason(e) + ".");
      ::close(fd);
      return std::nullopt;
    }
  }
  g_standardInputCopy = "/proc/self/fd/" + std::to_string(fd);
  return g_standardInputCopy;
}

}  // namespace

void printMessage(std::string text) {
  if (!g_standardInputCopy.empty())
    for (std::size_t at = text.find(g_standardInputCopy); at != std::string::npos;
         at = text.find(g_standardInputCopy, at))
      text.replace(at, g_standardInputCopy.size(), "standard input");
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  std::fprintf(stderr, "%s\n", text.c_str());
}

std::unique_ptr<Output> openOutput(const Invocation& inv) {
  if (inv.output) return std::make_unique<AtomicFile>(*inv.output);
  return standardOutput();
}

void CliDialogs::message(const std::string& text) {
  ++messages;
  printMessage(text);
}

void CliDialogs::error(const std::string& text) {
  failed = true;
  printMessage(text);
}

int runMenuCommands(const Invocation& inv, std::initializer_list<Command> commands,
                    const std::function<void(App&)>& prepare) {
  CliDialogs dialogs;
  dialogs.input = inv.input;
  dialogs.saveTarget = inv.output.value_or(std::string(kStandardOutput));

  // The command-line tool leaves no "dirinfo" behind and keeps its working directory.
  App app(dialogs, Environment{false, false});
  bool committed = false;
  app.openOutput = [&committed](const std::string& path) -> std::unique_ptr<Output> {
    if (path == kStandardOutput)
      return std::make_unique<CountedOutput>(standardOutput(), committed);
    return std::make_unique<CountedOutput>(std::make_unique<AtomicFile>(path), committed);
  };
  // The start folder only matters for "dirinfo", which this tool never writes: a current
  // directory that has been removed must not end the run.
  std::error_code ec;
  StartUp(app, std::filesystem::current_path(ec).string());
  if (prepare) prepare(app);
  for (Command c : commands) {
    if (!runCommand(app, c)) break;
  }
  if (dialogs.failed) return kFailed;
  return committed ? kProduced : kNothingFound;
}

namespace {

void usage(std::FILE* to) {
  std::fprintf(to,
               "usage: kestrova-cli COMMAND INPUT [ARGS] [-o OUTPUT]\n"
               "\n"
               "Writes the file the window would save after the command, to standard output or\n"
               "to OUTPUT. Messages and errors go to standard error, one line each.\n"
               "Exit status: 0 output written, 1 nothing to extract, 2 usage error,\n"
               "3 a file or number that could not be read or written, 4 a watched job that\n"
               "ended in an error termination.\n"
               "\n"
               "commands:\n");
  for (const auto& c : commands())
    std::fprintf(to, "  %s %.*s\n      %.*s\n", std::string(c.name).c_str(),
                 static_cast<int>(c.arguments.size()), c.arguments.data(),
                 static_cast<int>(c.summary.size()), c.summary.data());
}

}  // namespace

namespace {

// An option of a command as its usage line names it: "--format table|csv|tsv|json" (a value of
// those), "--frame K" (a value of the person's own) or "--all" (none).
struct UsageOption {
  std::string name;   // without "--"
  std::string value;  // "table|csv|tsv|json", "K" or empty
};

// A command's options, each once, in the order its usage line names them.
std::vector<UsageOption> usageOptions(const CliCommand& c) {
  static const std::regex option(R"(--([a-z][a-z-]*)(?: ([a-z]+(?:\|[a-z]+)+|[A-Z][A-Za-z,.]*))?)");
  std::vector<UsageOption> options;
  const std::string args(c.arguments);
  for (auto it = std::sregex_iterator(args.begin(), args.end(), option);
       it != std::sregex_iterator(); ++it) {
    const std::string name = (*it)[1];
    if (std::none_of(options.begin(), options.end(),
                     [&](const UsageOption& o) { return o.name == name; }))
      options.push_back({name, (*it)[2]});
  }
  return options;
}

}  // namespace

std::string bashCompletion() {
  // Each command's options as its usage line names them: "--format table|csv|tsv|json" offers
  // those values, "--frame K" a value of the person's own, "--all" none.
  std::string names, cases, values;
  std::vector<std::string> valued;
  for (const auto& c : commands()) {
    names += " " + std::string(c.name);
    std::string opts = "-o --help";
    for (const UsageOption& o : usageOptions(c)) {
      const std::string name = "--" + o.name;
      opts += " " + name;
      if (o.value.empty() || std::find(valued.begin(), valued.end(), name) != valued.end())
        continue;
      valued.push_back(name);
      if (o.value.find('|') != std::string::npos) {
        std::string choices = o.value;
        std::replace(choices.begin(), choices.end(), '|', ' ');
        values += "    " + name + ") COMPREPLY=($(compgen -W \"" + choices +
                  "\" -- \"$cur\")); return ;;\n";
      } else {
        values += "    " + name + ") return ;;\n";
      }
    }
    cases += "    " + std::string(c.name) + ") opts=\"" + opts + "\" ;;\n";
  }
  return "# bash completion for kestrova-cli (written by kestrova-cli --bash-completion)\n"
         "_kestrova_cli() {\n"
         "  local cur=\"${COMP_WORDS[COMP_CWORD]}\" prev=\"${COMP_WORDS[COMP_CWORD-1]}\" opts\n"
         "  if [ \"$COMP_CWORD\" -eq 1 ]; then\n"
         "    COMPREPLY=($(compgen -W \"" +
         names.substr(1) +
         " --help --version\" -- \"$cur\"))\n"
         "    return\n"
         "  fi\n"
         "  case \"$prev\" in\n" +
         values +
         "    -o) COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n"
         "  esac\n"
         "  case \"${COMP_WORDS[1]}\" in\n" +
         cases +
         "    *) opts=\"\" ;;\n"
         "  esac\n"
         "  if [[ \"$cur\" == -* ]]; then\n"
         "    COMPREPLY=($(compgen -W \"$opts\" -- \"$cur\"))\n"
         "  else\n"
         "    COMPREPLY=($(compgen -f -- \"$cur\"))\n"
         "  fi\n"
         "}\n"
         "complete -o filenames -F _kestrova_cli kestrova-cli\n";
}

namespace {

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

std::optional<RowFormat> formatOption(const Invocation& inv, std::string_view command) {
  RowFormat format = RowFormat::Table;
  for (const auto& [name, value] : inv.options) {
    if (name != "format") continue;
    const auto f = parseRowFormat(value);
    if (!f) {
      printMessage("kestrova-cli: " + std::string(command) +
                   " takes --format table, csv, tsv or json, not \"" + value + "\"");
      return std::nullopt;
    }
    format = *f;
  }
  return format;
}

const std::vector<CliCommand>& commands() {
  static const std::vector<CliCommand> list = {
      {"final-coords", "LOG",
       "the last \"Standard orientation:\" table of a Gaussian log as a labelled Cartesian "
       "(.abc) file",
       finalCoords},
      {"scan-energies", "LOG",
       "one SCF energy for each point of a relaxed scan in a Gaussian log, as an energy table "
       "(.energy) file",
       scanEnergies},
      {"read-cartesian", "FILE",
       "a plain table of atom lines (label word 3, X Y Z words 6 to 8) as an .abc file",
       readCartesian},
      {"read-csf", "FILE", "the first atom table of a CSF file as an .abc file", readCsf},
      {"read-pdb-spartan", "FILE",
       "the first run of HETATM records of a Spartan PDB file (X Y Z words 6 to 8) as an .abc "
       "file",
       readPdbSpartan},
      {"read-pdb-mercury", "FILE",
       "the first run of HETATM records of a Mercury ENT or PDB file (X Y Z words 7 to 9) as an "
       ".abc file",
       readPdbMercury},
      {"final-zmatrix", "LOG",
       "the last \"Z-MATRIX (ANGSTROMS AND DEGREES)\" table of a Gaussian log as a Z-matrix input "
       "(.com) with variables R, A and D",
       finalZmatrix},
      {"gjf-zmatrix", "GJF",
       "the numeric Z-matrix of a GaussView input as a Z-matrix input (_zmat.com) with variables "
       "R, A and D",
       gjfZmatrixInput},
      {"energies", "LOG",
       "the SCF energy of every optimisation cycle of a Gaussian log as an energy table "
       "(.energy) file; each \"Normal termination\" is announced on standard error",
       energies},
      {"cycle-coords", "LOG N",
       "the geometry of optimisation cycle N of a Gaussian log, in the layout of the plot "
       "window's NAME_opt_N.abc file",
       cycleCoords, 2},
      {"convergence", "LOG [--format table|csv|tsv|json]",
       "one row per \"Converged?\" table of a Gaussian log: the step's SCF energy and its change, "
       "the four convergence criteria with their thresholds, and the predicted change",
       convergence},
      {"watch", "LOG [--format table|csv|tsv|json] [--interval SECONDS]",
       "the rows of convergence, then each new step as the log grows, until its last job ends "
       "(exit 0 after a normal termination, 4 after an error termination)",
       watch},
      {"xyz",
       "LOG [--frame K | --all | --scan-points] [--orientation standard|input]",
       "the geometry of the last orientation table of a Gaussian log (of table K, or of every "
       "table) as XYZ, with the SCF energy computed at it; \"Standard orientation:\" tables, or "
       "\"Input orientation:\" ones when the log has none",
       xyz,
       1,
       {"all", "scan-points"}},
      {"scan-profile", "LOG [--format table|csv|tsv|json]",
       "one row per point of the scan in a Gaussian log (relaxed or rigid): the point, the value "
       "of each scanned coordinate, the SCF energy, the energy above the lowest in kcal/mol, and "
       "whether its optimisation converged or stopped",
       scanProfile},
      {"gjf", "LOG [--frame K] [--route ROUTE] [--title TITLE] [--chk NAME]",
       "a Gaussian input that runs the first job of a log again from its last frame (or frame K, "
       "as xyz numbers them): its Link 0 lines, route, title, charge and multiplicity, the "
       "frame's atoms and its ModRedundant section; refused, with the reason, when the log does "
       "not hold all the job needs",
       gjf},
      {"summary",
       "LOG... [--format table|csv|tsv|json] [--jobs N]",
       "one row per job of each log: its route, charge and multiplicity, atoms, how it ended "
       "(normal, error and the failing link, or none), its optimisation steps and outcome, the "
       "last SCF energy, imaginary and lowest frequencies, zero-point and free energies, cpu and "
       "elapsed seconds; the logs read in parallel (--jobs, default one per core), the rows in "
       "the order given; a file that cannot be read has a row \"unreadable\" (exit 3)",
       summary,
       1,
       {},
       true},
      {"bonds", "LOG [--frame K] [--format table|csv|tsv|json]",
       "the bonds of the last frame of a Gaussian log (or frame K, as xyz numbers them): atoms "
       "closer than the sum of their covalent radii (Cordero et al., 2008) plus 0.45 angstrom and "
       "not closer than 0.40, less the longest bonds of an atom beyond its usual count (H 1, O 2, "
       "B, C and N 4, F 1); one row per bond: atom1 < atom2 from 1, the length in angstrom",
       bonds},
      {"measure",
       "LOG ATOM1 ATOM2 [ATOM3 [ATOM4]] [--frame K]",
       "the distance, angle or dihedral of two, three or four atoms (from 1) of the last frame of "
       "a Gaussian log (or frame K) as one line: \"distance 1-2 0.957200 angstrom\", \"angle "
       "2-1-3 104.5200 degree\", \"dihedral 1-2-3-4 -60.0000 degree\" (IUPAC sign, -180 to 180)",
       measure,
       3,
       {},
       false,
       5},
      {"render",
       "LOG -o FILE.png|svg|pdf [--frame K] [--size WxH] [--view RX,RY,RZ] [--labels]",
       "the molecule of the last frame of a Gaussian log (or frame K) as balls and sticks, turned "
       "about the screen's x, y and z axes by RX, RY and RZ degrees in turn, as a picture of "
       "WxH pixels (default 800x600); SVG and PDF as vector drawings; --labels names the atoms",
       render,
       1,
       {"labels"}},
      {"plot", "LOG -o PLOT.png [--size WxH]",
       "the energy plot of a Gaussian optimisation log as a PNG picture (default 934x618 "
       "pixels), the green line at the middle cycle",
       plot},
  };
  return list;
}

namespace {

// The options a command takes, as its usage line names them; those among its flags take no value.
std::vector<std::string> optionNames(const CliCommand& c) {
  std::vector<std::string> names;
  for (const UsageOption& o : usageOptions(c)) names.push_back(o.name);
  return names;
}

// A usage error in the arguments: the message, then the usage.
bool argumentError(const std::string& message) {
  std::fprintf(stderr, "kestrova-cli: %s\n\n", message.c_str());
  usage(stderr);
  return false;
}

// Parses a command's arguments (after its name) with CLI11: its files, -o, and the options its
// usage line names, before or after the files, as "--name value" or "--name=value". The options
// go to inv.options in the order given, the files (as given) to `positional`. False after the
// message of a usage error.
bool parseArguments(const CliCommand& command, int argc, char** argv, Invocation& inv,
                    std::vector<std::string>& positional) {
  const std::string name(command.name);
  const std::vector<std::string> args(argv, argv + argc);
  const std::vector<std::string> names = optionNames(command);
  const auto isFlag = [&](const std::string& n) {
    return std::find(command.flags.begin(), command.flags.end(), n) != command.flags.end();
  };
  // A value-taking option last, with no value after it.
  if (!args.empty()) {
    const std::string& last = args.back();
    if (last == "-o") return argumentError("-o needs a file name");
    for (const std::string& n : names)
      if (last == "--" + n && !isFlag(n)) return argumentError(last + " needs a value");
  }

  CLI::App app{std::string(command.summary), "kestrova-cli " + name};
  app.set_help_flag();
  app.add_option("inputs", positional)->expected(0, -1);  // counted by the caller
  std::string output;
  app.add_option("-o", output)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  std::vector<std::pair<CLI::Option*, std::vector<std::string>>> values;
  values.reserve(names.size());
  for (const std::string& n : names) {
    values.emplace_back(nullptr, std::vector<std::string>());
    CLI::Option* o = isFlag(n) ? app.add_flag("--" + n)
                               : app.add_option("--" + n, values.back().second)
                                     ->allow_extra_args(false)
                                     ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    values.back().first = o;
  }
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ExtrasError&) {
    // An option the command does not take is named; otherwise there are files too many.
    for (const std::string& a : app.remaining()) {
      if (a.size() > 1 && a.front() == '-') {
        printMessage("kestrova-cli: " + name + " has no option " + a.substr(0, a.find('=')));
        return false;
      }
    }
    return argumentError(name + " takes " + std::string(command.arguments));
  } catch (const CLI::ParseError& e) {
    return argumentError(name + ": " + e.what());
  }
  if (!output.empty()) inv.output = output;
  // In the order given, so that a command that takes the last of a repeated option does.
  std::vector<std::size_t> taken(values.size(), 0);
  for (const CLI::Option* o : app.parse_order()) {
    for (std::size_t k = 0; k < values.size(); ++k) {
      if (values[k].first != o) continue;
      const std::string n = names[k];
      if (isFlag(n))
        inv.options.emplace_back(n, "");
      else if (taken[k] < values[k].second.size())
        inv.options.emplace_back(n, values[k].second[taken[k]++]);
    }
  }
  return true;
}

}  // namespace

int run(int argc, char** argv, Command painter, MoleculeWriter moleculeWriter) {
  if (argc >= 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("kestrova-cli %s\n", KESTROVA_VERSION);
    return kProduced;
  }
  if (argc >= 2 && std::strcmp(argv[1], "--bash-completion") == 0) {
    std::fputs(bashCompletion().c_str(), stdout);
    return kProduced;
  }
  if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    usage(stdout);
    return kProduced;
  }
  if (argc < 3) {
    usage(stderr);
    return kUsage;
  }
  const std::string name = argv[1];
  const CliCommand* command = nullptr;
  for (const auto& c : commands())
    if (c.name == name) command = &c;
  if (command == nullptr) {
    std::fprintf(stderr, "kestrova-cli: unknown command \"%s\"\n\n", name.c_str());
    usage(stderr);
    return kUsage;
  }

  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::printf("usage: kestrova-cli %s %.*s [-o OUTPUT]\n\n%.*s\n", name.c_str(),
                  static_cast<int>(command->arguments.size()), command->arguments.data(),
                  static_cast<int>(command->summary.size()), command->summary.data());
      return kProduced;
    }
  }

  Invocation inv;
  inv.painter = painter;
  inv.moleculeWriter = moleculeWriter;
  std::vector<std::string> positional;
  if (!parseArguments(*command, argc - 2, argv + 2, inv, positional)) return kUsage;
  if (inv.output) {
    inv.output = absolute(*inv.output);
    if (!inv.output) return kFailed;
  }
  const std::size_t most = std::max(command->positionals, command->mostPositionals);
  if (command->manyInputs ? positional.empty()
                          : positional.size() < command->positionals || positional.size() > most) {
    std::fprintf(stderr, "kestrova-cli: %s takes %s\n\n", name.c_str(),
                 std::string(command->arguments).c_str());
    usage(stderr);
    return kUsage;
  }
  // "-": standard input, for a command of one file.
  const auto input = !command->manyInputs && positional.front() == "-"
                         ? copyStandardInput()
                         : absolute(positional.front());
  if (!input) return kFailed;
  inv.input = *input;
  if (command->manyInputs) {
    inv.given = positional;
    for (const std::string& p : positional) {
      const auto a = absolute(p);
      if (!a) return kFailed;
      inv.inputs.push_back(*a);
    }
  } else {
    inv.extra.assign(positional.begin() + 1, positional.end());
  }
  // A file or a number that cannot be read or written ends any command the same way.
  try {
    return command->run(inv);
  } catch (const Error& e) {
    printMessage(e.what());
    return kFailed;
  }
}

}  // namespace kestrova::cli

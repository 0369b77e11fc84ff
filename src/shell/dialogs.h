#pragma once

#include <optional>
#include <string>

namespace kestrova {

// Everything a command may ask of the person using it. The window implements it with real
// dialogs, the tests with a script of answers, the command-line tool with its arguments.
class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // A full path, or nullopt for Cancel.
  virtual std::optional<std::string> chooseOpenFile(const std::string& initialDir) = 0;
  // initialDir may be empty; proposedPath names the proposed file, with its folder.
  virtual std::optional<std::string> chooseSaveFile(const std::string& initialDir,
                                                    const std::string& proposedPath) = 0;
  // Modal; returns when closed.
  virtual void message(const std::string& text) = 0;
  // The error box: what failed, which file and line, and why.
  virtual void error(const std::string& text) = 0;
  // How far a long read has got, in thousandths; a window shows it only when reading takes long.
  virtual void progress(int /*permille*/) {}
  virtual void progressFinished() {}
};

}  // namespace kestrova

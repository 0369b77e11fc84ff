#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/app.h"
#include "shell/dialogs.h"

namespace kestrova::test {

// Dialogs that answer without a script: every open dialog gets `input`, every save dialog
// `saveAnswer` (a path, or nullopt for Cancel). For runs over many inputs, where which questions a
// command asks depends on what it reads. Messages and errors are recorded in order as
// "message: TEXT" and "error: TEXT".
class AnsweringDialogs : public Dialogs {
 public:
  std::string input;
  std::optional<std::string> saveAnswer;
  std::vector<std::string> shown;
  // Called whenever a command reports how far it has read (a test may change the file then).
  std::function<void(int permille)> onProgress;

  std::optional<std::string> chooseOpenFile(const std::string&) override { return input; }
  std::optional<std::string> chooseSaveFile(const std::string&, const std::string&) override {
    return saveAnswer;
  }
  void message(const std::string& text) override { shown.push_back("message: " + text); }
  void error(const std::string& text) override { shown.push_back("error: " + text); }
  void progress(int permille) override {
    if (onProgress) onProgress(permille);
  }

  // The first error box that does not say plainly what failed, or nullopt when every one does.
  // A plain error names the file it is about (the input, or the save target) and is never the
  // text of a failure the commands did not foresee.
  std::optional<std::string> unclearError() const {
    for (const std::string& s : shown) {
      if (s.rfind("error: ", 0) != 0) continue;
      const bool namesFile = s.find(input) != std::string::npos ||
                             (saveAnswer && s.find(*saveAnswer) != std::string::npos);
      const bool unforeseen = s.rfind("error: The command stopped", 0) == 0 ||
                              s.rfind("error: There is not enough memory", 0) == 0;
      if (!namesFile || unforeseen) return s;
    }
    return std::nullopt;
  }
};

// Runs menu commands in order on the file `dialogs.input` after start-up, stopping at the first
// that ends with an error box. An App with Environment{false, false} runs as the command-line tool
// does: no "dirinfo", no change of the current directory.
inline void runCommandsOn(App& app, const std::vector<Command>& commands) {
  StartUp(app, "/");
  for (Command c : commands)
    if (!runCommand(app, c)) break;
}

}  // namespace kestrova::test

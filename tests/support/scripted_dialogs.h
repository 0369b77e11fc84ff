#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "shell/dialogs.h"

namespace kestrova::test {

// Dialogs that answer from a script. Each expected question is queued with its answer; a question
// out of turn, or one left unasked, fails the test. Messages and errors are recorded in order as
// "message: TEXT" and "error: TEXT".
class ScriptedDialogs : public Dialogs {
 public:
  ~ScriptedDialogs() override;

  // The next question is the open dialog; nullopt answers Cancel.
  ScriptedDialogs& open(std::optional<std::string> answer);
  // The next question is the save dialog; nullopt answers Cancel.
  ScriptedDialogs& save(std::optional<std::string> answer);

  std::optional<std::string> chooseOpenFile(const std::string& initialDir) override;
  std::optional<std::string> chooseSaveFile(const std::string& initialDir,
                                            const std::string& proposedPath) override;
  void message(const std::string& text) override;
  void error(const std::string& text) override;

  bool allAnswered() const { return m_script.empty(); }

  std::vector<std::string> shown;          // messages and errors, in order
  std::vector<std::string> openDirs;       // the initial folder of each open dialog
  std::vector<std::string> saveProposals;  // the proposed path of each save dialog
  std::vector<std::string> saveDirs;       // the initial folder of each save dialog

 private:
  struct Step {
    bool isOpen;
    std::optional<std::string> answer;
  };
  std::deque<Step> m_script;
};

}  // namespace kestrova::test

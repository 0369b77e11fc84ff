/*
 * Queues expected questions at the back and answers them from the front, so calls chained on
 * open() and save() must follow the order in which the code under test asks. A question that finds
 * no step of its kind gets nullopt, just as Cancel would, and the caller runs on after the failure
 * is recorded.
 */
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace kestrova::test {

ScriptedDialogs::~ScriptedDialogs() {
  EXPECT_TRUE(m_script.empty()) << m_script.size() << " scripted dialog answer(s) never asked for";
}

ScriptedDialogs& ScriptedDialogs::open(std::optional<std::string> answer) {
  m_script.push_back({true, std::move(answer)});
  return *this;
}

ScriptedDialogs& ScriptedDialogs::save(std::optional<std::string> answer) {
  m_script.push_back({false, std::move(answer)});
  return *this;
}

std::optional<std::string> ScriptedDialogs::chooseOpenFile(const std::string& initialDir) {
  openDirs.push_back(initialDir);
  // A step of the other kind stays queued: after save("a"), an open question fails here, and the
  // destructor fails too unless a save question follows.
  if (m_script.empty() || !m_script.front().isOpen) {
    ADD_FAILURE() << "unexpected open dialog";
    return std::nullopt;
  }
  auto answer = m_script.front().answer;
  m_script.pop_front();
  return answer;
}

std::optional<std::string> ScriptedDialogs::chooseSaveFile(const std::string& initialDir,
                                                           const std::string& proposedPath) {
  saveDirs.push_back(initialDir);
  saveProposals.push_back(proposedPath);
  if (m_script.empty() || m_script.front().isOpen) {
    ADD_FAILURE() << "unexpected save dialog";
    return std::nullopt;
  }
  auto answer = m_script.front().answer;
  m_script.pop_front();
  return answer;
}

void ScriptedDialogs::message(const std::string& text) {
  shown.push_back("message: " + text);
}

void ScriptedDialogs::error(const std::string& text) {
  shown.push_back("error: " + text);
}

}  // namespace kestrova::test

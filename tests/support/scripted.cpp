#include "tests/support/scripted.h"

#include <algorithm>

namespace testsupport {

ScriptedDialogs::ScriptedDialogs() { runtime::setDialogs(this); }
ScriptedDialogs::~ScriptedDialogs() { runtime::setDialogs(nullptr); }

bool ScriptedDialogs::ask(std::string_view question, bool yesIsDefault) {
  questions.emplace_back(question);
  if (answers_.empty()) return yesIsDefault;
  bool a = answers_.front();
  answers_.pop_front();
  return a;
}

bool ScriptedDialogs::escPending() {
  ++escPolls;
  auto it = std::find(escCalls_.begin(), escCalls_.end(), escPolls);
  if (it == escCalls_.end()) return false;
  escCalls_.erase(it);
  return true;
}

ScriptedHost::ScriptedHost() { runtime::setHost(this); }
ScriptedHost::~ScriptedHost() { runtime::setHost(nullptr); }

void ScriptedHost::show(runtime::Screen& screen) {
  shown.push_back(screen.info().module);
  auto it = scripts_.find(screen.info().module);
  if (it != scripts_.end() && !it->second.empty()) {
    Script script = std::move(it->second.front());
    it->second.pop_front();
    script(screen);
  }
  if (!screen.isClosed()) screen.requestClose();
  if (!screen.isClosed()) screen.close();
}

}  // namespace testsupport

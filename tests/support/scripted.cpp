#include "tests/support/scripted.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace testsupport {

ScriptedDialogs::ScriptedDialogs() { runtime::setDialogs(this); }
ScriptedDialogs::~ScriptedDialogs() { runtime::setDialogs(nullptr); }

bool ScriptedDialogs::ask(std::string_view question, bool yesIsDefault) {
  questions.emplace_back(question);
  if (onAsk) onAsk(question);
  if (answers_.empty()) return yesIsDefault;
  bool a = answers_.front();
  answers_.pop_front();
  return a;
}

runtime::Reply ScriptedDialogs::choose(std::string_view question, std::string_view title) {
  questions.emplace_back(question);
  titles.emplace_back(title);
  if (onAsk) onAsk(question);
  if (choices_.empty()) return runtime::Reply::No;
  runtime::Reply c = choices_.front();
  choices_.pop_front();
  return c;
}

void ScriptedDialogs::inform(std::string_view text, std::string_view title) {
  messages.emplace_back(text);
  titles.emplace_back(title);
}

bool ScriptedDialogs::askTitled(std::string_view question, std::string_view title, bool yesIsDefault) {
  titles.emplace_back(title);
  return ask(question, yesIsDefault);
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

void typeInto(runtime::Screen& screen, std::string_view field, std::string_view text) {
  runtime::Field& f = screen.field(field);
  screen.focus(f);
  EXPECT_TRUE(screen.type(f, text)) << field << " refused " << text;
}

void enterValue(runtime::Screen& screen, std::string_view field, std::string_view text,
                std::string_view next) {
  typeInto(screen, field, text);
  screen.focus(screen.field(next));
}

}  // namespace testsupport

#pragma once
// The scripted dialog driver and host: answers questions, records messages and questions,
// presses Esc between records, and drives each screen opened by name with the script
// queued for its module, as a user would.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/call.h"
#include "runtime/dialogs.h"
#include "runtime/screen.h"

namespace testsupport {

class ScriptedDialogs : public runtime::Dialogs {
 public:
  ScriptedDialogs();
  ~ScriptedDialogs() override;

  void message(std::string_view text) override {
    messages.emplace_back(text);
    if (onMessage) onMessage(text);
  }
  // Answers the next queued answer; with none queued, the box's default button.
  bool ask(std::string_view question, bool yesIsDefault) override;
  // Answers the next queued choice; with none queued, No (the box's default button).
  runtime::Reply choose(std::string_view question, std::string_view title) override;
  // Recorded apart from the messages: a notice is no box.
  void notice(std::string_view text) override { notices.emplace_back(text); }
  bool escPending() override;
  void processEvents() override { ++processed; }
  // Recorded as a message, and its title.
  void inform(std::string_view text, std::string_view title) override;
  // Answered as ask(), its title recorded.
  bool askTitled(std::string_view question, std::string_view title, bool yesIsDefault) override;

  void choice(runtime::Reply c) { choices_.push_back(c); }
  void answer(bool yes) { answers_.push_back(yes); }
  void answers(std::initializer_list<bool> list) { answers_.insert(answers_.end(), list); }
  // Esc waits before the n-th call of escPending (counted from 1), once.
  void escAt(int call) { escCalls_.push_back(call); }
  // The last message, or "" when none.
  std::string lastMessage() const { return messages.empty() ? "" : messages.back(); }
  void clear() {
    messages.clear();
    questions.clear();
    notices.clear();
  }

  std::vector<std::string> messages;
  std::vector<std::string> questions;
  std::vector<std::string> notices;
  std::vector<std::string> titles;  // of the boxes with a title of their own, in order
  int escPolls = 0;
  int processed = 0;  // calls of processEvents (a window that would repaint)
  // A step of the test's own run as each question is asked (a second workstation that lets
  // go of its lock meanwhile).
  std::function<void(std::string_view)> onAsk;
  // A look at the screens as each message is shown (what the box is about).
  std::function<void(std::string_view)> onMessage;

 private:
  std::deque<bool> answers_;
  std::deque<runtime::Reply> choices_;
  std::vector<int> escCalls_;
};

// Each screen opened through runtime::call runs the script queued for its module; a
// screen without one is left with Esc (its leave check may keep it open; then it is
// closed outright so a test never hangs).
class ScriptedHost : public runtime::Host {
 public:
  using Script = std::function<void(runtime::Screen&)>;
  ScriptedHost();
  ~ScriptedHost() override;

  void show(runtime::Screen& screen) override;
  void expect(std::string module, Script script) { scripts_[std::move(module)].push_back(std::move(script)); }
  // Modules shown, in order.
  std::vector<std::string> shown;

 private:
  std::map<std::string, std::deque<Script>> scripts_;
};

// The user types into a field: the field takes the focus (the fields before it are
// validated as the focus moves on), then the text; a text that is no value of the field
// fails the test.
void typeInto(runtime::Screen& screen, std::string_view field, std::string_view text);
// The same, and the focus goes on to the next field, as the user tabs on.
void enterValue(runtime::Screen& screen, std::string_view field, std::string_view text,
                std::string_view next);

}  // namespace testsupport

#pragma once
// Every message, question, status-bar text and cancel prompt of the system passes here.
// The program installs the Qt implementation; tests install the scripted driver.
#include <string>
#include <string_view>

namespace runtime {

// The answer of a Yes/No/Cancel box; closing the box is Cancel.
enum class Reply { Yes, No, Cancel };

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // The error message box: warning icon, OK only, titled with the active window's title.
  virtual void message(std::string_view text) = 0;
  // A Yes/No question box; the default button is Yes when yesIsDefault.
  virtual bool ask(std::string_view question, bool yesIsDefault) = 0;
  // A Yes/No/Cancel question box with its own title, exclamation icon and No as default.
  virtual Reply choose(std::string_view question, std::string_view title) = 0;
  // An OK/Cancel box with its own title, exclamation icon and Cancel as default; true on OK.
  // Where no such box is drawn, the Yes/No question with No as default.
  virtual bool confirm(std::string_view text, std::string_view /*title*/) { return ask(text, false); }
  // The information box: its own title, information icon, OK only. Where no such box is
  // drawn, the error message box.
  virtual void inform(std::string_view text, std::string_view /*title*/) { message(text); }
  // A Yes/No question box with its own title and the question icon.
  virtual bool askTitled(std::string_view question, std::string_view /*title*/, bool yesIsDefault) {
    return ask(question, yesIsDefault);
  }
  // A passing notice: no box, nothing to answer; the window shows it for a while (a key a
  // field cannot take, a text its date-time control refuses).
  virtual void notice(std::string_view /*text*/) {}
  // True when Esc waits in the keyboard buffer (consumed by the call).
  virtual bool escPending() = 0;
  // Lets pending user-interface events run during a long loop.
  virtual void processEvents() {}
};

// The installed implementation (a silent one that answers No until one is installed).
Dialogs& dialogs();
void setDialogs(Dialogs* dialogs);

// The cancel prompt of batch loops: when Esc waits, asks "¿Cancela el programa? (S/N)"
// with No as the default and answers true on Yes.
bool cancelPrompt();

// The cancel prompt of a walk that stops at the first cancel: once cancelled, nothing more
// is asked.
class Cancellation {
 public:
  void offer() {
    if (!cancelled_) cancelled_ = cancelPrompt();
  }
  bool cancelled() const { return cancelled_; }

 private:
  bool cancelled_ = false;
};

// Shortcuts.
inline void message(std::string_view text) { dialogs().message(text); }
inline void notice(std::string_view text) { dialogs().notice(text); }
inline bool ask(std::string_view question, bool yesIsDefault = false) {
  return dialogs().ask(question, yesIsDefault);
}
inline Reply choose(std::string_view question, std::string_view title) {
  return dialogs().choose(question, title);
}
inline bool confirm(std::string_view text, std::string_view title) { return dialogs().confirm(text, title); }
// A row of that table (its name in capitals) is locked by another workstation: "<TABLE>
// reservado por otro. ¿Reintenta? (S/N)", Yes the default; true waits on.
inline bool askRetryLocked(std::string_view table) {
  return ask(std::string(table) + "   reservado por otro. ¿Reintenta? (S/N)", true);
}
inline void inform(std::string_view text, std::string_view title) { dialogs().inform(text, title); }

}  // namespace runtime

/*
 * Lets tests run library code that would talk to a user or to the disk. TestDesktop takes the
 * place of the desktop for as long as it lives: calls are recorded in public vectors and answered
 * from fields the test sets beforehand. TempDir supplies a folder for real files and deletes it in
 * its destructor.
 */
#pragma once
// Test helpers of the general library: a scripted desktop and a private temporary folder.
#include <ftw.h>
#include <stdlib.h>
#include <unistd.h>

#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "frame/library/desktop.h"

namespace libtest {

// Construction installs the object and destruction leaves no desktop installed, so keep one alive
// at a time and declare it before objects that use it. Untouched fields play a user who cancels or
// takes the default.
class TestDesktop : public frame::Desktop {
 public:
  TestDesktop() { frame::setDesktop(this); }
  ~TestDesktop() override { frame::setDesktop(nullptr); }

  std::string chooseFile(std::string_view title, std::string_view, std::string_view,
                         const std::vector<frame::FileType>& types) override {
    fileDialogs.push_back(std::string(title));
    offeredTypes = types;
    // An empty queue gives an empty name.
    return next(files);
  }
  std::optional<std::string> choosePrinter() override {
    ++printDialogs;
    return printer;
  }
  int popupMenu(const std::vector<std::string>& bars) override {
    menus.push_back(bars);
    return menuChoice;
  }
  void notify(std::string_view text, std::string_view title) override {
    notices.push_back(std::string(text));
    titles.push_back(std::string(title));
  }
  bool askTitled(std::string_view text, std::string_view title, bool yesIsDefault) override {
    questions.push_back(std::string(text));
    titles.push_back(std::string(title));
    // Queued answers are used up in order; after the last one the caller's own default shows
    // through, which lets a test find out which button is preselected.
    if (answers.empty()) return yesIsDefault;
    bool a = answers.front();
    answers.pop_front();
    return a;
  }
  int askYesNoCancel(std::string_view text, std::string_view title) override {
    questions.push_back(std::string(text));
    titles.push_back(std::string(title));
    return threeWay;
  }
  bool browse(frame::BrowseData& data, bool editable) override {
    // The copy is taken before the edit, so browsed shows the rows as they were offered.
    browsed.push_back(data);
    browsedEditable.push_back(editable);
    if (edit) return edit(data);
    return false;
  }
  int pick(const frame::BrowseData& data) override {
    browsed.push_back(data);
    return picked;
  }
  std::string waitWindow(std::string_view text, bool) override {
    waits.push_back(std::string(text));
    return waitAnswer;
  }
  void editFile(const std::string& path, std::function<std::string()> onF4) override {
    edited.push_back(path);
    // F4 is pressed inside this call, while the caller still regards its editor as open, and what
    // the handler returns is kept as typed text.
    if (pressF4) typed.push_back(onF4());
  }
  void typeKeys(std::string_view keys) override { keysTyped.push_back(std::string(keys)); }
  int startTimer(int ms, std::function<void()> fire) override {
    // Nothing waits for the interval; it is stored only for the test to check. Identifiers start
    // at 1 and are not used again.
    timers[++lastTimer] = {ms, std::move(fire)};
    return lastTimer;
  }
  void stopTimer(int id) override { timers.erase(id); }
  // Fires every armed timer once.
  void fireTimers() {
    // The timers are copied and cleared before the first callback, so a callback may start or stop
    // timers without disturbing the loop. One started meanwhile waits for the next call.
    auto armed = timers;
    timers.clear();
    for (auto& [id, t] : armed) t.second();
  }

  std::deque<std::string> files;
  std::optional<std::string> printer;
  int menuChoice = 0, threeWay = 7, picked = 0;
  std::deque<bool> answers;
  std::string waitAnswer;
  bool pressF4 = false;
  std::function<bool(frame::BrowseData&)> edit;

  std::vector<std::string> fileDialogs, notices, titles, questions, waits, edited, typed, keysTyped;
  std::vector<frame::FileType> offeredTypes;
  std::vector<std::vector<std::string>> menus;
  std::vector<frame::BrowseData> browsed;
  std::vector<bool> browsedEditable;
  std::map<int, std::pair<int, std::function<void()>>> timers;
  int printDialogs = 0, lastTimer = 0;

 private:
  static std::string next(std::deque<std::string>& q) {
    if (q.empty()) return {};
    std::string s = q.front();
    q.pop_front();
    return s;
  }
};

// A fresh folder under /tmp, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    // mkdtemp writes the final name over the X's, so it needs an array it can change and not a
    // literal.
    char tmpl[] = "/tmp/quorvel-lib-XXXXXX";
    path_ = mkdtemp(tmpl);
  }
  ~TempDir() {
    // FTW_DEPTH visits the contents before their folder, which remove needs because it deletes
    // only empty folders. FTW_PHYS does not follow symbolic links, so nothing outside the folder
    // is reached.
    nftw(path_.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 16,
         FTW_DEPTH | FTW_PHYS);
  }
  const std::string& path() const { return path_; }
  // Only joins the path; the file need not exist.
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  std::string write(const std::string& name, const std::string& bytes) const {
    // The unnamed stream is closed at the end of this statement, so the bytes are written out
    // before the path is returned. Binary mode keeps them as given.
    std::ofstream(file(name), std::ios::binary) << bytes;
    return file(name);
  }
  std::string read(const std::string& name) const {
    // A missing file reads as empty text.
    std::ifstream f(file(name), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  }

 private:
  std::string path_;
};

}  // namespace libtest

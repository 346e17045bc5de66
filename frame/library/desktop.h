#pragma once
// What the library asks of the desktop beyond runtime::Dialogs: file and printer choice,
// shortcut menus, titled and three-way questions, browse windows, wait windows, the
// text editor, typed keys and one-shot timers. The Qt layer installs its own; until
// then every choice answers as cancelled and every window as closed at once.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frame/library/value.h"

namespace frame {

// Rows shown in a browse window.
struct BrowseData {
  std::string title = "Reporte";
  std::string font = "Courier New";
  int fontSize = 9;
  int top = 5, left = 5, bottom = 30, right = 60;  // character cells of the font
  std::vector<std::string> columns;
  std::vector<std::vector<Value>> rows;
};

// A file type of the open-file dialog: description and extension.
using FileType = std::pair<std::string, std::string>;

class Desktop {
 public:
  virtual ~Desktop() = default;
  // The open-file dialog; the chosen path, or empty when cancelled.
  virtual std::string chooseFile(std::string_view title, std::string_view label,
                                 std::string_view button, const std::vector<FileType>& types);
  // The print dialog; the printer chosen, nothing when cancelled.
  virtual std::optional<std::string> choosePrinter();
  // A shortcut menu at the pointer; the bar chosen from 1, or 0 (Esc, a click elsewhere).
  virtual int popupMenu(const std::vector<std::string>& bars);
  // A notice in an information box with its title.
  virtual void notify(std::string_view text, std::string_view title);
  // A Yes/No box with its title.
  virtual bool askTitled(std::string_view text, std::string_view title, bool yesIsDefault);
  // Yes/No/Cancel with No preselected: 6 Yes, 7 No, 2 Cancel.
  virtual int askYesNoCancel(std::string_view text, std::string_view title);
  // A browse window, modal. Editable: the user may change cells (true when changed).
  // Picking: Enter chooses the current row, answered as its number from 1 (0 on Esc).
  virtual bool browse(BrowseData& data, bool editable);
  virtual int pick(const BrowseData& data);
  // The wait window: shows the text; with input, waits for one key and answers it.
  virtual std::string waitWindow(std::string_view text, bool input);
  // The text editor on a file, modal; F4 types what the handler answers.
  virtual void editFile(const std::string& path, std::function<std::string()> onF4);
  // Puts keys into the keyboard buffer as if typed ("{F10}").
  virtual void typeKeys(std::string_view keys);
  // A one-shot timer on the user-interface thread; 0 when none can be had.
  virtual int startTimer(int milliseconds, std::function<void()> fire);
  virtual void stopTimer(int id);
};

Desktop& desktop();
void setDesktop(Desktop* desktop);

}  // namespace frame

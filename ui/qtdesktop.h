#pragma once
// The general library's desktop on Qt: the open-file dialog, the print dialog, shortcut
// menus at the pointer, titled boxes, browse and pick windows, the wait window, the text
// editor, typed keys and one-shot timers; and the progress window that mirrors the
// library's.
#include <QObject>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/library/desktop.h"

class QTimer;
class QWidget;

namespace ui {

class QtDesktop : public frame::Desktop {
 public:
  QtDesktop();
  ~QtDesktop() override;
  QtDesktop(const QtDesktop&) = delete;
  QtDesktop& operator=(const QtDesktop&) = delete;

  std::string chooseFile(std::string_view title, std::string_view label, std::string_view button,
                         const std::vector<frame::FileType>& types) override;
  std::optional<std::string> choosePrinter() override;
  int popupMenu(const std::vector<std::string>& bars) override;
  void notify(std::string_view text, std::string_view title) override;
  bool askTitled(std::string_view text, std::string_view title, bool yesIsDefault) override;
  int askYesNoCancel(std::string_view text, std::string_view title) override;
  bool browse(frame::BrowseData& data, bool editable) override;
  int pick(const frame::BrowseData& data) override;
  std::string waitWindow(std::string_view text, bool input) override;
  void editFile(const std::string& path, std::function<std::string()> onF4) override;
  void typeKeys(std::string_view keys) override;
  int startTimer(int milliseconds, std::function<void()> fire) override;
  void stopTimer(int id) override;

  // The test seam: once a menu, dialog or box of ours runs its own event loop, the seam
  // gets it and answers it in place of a user (it must close it).
  using ModalSeam = std::function<void(QWidget& modal)>;
  void setModalSeam(ModalSeam seam) { seam_ = std::move(seam); }

 private:
  void arm(QWidget& modal);
  int table(frame::BrowseData& data, bool editable, bool picking);

  ModalSeam seam_;
  QObject owner_;  // parent of the timers
  std::map<int, QTimer*> timers_;
  int lastTimer_ = 0;
};

// Mirrors every progress window the library makes in a Qt progress dialog over parent.
void installProgressWindow(QWidget* parent);

}  // namespace ui

/*
 * Supplies the fallback Desktop, which works without windows: choices come back as nothing chosen,
 * while messages and questions go to the runtime dialogs. Callers reach the current one through
 * desktop(), and setDesktop swaps it for the whole process.
 */
#include "frame/library/desktop.h"

#include "runtime/dialogs.h"

namespace frame {

std::string Desktop::chooseFile(std::string_view, std::string_view, std::string_view,
                                const std::vector<FileType>&) {
  return {};
}
std::optional<std::string> Desktop::choosePrinter() { return std::nullopt; }
int Desktop::popupMenu(const std::vector<std::string>&) { return 0; }
void Desktop::notify(std::string_view text, std::string_view) { runtime::message(text); }
bool Desktop::askTitled(std::string_view text, std::string_view, bool yesIsDefault) {
  return runtime::ask(text, yesIsDefault);
}
int Desktop::askYesNoCancel(std::string_view text, std::string_view) {
  // The runtime question has two answers, so this fallback does not return 2 for Cancel.
  return runtime::ask(text, false) ? 6 : 7;
}
bool Desktop::browse(BrowseData&, bool) { return false; }
int Desktop::pick(const BrowseData&) { return 0; }
std::string Desktop::waitWindow(std::string_view, bool) { return {}; }
void Desktop::editFile(const std::string&, std::function<std::string()>) {}
void Desktop::typeKeys(std::string_view) {}
int Desktop::startTimer(int, std::function<void()>) { return 0; }
void Desktop::stopTimer(int) {}

namespace {
Desktop*& installed() {
  static Desktop plain;
  static Desktop* current = &plain;
  return current;
}
}  // namespace

Desktop& desktop() { return *installed(); }
void setDesktop(Desktop* d) {
  static Desktop plain;
  // Only the pointer is kept, so the caller's object must outlive its use; null restores a plain
  // Desktop.
  installed() = d ? d : &plain;
}

}  // namespace frame

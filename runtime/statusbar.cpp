#include "runtime/statusbar.h"

namespace runtime {

void StatusBar::setMessage(std::string_view text) {
  message_ = std::string(text);
  changed();
}
void StatusBar::setMode(std::string_view word) {
  mode_ = std::string(word);
  changed();
}
void StatusBar::setModeEnabled(bool enabled) {
  modeEnabled_ = enabled;
  changed();
}
void StatusBar::setVisible(bool visible) {
  visible_ = visible;
  changed();
}

StatusBar& statusBar() {
  static StatusBar bar;
  return bar;
}

}  // namespace runtime

#pragma once
// The status bar shared by all screens: panel 1 the mode word, panel 2 the message.
#include <functional>
#include <string>
#include <string_view>

namespace runtime {

class StatusBar {
 public:
  void setMessage(std::string_view text);  // an empty text clears panel 2
  // A message no screen owns: it stays when the screen that wrote it closes (where the
  // labels of a run went, told as the run's window goes).
  void setLastingMessage(std::string_view text);
  const std::string& message() const { return message_; }
  void setMode(std::string_view word);  // " Insertar", " Modificar", " Eliminar"
  const std::string& mode() const { return mode_; }
  void setModeEnabled(bool enabled);
  bool modeEnabled() const { return modeEnabled_; }
  void setVisible(bool visible);
  bool visible() const { return visible_; }

  // The open screen that the panels speak for from now on: a message or mode word written
  // while it is active is its own, and goes when it closes (release), unless another was
  // written over it meanwhile.
  void setOwner(const void* screen) { owner_ = screen; }
  void release(const void* screen);

  // The view that mirrors it (the Qt status bar); called after every change.
  void setObserver(std::function<void()> observer) { observer_ = std::move(observer); }

 private:
  void changed() {
    if (observer_) observer_();
  }
  std::string message_, mode_;
  bool modeEnabled_ = false, visible_ = false;
  const void* owner_ = nullptr;
  const void* messageOwner_ = nullptr;
  const void* modeOwner_ = nullptr;
  std::function<void()> observer_;
};

StatusBar& statusBar();

}  // namespace runtime

#pragma once
// What shows an open screen to the user: the program installs the Qt host, tests the
// scripted one; without either, a screen closes as soon as it is shown.
namespace runtime {

class Screen;

class Host {
 public:
  virtual ~Host() = default;
  // Runs the user interaction of an open, activated screen until it closes.
  virtual void show(Screen& screen) = 0;
  // The model changed in a way the view should mirror (values, visibility, focus).
  virtual void refresh(Screen&) {}
  // The screen's menu bar timer was armed (50 ms after an activation). `loaded`: the screen
  // built its menu directly at this, its first, activation, and the bar shows it meanwhile.
  virtual void armMenuTimer(Screen& screen, bool loaded);
  // Help was asked for at a topic (0: the help file without a topic).
  virtual void showHelp(Screen& screen, int topic) { (void)screen, (void)topic; }
};
Host& host();
void setHost(Host* host);

}  // namespace runtime

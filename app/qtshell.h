#pragma once
// The start-up's shell on the Qt main window.
#include <memory>

#include "frame/startup/startup.h"

namespace ui {
class MainWindow;
class QtHost;
class StartProgress;
}  // namespace ui

namespace app {

// The width of the screen the program starts on.
int primaryScreenWidth();

class QtShell : public frame::Shell {
 public:
  QtShell(ui::MainWindow& window, ui::QtHost& host);
  ~QtShell() override;

  int screenWidth() const override;
  void setMainWindow(const std::string& title, const std::string& fontFamily, int points) override;
  void setIcon(const std::string& icon) override;
  void showWallpaper() override;
  void setHelpFile(const std::string& path) override;
  void setShutdownHandler(std::function<void()> handler) override;
  void runEventLoop() override;
  void processEvents() override;
  void showProgress(const db::ProgressBoard::Shown& shown) override;
  void endProgress() override;
  void restoreMenus() override;
  void clearMainWindow() override;

 private:
  ui::MainWindow& window_;
  ui::QtHost& host_;
  std::unique_ptr<ui::StartProgress> progress_;
};

}  // namespace app

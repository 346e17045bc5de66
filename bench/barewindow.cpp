// A bare Qt main window, the start-up benchmark's baseline: the application, one main window
// shown, the event loop until the window has been painted once, the end. The program's run
// ends the same way: its label screen is painted before it closes.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

namespace {

class Window : public QMainWindow {
 protected:
  void paintEvent(QPaintEvent* event) override {
    QMainWindow::paintEvent(event);
    QTimer::singleShot(0, qApp, &QApplication::quit);
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  Window window;
  window.setWindowTitle("Quorvel");
  window.resize(800, 600);
  window.show();
  return application.exec();
}

// A bare Qt main window, the start-up benchmark's baseline: the application, one main window
// shown, the event loop until the window is up, the end.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QMainWindow window;
  window.setWindowTitle("Quorvel");
  window.resize(800, 600);
  window.show();
  QTimer::singleShot(0, &application, &QApplication::quit);
  return application.exec();
}

// A bare Qt main window, the start-up benchmark's baseline: the application, one main window
// of the program's size with a gradient wallpaper and a label on it, the event loop until the
// label has been painted once, the end. The program's run ends the same way: its label
// screen is painted before it closes.
#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMainWindow>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

class Wallpaper : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QLinearGradient g(rect().topLeft(), rect().bottomLeft());
    g.setColorAt(0, QColor(16, 48, 96));
    g.setColorAt(1, QColor(160, 192, 224));
    p.fillRect(rect(), g);
  }
};

// Painted after the wallpaper under it: the window is whole once this has been drawn.
class Label : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent* event) override {
    QLabel::paintEvent(event);
    QTimer::singleShot(0, qApp, &QApplication::quit);
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QMainWindow window;
  window.setWindowTitle("Quorvel");
  auto* wallpaper = new Wallpaper;
  auto* layout = new QVBoxLayout(wallpaper);
  layout->addWidget(new Label("Etiquetas de Precios"), 0, Qt::AlignCenter);
  window.setCentralWidget(wallpaper);
  window.resize(1024, 700);
  window.show();
  return application.exec();
}

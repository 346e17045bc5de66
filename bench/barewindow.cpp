// A bare Qt main window, the start-up benchmark's baseline, painting what the program's start
// paints: the application, a main window maximised over the screen's room with a wallpaper
// (a gradient, rows of faint labels and a name), a menu bar of three pads and a status bar of
// two panels, and over it a window of its own with the label screen's widgets (five captions,
// two lists, three lines, four buttons with pictures of its own drawing), the event loop until that window has
// been painted once, the end. The program's run ends the same way: its label screen is
// painted before it closes. Both are drawn as cheaply as Qt allows (the gradient band by band,
// the labels from one picture, the name at a size the glyph cache holds).
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>

namespace {

class Wallpaper : public QWidget {
 public:
  Wallpaper() : tile_(80, 44, QImage::Format_ARGB32_Premultiplied) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    tile_.fill(Qt::transparent);
    QPainter t(&tile_);
    t.setRenderHint(QPainter::Antialiasing);
    t.setPen(Qt::NoPen);
    t.setBrush(QColor(255, 255, 255, 24));
    t.drawRoundedRect(QRectF(tile_.rect()), 6, 6);
    name_.setBold(true);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const int w = width(), h = height();
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(16, 48, 96));
    sky.setColorAt(1, QColor(160, 192, 224));
    for (int top = 0; top < h; top += kBand) p.fillRect(0, top, w, std::min(kBand, h - top), sky);
    for (int row = 0; 40 + row * 90 < h; ++row)
      for (int left = (row % 2) * 60; left < w; left += 120) p.drawImage(left, 40 + row * 90, tile_);
    name_.setPixelSize(std::clamp(h / 10, 24, 64));
    p.setFont(name_);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(255, 255, 255, 70));
    p.drawText(rect(), Qt::AlignCenter, "Bare");
  }

 private:
  static constexpr int kBand = 64;
  QImage tile_;
  QFont name_;
};

// Ends the run on the loop's turn after it has been painted: the window is whole then.
class Screen : public QDialog {
 public:
  explicit Screen(QWidget* parent) : QDialog(parent) {}

 protected:
  void paintEvent(QPaintEvent* event) override {
    QDialog::paintEvent(event);
    QTimer::singleShot(0, qApp, &QApplication::quit);
  }
};

// A button's picture, drawn here as the program draws its own: a frame and a mark of a colour.
QIcon picture(const QColor& colour, int mark) {
  QPixmap p(22, 22);
  p.fill(Qt::transparent);
  QPainter d(&p);
  d.setRenderHint(QPainter::Antialiasing);
  d.setPen(QPen(Qt::black, 1.2));
  d.setBrush(colour);
  d.drawRoundedRect(QRectF(3, 3 + mark, 16, 14 - mark), 2, 2);
  d.drawEllipse(QPointF(11, 8 + mark / 2.0), 3, 3);
  return QIcon(p);
}

QMenu* pad(QMenuBar* bar, const QString& title, const QStringList& bars) {
  QMenu* m = bar->addMenu(title);
  for (const QString& b : bars) m->addAction(b);
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setFont(QFont("Liberation Sans", 13));
  QMainWindow window;
  window.setWindowTitle("Bare");
  window.setCentralWidget(new Wallpaper);
  pad(window.menuBar(), "&Acciones", {"Confirmar", "Cerrar", "Panel Id On/Off"});
  pad(window.menuBar(), "&Ver", {"Primero", "Anterior", "Siguiente", "Ultimo"});
  pad(window.menuBar(), "A&yuda", {"Contenido"});
  for (int stretch : {0, 1}) {
    auto* panel = new QLabel;
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setMinimumWidth(90);
    window.statusBar()->addWidget(panel, stretch);
  }
  // Maximised, or where no window manager does it, over the screen's room.
  window.showMaximized();
  const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
  if (window.frameGeometry().width() < room.width() || window.frameGeometry().height() < room.height())
    window.setGeometry(room);

  auto* screen = new Screen(&window);
  screen->setWindowTitle("Bare screen");
  QPalette colours = screen->palette();
  colours.setColor(QPalette::Window, QColor(112, 96, 104));
  colours.setColor(QPalette::WindowText, Qt::white);
  screen->setPalette(colours);
  auto* grid = new QGridLayout(screen);
  const QStringList captions = {"Selección", "Precios con vigencia", "En Listas", "a", "Formato"};
  for (int row = 0; row < captions.size(); ++row) grid->addWidget(new QLabel(captions[row]), row, 0);
  auto* choice = new QComboBox;
  choice->addItems({"De una Lista Seleccionada", "Precios que Cambian a una Fecha", "Documento"});
  grid->addWidget(choice, 0, 1);
  grid->addWidget(new QLineEdit("04/01/2027"), 1, 1);
  for (int row : {2, 3}) {
    auto* line = new QLineEdit(row == 2 ? "1" : "99");
    line->setAlignment(Qt::AlignRight);
    grid->addWidget(line, row, 1);
  }
  auto* format = new QComboBox;
  format->addItems({"Gondola", "Precio"});
  grid->addWidget(format, 4, 1, Qt::AlignLeft);
  auto* buttons = new QHBoxLayout;
  for (int b = 0; b < 4; ++b)
    buttons->addWidget(new QPushButton(picture(QColor::fromHsv(b * 80, 160, 220), b), QString()));
  buttons->addStretch();
  grid->addLayout(buttons, 5, 0, 1, 3);
  grid->setColumnStretch(2, 1);
  screen->resize(560, 206);
  screen->move(room.center() - QPoint(280, 103));
  screen->show();
  return application.exec();
}

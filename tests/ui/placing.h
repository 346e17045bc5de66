#pragma once
// Screens in their windows as the program draws them on the screen the test program was
// built for (tests/ui/screensize.cpp): the program's font for the screen's width, the main
// window over the whole screen; and where a field stands beside or under another.
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <string>

#include "frame/startup/startup.h"
#include "runtime/statusbar.h"
#include "tests/ui/window.h"
#include "ui/mainwindow.h"

namespace uitest {

class ProgramWindows : public WindowTest {
 protected:
  static QSize screenSize() { return QGuiApplication::primaryScreen()->size(); }
  // As the program starts: its font for the screen's width, the main window over the whole
  // screen with its menu bar and status bar.
  void asTheProgramStarts() {
    QApplication::setFont(ui::mappedFont("MS Sans serif", frame::fontPointsForWidth(screenSize().width())));
    window_->showWallpaper(true);
    runtime::statusBar().setVisible(true);
    window_->layout()->activate();
    QApplication::processEvents();
  }

  // The page a field stands on brought to the front, as the view shows it.
  static void front(ui::ScreenDialog& d, const char* field) {
    const std::string& page = d.screen().field(field).page();
    if (page.empty() || !d.pages()) return;
    auto* stack = d.pages()->findChild<QStackedWidget*>();
    stack->setCurrentWidget(d.pages()->findChild<QWidget*>(QString::fromStdString("page:" + page)));
    QApplication::processEvents();
  }
  // Where a widget, or a field's widget, stands in its window.
  static QRect at(ui::ScreenDialog& d, const QWidget* w) {
    return w ? QRect(w->mapTo(&d, QPoint(0, 0)), w->size()) : QRect();
  }
  static QRect at(ui::ScreenDialog& d, const char* field) {
    front(d, field);
    return at(d, d.editorFor(d.screen().field(field)));
  }
  // The caption drawn for a field.
  static QLabel* captionOf(ui::ScreenDialog& d, const char* field) {
    QWidget* editor = d.editorFor(d.screen().field(field));
    for (auto* label : d.findChildren<QLabel*>())
      if (label->buddy() == editor) return label;
    return nullptr;
  }
  // The room between two values of a line: the layout's spacing twice over and a letter.
  static int near(ui::ScreenDialog& d) { return 2 * d.style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing) +
                                                d.fontMetrics().horizontalAdvance('W'); }
  // `second` stands on the line of `first`, right after it (or after `between`, a button
  // of its cell), and after its own caption when it has one.
  static void expectBeside(ui::ScreenDialog& d, const char* first, const char* second,
                           const QWidget* between = nullptr) {
    SCOPED_TRACE(std::string(second) + " beside " + first);
    const QRect a = at(d, first), b = at(d, second);
    ASSERT_TRUE(a.isValid() && b.isValid());
    QRect lead = b;
    if (QLabel* caption = captionOf(d, second)) {
      lead = at(d, caption);
      EXPECT_GT(b.left(), lead.right()) << "after its caption";
      EXPECT_LE(b.left() - lead.right(), near(d)) << "close to its caption";
    }
    const int right = between ? at(d, between).right() : a.right();
    EXPECT_GT(lead.left(), right) << "after it";
    EXPECT_LE(lead.left() - right, near(d)) << "close to it";
    for (const QRect& r : {lead, b})
      EXPECT_TRUE(a.top() <= r.center().y() && r.center().y() <= a.bottom()) << "on its line";
  }
  // Each pair's second value beside its first.
  template <class Pairs>
  static void expectEachBeside(ui::ScreenDialog& d, const Pairs& pairs) {
    for (const auto& [first, second] : pairs) expectBeside(d, first, second);
  }
  // `second` stands right under `first`, at its left edge, on the next line.
  static void expectUnder(ui::ScreenDialog& d, const char* first, const char* second) {
    SCOPED_TRACE(std::string(second) + " under " + first);
    const QRect a = at(d, first), b = at(d, second);
    ASSERT_TRUE(a.isValid() && b.isValid());
    EXPECT_EQ(b.left(), a.left());
    EXPECT_GT(b.top(), a.bottom());
    EXPECT_LT(b.top() - a.bottom(), a.height()) << "on the next line";
  }
  // Tab from each field goes to the next of the list.
  void expectTabs(ui::ScreenDialog& d, const std::vector<const char*>& order) {
    click(d.editorFor(d.screen().field(order.front())));
    for (std::size_t i = 1; i < order.size(); ++i) {
      press(Qt::Key_Tab);
      EXPECT_EQ(focus(), d.editorFor(d.screen().field(order[i]))) << "Tab from " << order[i - 1];
    }
  }
};

}  // namespace uitest

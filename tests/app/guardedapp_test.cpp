// An error thrown while Qt delivers an event is shown, and the program goes on.
#include <gtest/gtest.h>

#include <QEvent>
#include <QLoggingCategory>
#include <QObject>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/guardedapp.h"
#include "tests/support/scripted.h"

namespace {

class Thrower : public QObject {
 public:
  int delivered = 0;
  bool event(QEvent* e) override {
    if (e->type() != QEvent::User) return QObject::event(e);
    if (++delivered == 1) throw std::runtime_error("No se pudo escribir etiquetas.xlsx");
    return true;
  }
};

TEST(GuardedApplication, AnErrorInAnEventIsShownAndTheNextEventIsDelivered) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char name[] = "app_guard_test";
  char* argv[] = {name, nullptr};
  app::GuardedApplication application(argc, argv);
  testsupport::ScriptedDialogs dialogs;
  Thrower target;
  QEvent first(QEvent::User), second(QEvent::User);
  EXPECT_FALSE(QCoreApplication::sendEvent(&target, &first));
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{"No se pudo escribir etiquetas.xlsx"});
  EXPECT_TRUE(QCoreApplication::sendEvent(&target, &second));
  EXPECT_EQ(target.delivered, 2);
}

std::vector<std::string> heard;
void record(QtMsgType, const QMessageLogContext& context, const QString& text) {
  heard.push_back(std::string(context.category ? context.category : "") + ": " + text.toStdString());
}

class Making : public app::DisplayRequired {
 public:
  using DisplayRequired::made;
};

// Qt's lines while the application is made are held back, since a start that fails says only
// its own; once it is made, they are said as Qt would have said them, with their category.
TEST(GuardedApplication, QtsLinesWhileItIsMadeAreSaidOnceItIsMade) {
  static const QLoggingCategory category("qt.qpa.prueba");
  heard.clear();
  const QtMessageHandler before = qInstallMessageHandler(record);
  {
    Making making;
    qCWarning(category) << "primera";
    qCInfo(category) << "segunda";
    EXPECT_EQ(heard, std::vector<std::string>{});
    making.made();
    EXPECT_EQ(heard, (std::vector<std::string>{"qt.qpa.prueba: primera", "qt.qpa.prueba: segunda"}));
    qCWarning(category) << "tercera";
  }
  qInstallMessageHandler(before);
  EXPECT_EQ(heard.back(), "qt.qpa.prueba: tercera");
}

}  // namespace

// Every value a window of the program shows and never takes in, by one rule: the header's (the
// company title, the user, the workstation, the branch, the date) and every line only shown.
// Filled with a text of its declared width in the widest capitals, each shows it whole or shows
// its start ending in "…", whole in its tooltip, and never a letter cut through; each stands
// wholly in its window, over no caption or value of the header. A header value of its declared
// width in the font's ordinary capitals shows whole wherever the window has the room to grow;
// every header's date shows the workstation's day as every other does, "99/99/99".
#include <QLabel>
#include <QLineEdit>
#include <map>

#include "runtime/settings.h"
#include "tests/ui/layout.h"
#include "ui/screenparts.h"

namespace {

using namespace layouttest;

constexpr QChar kEllipsis(0x2026);

// A value of the header, told by its place or its tooltip.
bool inHeader(const runtime::Field& f) {
  if (f.place().header) return true;
  for (const char* tip : {"Nombre de la Empresa", "Nombre de Usuario para Norv", "Nombre de la Estación de Trabajo",
                          "Sucursal Activa", "Fecha del Puesto"})
    if (f.tooltipText() == tip) return true;
  return false;
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// A value shown: what it holds whole, and the widget that shows it.
struct Shown {
  std::string name;
  QWidget* widget;
  QString whole;
  bool header;
  int places;  // a header value's declared places (0: none to judge)
};

// What the widget draws: a label's text; a line's text, or where it is cut, what it draws of it.
QString drawn(const QWidget* w) {
  if (const auto* label = qobject_cast<const QLabel*>(w)) return label->text();
  if (const auto* typed = dynamic_cast<const ui::detail::TypedLine*>(w)) return typed->drawn();
  if (const auto* line = qobject_cast<const QLineEdit*>(w)) return line->text();
  return {};
}

// Whether what the widget draws stands whole in it: no letter cut through.
bool drawnWhole(const QWidget* w, const QString& shown) {
  const int text = w->fontMetrics().horizontalAdvance(shown);
  if (const auto* typed = dynamic_cast<const ui::detail::TypedLine*>(w)) return typed->widthHolding(text) <= typed->width();
  return text <= w->contentsRect().width();
}

// Every value the window shows and never takes in, on the page in front.
std::vector<Shown> valuesShown(ui::ScreenDialog& d) {
  std::vector<Shown> out;
  std::set<const QWidget*> seen;
  const auto& s = d.screen();
  for (const auto& f : s.fields()) {
    QWidget* w = d.editorFor(f);
    if (!w || f.isHidden() || !f.isDisplayOnly() || f.spec().type != db::Type::Text) continue;
    if (!qobject_cast<QLabel*>(w) && !qobject_cast<QLineEdit*>(w)) continue;
    seen.insert(w);
    const int places = static_cast<int>(f.textRoom());
    out.push_back({f.name(), w, QString::fromStdString(trimmed(f.str())), inHeader(f), inHeader(f) ? places : 0});
  }
  // The user header's own, and a title the screen shows without a field of its own.
  const auto& u = s.user;
  const std::pair<const char*, std::pair<std::string, int>> own[] = {
      {"title", {s.hasUserHeader ? u.title : s.title, runtime::UserHeader::kTitlePlaces}},
      {"userName", {u.userName, runtime::UserHeader::kNamePlaces}},
      {"workstation", {u.workstation, runtime::UserHeader::kWorkstationPlaces}},
      {"branchName", {u.branchName, runtime::UserHeader::kBranchShown}}};
  for (const auto& [name, value] : own) {
    auto* w = d.findChild<QLabel*>(name);
    if (!w || seen.count(w)) continue;
    out.push_back({name, w, QString::fromStdString(trimmed(value.first)), true, value.second});
  }
  return out;
}

class Headers : public Program {
 protected:
  // The company title, the user's and the branch's names.
  void name(const QString& title, const QString& user, const QString& branch) {
    db_->exec("UPDATE EMPRES SET Des_empres = '" + title.toStdString() + "'");
    db_->exec("UPDATE USUARI SET UsuaNom = '" + user.toStdString() + "'");
    db_->exec("UPDATE SUCU SET SucuNom = '" + branch.toStdString() + "'");
  }
  // Shows whole, or its start ending in "…" with the whole in its tooltip; no letter cut.
  static void judgeShown(const Shown& v) {
    const QString shown = drawn(v.widget);
    SCOPED_TRACE(v.name + " shows \"" + shown.toStdString() + "\" of \"" + v.whole.toStdString() + "\"");
    EXPECT_TRUE(drawnWhole(v.widget, shown)) << "no letter cut through, in " << v.widget->width();
    if (shown == v.whole) return;
    ASSERT_TRUE(shown.endsWith(kEllipsis)) << "cut without \"…\"";
    EXPECT_TRUE(v.whole.startsWith(shown.chopped(1))) << "its start";
    EXPECT_TRUE(v.widget->toolTip().split('\n').contains(v.whole)) << "whole in its tooltip: " << v.widget->toolTip().toStdString();
  }
  // Wholly in its window, over no other caption or value of the window; a header value right
  // after its caption.
  static void judgePlace(const Shown& v, ui::ScreenDialog& d) {
    const QRect mine = at(v.widget, d);
    EXPECT_TRUE(d.rect().contains(mine)) << v.name << " runs past the window's edge";
    if (!v.header) return;
    for (const QLabel* caption : d.findChildren<QLabel*>()) {
      if (caption->buddy() != v.widget || !caption->isVisible()) continue;
      const QRect before = at(caption, d);
      EXPECT_NEAR(before.center().y(), mine.center().y(), 2) << v.name << " on its caption's line";
      EXPECT_GE(mine.left(), before.right()) << v.name << " after its caption";
      EXPECT_LE(mine.left() - before.right(), 2 * d.style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing))
          << v.name << " right after its caption \"" << caption->text().toStdString() << "\"";
    }
    for (const QWidget* other : d.findChildren<QWidget*>()) {
      if (other == v.widget || !other->isVisible() || (!qobject_cast<const QLabel*>(other) && !qobject_cast<const QLineEdit*>(other)))
        continue;
      if (other->isAncestorOf(v.widget) || v.widget->isAncestorOf(other)) continue;
      EXPECT_FALSE(mine.intersects(at(other, d))) << v.name << " over " << other->objectName().toStdString() << " \""
                                                   << drawn(other).toStdString() << "\"";
    }
  }
};

TEST_F(Headers, EveryValueShownHoldsItsPlacesOrShowsItsStartEndingInAnEllipsis) {
  widenEveryName(*db_);
  name(QString(40, 'W'), QString(10, 'W'), QString(25, 'W'));
  std::map<std::string, std::map<std::string, QFont>> fonts;  // per screen, its header values' fonts
  for (const auto& module : screens()) {
    SCOPED_TRACE(module);
    showing(module, [&](ui::ScreenDialog& d) {
      // Every text it only shows, of its declared width in the widest capitals.
      for (auto& f : d.screen().fields())
        if (f.isDisplayOnly() && f.spec().type == db::Type::Text)
          f.load(std::string(std::clamp<std::size_t>(f.textRoom(), 1, ui::detail::kWidestLine), 'W'));
      d.sync();
      QApplication::processEvents();
      // Each page's lines with the page in front.
      std::set<std::string> pages;
      for (auto& f : d.screen().fields()) {
        if (f.page().empty() || !pages.insert(f.page()).second) continue;
        front(d, f);
        for (const Shown& v : valuesShown(d))
          if (v.widget->isVisible() && !v.header) judgeShown(v), judgePlace(v, d);
      }
      for (const Shown& v : valuesShown(d)) {
        if (!v.widget->isVisible()) continue;
        judgeShown(v);
        judgePlace(v, d);
        if (v.header && v.places > 0) fonts[module][v.name] = v.widget->font();
      }
      // The title stands in sight whatever the window's other values show (the product's name
      // here is as long as it, and as wide).
      const runtime::Field* titleField = d.screen().findField(runtime::Screen::kTitleName);
      if (const QWidget* title = titleField ? d.editorFor(*titleField)
                                            : d.screen().hasUserHeader ? d.findChild<QLabel*>("title") : nullptr) {
        EXPECT_TRUE(title->isVisible() && !drawn(title).isEmpty()) << "the company title shown";
      }
      // The header's date: the user header's, or a field of the header's.
      std::vector<const QWidget*> dates;
      if (auto* date = d.findChild<QLabel*>("date")) dates.push_back(date);
      for (const auto& f : d.screen().fields())
        if (f.place().header && f.spec().type == db::Type::Date && d.editorFor(f)) dates.push_back(d.editorFor(f));
      for (const QWidget* date : dates) {
        if (!date->isVisible()) continue;
        EXPECT_EQ(drawn(date).toStdString(), runtime::formatShortDate(db::Date::today())) << date->objectName().toStdString();
        EXPECT_TRUE(drawnWhole(date, drawn(date))) << date->objectName().toStdString();
      }
    });
  }
  // Of their declared places in the font's ordinary capitals: whole where the window could grow.
  for (const auto& [module, shown] : fonts) {
    SCOPED_TRACE(module + " in ordinary capitals");
    // Each in its own font: the title's, the names'.
    auto fontOf = [&](std::initializer_list<const char*> names) {
      for (const char* n : names)
        if (shown.count(n)) return shown.at(n);
      return QApplication::font();
    };
    name(ordinaryText(fontOf({"titulo", "title"}), runtime::UserHeader::kTitlePlaces),
         ordinaryText(fontOf({"userName", "UsuaNom"}), runtime::UserHeader::kNamePlaces),
         ordinaryText(fontOf({"branchName", "SucuNom"}), runtime::UserHeader::kBranchShown));
    showing(module, [&](ui::ScreenDialog& d) {
      QApplication::processEvents();
      for (const Shown& v : valuesShown(d)) {
        if (!v.header || !v.widget->isVisible() || !shown.count(v.name) || v.whole.size() > v.places) continue;
        SCOPED_TRACE(v.name);
        judgeShown(v);
        if (!roomWide(d, *window_)) {
          EXPECT_EQ(drawn(v.widget), v.whole) << "its declared places, in a window of " << d.width() << " with room to grow";
        }
      }
    });
  }
}

}  // namespace

#pragma once
// What a record's window and its model show at one moment, for telling what a step changed:
// every field's text and value, every grid's cells as shown and its rows as kept, where the
// keyboard and the record's focus are, the page in front and the mode word.
#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <optional>
#include <string>
#include <vector>

#include "runtime/screen.h"
#include "screens/maintenance/maintenance.h"
#include "tests/ui/records_values.h"
#include "ui/screendialog.h"

namespace roadtest {

// What a widget shows of its value.
inline QString shownBy(const QWidget* w) {
  if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
  if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
  if (auto* c = qobject_cast<const QCheckBox*>(w)) return c->isChecked() ? "[x]" : "[ ]";
  if (auto* g = qobject_cast<const QGroupBox*>(w)) {
    for (const QRadioButton* r : g->findChildren<QRadioButton*>())
      if (r->isChecked()) return r->text();
    return QString();
  }
  if (auto* m = qobject_cast<const QPlainTextEdit*>(w)) return m->toPlainText();
  if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
  return QString();
}

struct Scene {
  struct Shown {
    std::string name;
    QString text;  // what its widget shows (none: it has no widget)
    bool enabled = false;
    db::Value value;
    friend bool operator==(const Shown&, const Shown&) = default;
  };
  struct Rows {
    std::string name;
    std::vector<QStringList> cells;  // as the view shows them, an open editor's text included
    std::vector<runtime::Grid::Row> rows;  // as the grid keeps them
    friend bool operator==(const Rows&, const Rows&) = default;
  };
  std::vector<Shown> fields;
  std::vector<Rows> grids;
  std::string keyboard;  // the field or the grid's cell the window's keyboard is in
  std::string focus;     // the record's: its level, row and field
  int page = -1;
  QString mode;
  bool gone = false;  // the window has closed
};

// Where the window's keyboard is: a field's widget, a grid's cell, or another widget.
inline std::string keyboardOf(ui::ScreenDialog& d) {
  QWidget* w = d.focusWidget();
  if (!w) return "nowhere";
  for (const runtime::Field& f : d.screen().fields())
    if (QWidget* e = d.editorFor(f); e && (e == w || e->isAncestorOf(w))) return "the field " + f.name();
  for (const runtime::Grid& g : d.screen().grids()) {
    QTableView* v = d.viewFor(g);
    if (!v || (v != w && !v->isAncestorOf(w))) continue;
    const QModelIndex at = v->currentIndex();
    return "the grid " + g.name() + " at row " + std::to_string(at.row()) + ", column " + std::to_string(at.column());
  }
  if (auto* b = qobject_cast<QPushButton*>(w)) return "the button " + b->toolTip().toStdString();
  return std::string("a ") + w->metaObject()->className();
}

inline Scene sceneOf(ui::ScreenDialog& d, const QString& mode) {
  Scene out;
  out.mode = mode;
  if (d.finished()) {
    out.gone = true;
    return out;
  }
  runtime::Screen& s = d.screen();
  for (const runtime::Field& f : s.fields()) {
    QWidget* e = d.editorFor(f);
    out.fields.push_back({f.name(), e ? shownBy(e) : QString("<none>"), e && e->isEnabled(), f.value()});
  }
  for (const runtime::Grid& g : s.grids()) {
    Scene::Rows r{g.name(), {}, {}};
    if (QTableView* v = d.viewFor(g)) {
      const QAbstractItemModel* m = v->model();
      for (int row = 0; row < m->rowCount(); ++row) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c) {
          const QModelIndex at = m->index(row, c);
          if (auto* open = qobject_cast<QLineEdit*>(v->indexWidget(at)))
            cells << open->text();
          else if (auto* list = qobject_cast<QComboBox*>(v->indexWidget(at)))
            cells << list->currentText();
          else
            cells << at.data().toString();
        }
        r.cells.push_back(cells);
      }
    }
    for (int row = 0; row < g.rowCount(); ++row) r.rows.push_back(g.row(row));
    out.grids.push_back(std::move(r));
  }
  out.keyboard = keyboardOf(d);
  if (auto* m = dynamic_cast<screens::MaintenanceScreen*>(&s)) {
    out.focus = m->currentLevel().table() + (m->currentLevel().isChild() && !m->currentLevel().single
                                                 ? " row " + std::to_string(m->currentRow())
                                                 : std::string()) +
                ", " + (m->focused() ? m->focused()->name() : std::string("no field"));
  }
  out.page = d.pages() ? d.pages()->currentIndex() : -1;
  return out;
}

// What differs from one scene to the next, in words; the fields named in `free` are left out,
// and which fields take input where `enabled` is false (that follows a value given back).
inline std::vector<std::string> differences(const Scene& a, const Scene& b, const std::vector<std::string>& free = {},
                                            bool keyboard = true, bool enabled = true) {
  std::vector<std::string> out;
  if (a.gone || b.gone) {
    if (a.gone != b.gone) out.push_back("the window closed");
    return out;
  }
  for (std::size_t i = 0; i < a.fields.size() && i < b.fields.size(); ++i) {
    const Scene::Shown &x = a.fields[i], &y = b.fields[i];
    if (std::find(free.begin(), free.end(), x.name) != free.end()) continue;
    if (x.text != y.text)
      out.push_back(x.name + " shows \"" + x.text.toStdString() + "\", then \"" + y.text.toStdString() + "\"");
    if (x.value != y.value) out.push_back(x.name + " holds another value");
    if (enabled && x.enabled != y.enabled) out.push_back(x.name + (y.enabled ? " takes input" : " takes no input"));
  }
  for (std::size_t i = 0; i < a.grids.size() && i < b.grids.size(); ++i) {
    const Scene::Rows &x = a.grids[i], &y = b.grids[i];
    if (x.cells != y.cells) {
      std::string was, now;
      for (std::size_t r = 0; r < std::max(x.cells.size(), y.cells.size()); ++r) {
        const QString p = r < x.cells.size() ? x.cells[r].join('|') : QString("-");
        const QString q = r < y.cells.size() ? y.cells[r].join('|') : QString("-");
        if (p != q) {
          was = p.toStdString();
          now = q.toStdString();
          break;
        }
      }
      out.push_back("the grid " + x.name + " shows \"" + was + "\", then \"" + now + "\"");
    }
    if (x.rows != y.rows) out.push_back("the grid " + x.name + " keeps other rows");
  }
  if (keyboard && a.keyboard != b.keyboard) out.push_back("the keyboard goes from " + a.keyboard + " to " + b.keyboard);
  if (keyboard && a.focus != b.focus) out.push_back("the record's focus goes from " + a.focus + " to " + b.focus);
  if (keyboard && a.page != b.page)
    out.push_back("the page goes from " + std::to_string(a.page) + " to " + std::to_string(b.page));
  if (a.mode != b.mode) out.push_back("the mode goes from \"" + a.mode.toStdString() + "\" to \"" + b.mode.toStdString() + "\"");
  return out;
}

}  // namespace roadtest

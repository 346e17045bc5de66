// A pick list's declaration, its construction, START and Agregar.
#include "screens/picklist/picklist.h"

#include <algorithm>
#include <stdexcept>
#include <variant>

#include "db/capitals.h"
#include "db/schema.h"
#include "runtime/call.h"
#include "runtime/dialogs.h"
#include "screens/picklist/filters.h"

namespace screens {
using picklist::endsWith;
using picklist::isTextFilter;

namespace {

// Reads the filter's spec when no width is declared, so resolve must have typed the filters
// before.
int patternWidth(const PickFilter& f) { return f.patternWidth > 0 ? f.patternWidth : f.spec->width; }

runtime::ScreenInfo pickListInfo(runtime::ScreenInfo info) {
  info.kind = runtime::ScreenKind::PickList;
  info.background = kPickListBackground;
  return info;
}

// The caption tells how a filter compares, so one that shows neither sign is refused when the list
// is built. Checks, filters marked like and those with a from are exempt. Spaces at the end do not
// matter.
const std::vector<PickFilter>& checked(const std::vector<PickFilter>& filters) {
  for (const auto& f : filters)
    if (f.check.empty() && !isTextFilter(f) && !f.from && !endsWith(f.caption, ">="))
      throw std::invalid_argument("pick-list filter caption ends neither in \">=\" nor \"::\": " +
                                  f.caption);
  return filters;
}

// Cuts at the last dot: "GRUPOS.ProdGrupCo" gives "ProdGrupCo", and a name without a dot stays
// whole.
std::string_view shortName(std::string_view name) {
  auto dot = name.rfind('.');
  return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

// A declared type wins over the schema. Otherwise "GRUPOS.ProdGrupCo" is looked up in GRUPOS, and
// a bare name in the list's own table; a column that is not found stops the construction.
db::Spec resultSpec(const PickListSpec& s, const PickResult& r) {
  if (r.spec) return *r.spec;
  std::string_view table = s.table, name = r.name;
  if (auto dot = name.find('.'); dot != std::string_view::npos) {
    table = name.substr(0, dot);
    name = name.substr(dot + 1);
  }
  const db::TableDef* t = db::schema().table(table);
  const db::ColumnDef* c = t ? t->column(name) : nullptr;
  if (!c)
    throw std::logic_error(s.info.module + ": no column " + std::string(table) + "." +
                           std::string(name));
  return c->spec;
}

// Every LIKE of the statement carries the escape clause.
void checkEscapes(const PickListSpec& s) {
  std::string upper = db::asciiCapitals(s.sql);
  const std::string clause = std::string("? ") + kLikeEscape;
  // Any number of spaces may stand between LIKE and its mark, but exactly one between the mark and
  // the clause. The search runs on capitals, so a lower-case "like" is found too.
  for (auto at = upper.find("LIKE"); at != std::string::npos; at = upper.find("LIKE", at + 4)) {
    auto next = upper.find_first_not_of(' ', at + 4);
    if (next == std::string::npos || upper.compare(next, clause.size(), clause) != 0)
      throw std::logic_error(s.info.module + ": a LIKE without " + kLikeEscape);
  }
}

// Types every filter, result column and grid column of the declaration; answers each grid
// column's result column (from 1; 0 for a computed one).
std::vector<int> resolve(PickListSpec& s) {
  checkEscapes(s);
  // The result columns are typed first, because filters and grid columns without a type of their
  // own borrow it from them.
  for (auto& r : s.columns) r.spec = resultSpec(s, r);
  // Compares names without their table, and the first match wins when two tables bring the same
  // column name.
  auto result = [&s](std::string_view name) {
    for (std::size_t i = 0; i < s.columns.size(); ++i)
      if (shortName(s.columns[i].name) == shortName(name)) return static_cast<int>(i) + 1;
    return 0;
  };
  // A filter with no type takes that of the result column it names, or else of the one that shares
  // its name. A filter on a column outside the SELECT must therefore declare its type.
  for (auto& f : s.filters) {
    if (f.spec) continue;
    int i = result(f.column.empty() ? f.name : f.column);
    if (i == 0) throw std::logic_error(s.info.module + ": filter " + f.name + " has no type");
    f.spec = s.columns[i - 1].spec;
  }
  // For wselgrup, whose SELECT gives name then code and whose grid shows code then name, this
  // answers {2, 1}.
  std::vector<int> sources;
  for (auto& c : s.grid) {
    int i = c.column.empty() ? 0 : result(c.column);
    if (!c.column.empty() && i == 0)
      throw std::logic_error(s.info.module + ": no result column " + c.column);
    if (!c.spec) {
      if (i == 0) throw std::logic_error(s.info.module + ": column" + c.caption + "has no type");
      c.spec = s.columns[i - 1].spec;
    }
    sources.push_back(i);
  }
  return sources;
}

}  // namespace

// The statement's name is built before module is moved into the screen info; the other way round
// it would be made from a moved-from string.
PickListSpec pickListSpec(std::string module, std::string caption, std::string programName,
                          int number) {
  PickListSpec s;
  // The list reads through its screen's statement number 2.
  s.statement = {db::asciiCapitals(module), runtime::statementPrefix(runtime::ScreenKind::PickList, number) + "2"};
  s.info = runtime::screenInfo(runtime::ScreenKind::PickList, std::move(module), std::move(caption),
                               std::move(programName), number);
  return s;
}

// Moves the first parameter's filter into the paging. From {ProdGrupCo, ProdGrupDe} only
// ProdGrupDe stays in params, and the constructor puts the key's binding back in front, so the
// values still meet the statement's marks in order. The params must be set before this call.
void pageByKey(PickListSpec& spec, std::string key) {
  if (spec.params.empty() || spec.params.front().filter.empty())
    throw std::logic_error(spec.info.module + ": no filter to page " + key + " from");
  std::string from = std::move(spec.params.front().filter);
  spec.params.erase(spec.params.begin());
  // The start is the filter's value; a value of its own is never read.
  spec.paging = PickPaging{.after = {std::move(key)}, .start = {db::Value{}}, .from = {std::move(from)}};
}

// The name is copied out first because the factory takes over the spec. The factory keeps that
// spec and builds each list from a copy, so one opening cannot change the declaration for the
// next.
void registerPickList(PickListSpec spec) {
  std::string module = spec.info.module;
  runtime::registerScreen(std::move(module), [spec = std::move(spec)] {
    return std::make_unique<PickList>(spec);
  });
}

// resolve works on spec_ in place, so spec_ must be declared before sources_ in the class. From
// here on the filters, result columns and grid columns all have a type, and the body reads them
// without testing.
PickList::PickList(PickListSpec spec)
    : Screen(pickListInfo(spec.info)), spec_(std::move(spec)), sources_(resolve(spec_)) {
  // Without a declared page, one row more than is shown: 9 rows give a page of 10.
  if (spec_.page <= 0) spec_.page = spec_.rows + 1;
  if (!info().plain) addTitleField();
  for (const auto& d : spec_.shown) addField(d.name, d.spec).label(d.caption).mask(d.mask).displayOnly();
  for (const auto& f : checked(spec_.filters)) {
    auto& field = addField(f.name, *f.spec).label(f.caption).mask(f.mask).capitals(f.capitals).at(f.place);
    // A filter filled from an argument is shown but cannot be typed in.
    if (f.argument >= 0) field.displayOnly();
    if (!f.choices.empty()) field.control(runtime::Control::Combo).choices(f.choices);
    if (!f.check.empty()) field.control(runtime::Control::Check).choices(f.check);
    if (f.initial) field.initial(*f.initial).reset();
    filters_.push_back(&field);
    // Recorded after the initial value is set, so that leaving an untouched filter requests no
    // reload. filters_, lastLoaded_ and spec_.filters share the same index.
    lastLoaded_.push_back(field.value());
  }
  if (!info().plain)
    addField(kProgramField, db::text(31)).displayOnly().initial(info().programName);

  std::vector<runtime::GridColumn> columns;
  std::vector<runtime::GridBand> bands;
  for (const auto& c : spec_.grid) {
    columns.push_back({c.caption, *c.spec, c.mask, c.helpTopic, c.width, c.hidden, c.selectsText, c.opensNarrow});
    // One typed empty value per grid column: it serves as the current row before any is taken, and
    // as the empty result in loadStep.
    empty_.push_back(db::emptyValue(*c.spec));
    const int at = static_cast<int>(columns.size()) - 1;
    if (c.band.empty()) continue;
    // Neighbouring columns with the same band caption share one band. A band at column 2 with
    // count 1 grows when column 3 names it too, as 2 + 1 = 3; after a gap a new band begins.
    if (!bands.empty() && bands.back().caption == c.band && bands.back().first + bands.back().count == at)
      ++bands.back().count;
    else
      bands.push_back({c.band, at, 1});
  }
  current_ = empty_;
  std::string name = spec_.gridName.empty() ? "S" + info().className + "S1" : spec_.gridName;
  auto& grid = addGrid(std::move(name), std::move(columns));
  grid.setPageRows(spec_.page);
  grid.setBands(std::move(bands));

  // The bindings keep the order of the params, which must be that of the marks in the statement.
  for (const auto& p : spec_.params) {
    Binding b;
    if (!p.filter.empty()) {
      for (std::size_t i = 0; i < spec_.filters.size(); ++i)
        if (spec_.filters[i].name == p.filter) b.filter = static_cast<int>(i);
      if (b.filter < 0) throw std::invalid_argument("no pick-list filter " + p.filter);
      const PickFilter& f = spec_.filters[b.filter];
      // A check box is bound as its value, even if its caption ends like a text filter's.
      b.pattern = f.check.empty() && isTextFilter(f);
      b.width = patternWidth(f);
      // Escapes may make the pattern longer than the column: bound as it is.
      b.spec = b.pattern ? db::text(0) : *f.spec;
    } else {
      b.argument = p.argument;
      b.spec = p.spec;
    }
    bindings_.push_back(b);
  }
  // Each paging key must be a result column, since the next page starts from values read there. A
  // key with a from filter keeps that filter's index, any other keeps -1.
  if (spec_.paging) {
    for (const auto& name : spec_.paging->after) {
      int column = 0;
      for (std::size_t i = 0; i < spec_.columns.size(); ++i)
        if (shortName(spec_.columns[i].name) == shortName(name)) column = static_cast<int>(i) + 1;
      if (column == 0) throw std::logic_error(info().module + ": no result column " + name + " to page by");
      pagingColumns_.push_back(column);
      const std::size_t k = pagingFrom_.size();
      int from = -1;
      if (k < spec_.paging->from.size() && !spec_.paging->from[k].empty()) {
        for (std::size_t i = 0; i < spec_.filters.size(); ++i)
          if (spec_.filters[i].name == spec_.paging->from[k]) from = static_cast<int>(i);
        if (from < 0) throw std::invalid_argument("no pick-list filter " + spec_.paging->from[k]);
      }
      pagingFrom_.push_back(from);
      Binding b;
      b.spec = *spec_.columns[column - 1].spec;
      // The k-th key goes in at place k, so several keys keep their order ahead of the other
      // parameters.
      bindings_.insert(bindings_.begin() + static_cast<std::ptrdiff_t>(k), b);  // their marks come first
    }
  }

  // Must come after the bindings are complete and before the first plan, which takes its sizes
  // from likes_ and searches_ and its own copy of bindings_.
  findSearches();
  // The walk as declared.
  plans_.push_back({.form = {.trimmed = std::vector<bool>(likes_.size(), false),
                             .unestimated = std::vector<bool>(likes_.size(), false),
                             .ranged = std::vector<bool>(searches_.size(), false)},
                    .bindings = bindings_});

  standardButtons();
  const bool adds = !spec_.addTarget.empty() || spec_.add;
  // The button raises the same event as F6 below, so both end in agregar.
  if (adds) addButton({"Agregar", "Agregar", "agregar", "", [this] { runEvent("'AGREGAR'"); }});

  if (!info().plain) {
    onEvent("START", [this] { start(); });
    addUserEvent("Panel Id On/Off", "'PANEL ID ON/OFF'", [this] {
      togglePanel();
      refreshPoint();
    }, runtime::Key::F2);
  }
  // The row is taken before anything is handed back. The values go to the parameters from
  // firstReturned on: with firstReturned 1 and returns {0, 2}, parameter 1 gets grid column 0 and
  // parameter 2 gets column 2. Parameters the caller did not pass are skipped.
  onEvent("ENTER", [this] {
    takeCurrent();  // the row highlighted, also when the view moved it (a click, a sort)
    markChosen();
    for (std::size_t k = 0; k < spec_.returns.size(); ++k) {
      std::size_t arg = spec_.firstReturned + k;
      if (arg < paramCount()) param(arg) = current_.at(spec_.returns[k]);
    }
    close();
  });
  if (adds) addUserEvent("Agregar", "'AGREGAR'", [this] { agregar(); }, runtime::Key::F6);
}

// An index out of range throws, a negative one included.
runtime::Field& PickList::filter(int i) { return *filters_.at(i); }

runtime::Field& PickList::filter(std::string_view name) {
  for (auto* f : filters_)
    if (f->name() == name) return *f;
  throw std::out_of_range("no pick-list filter " + std::string(name));
}

// Identity counts here, not the name; -1 tells focus that the field is no filter.
int PickList::filterIndex(const runtime::Field& field) const {
  for (std::size_t i = 0; i < filters_.size(); ++i)
    if (filters_[i] == &field) return static_cast<int>(i);
  return -1;
}

// At least one, so that no load asks for zero rows and no page key stands still.
int PickList::pageRows() const { return std::max(1, list().pageRows()); }

// START: company title, hidden program-name panel, tooltips, colour, the Agregar right.
void PickList::start() {
  loadTitle();
  auto& titleField = field(kTitleField);
  titleField.load(title);
  titleField.setTooltip("Nombre de la Empresa");
  setPanelVisible(false);
  const bool accents = spec_.accentedTooltips;
  const std::pair<const char*, const char*> tips[] = {
      {"Agregar", "Ingresar Datos"},
      {"Confirmar", "Confirmar el Item Seleccionado"},
      {"Salir", accents ? "Vuelve al Diálogo Anterior" : "Vuelve al Dialogo Anterior"},
      {"Renovar", "Refrescar Pantalla"},
      {"Ayuda", accents ? "Ayuda sobre este Diálogo" : "Ayuda sobre este Dialogo"},
  };
  for (const auto& [id, text] : tips)
    if (auto* b = button(id)) b->tooltip = text;
  setBackground(kPickListBackground);
  if (spec_.right) {
    // A missing answer grants nothing.
    std::int64_t menu = spec_.right->menu, option = spec_.right->option, granted = 0;
    runtime::call("ptienepermiso", {&menu, &option, &granted});
    // Only the answer 1 grants. Hiding the button does not stop F6, which is why agregar tests
    // granted_ again.
    granted_ = granted == 1;
    if (auto* b = button("Agregar")) b->visible = granted_;
  }
  if (spec_.onStart) spec_.onStart();
  started();
}

// Arguments the caller left out leave their fields as they are. Text is put in capitals where the
// filter asks for it; other types are loaded unchanged.
void PickList::showArguments() {
  for (const auto& d : spec_.shown)
    if (static_cast<std::size_t>(d.argument) < paramCount()) field(d.name).load(param(d.argument));
  for (std::size_t i = 0; i < filters_.size(); ++i) {
    const PickFilter& f = spec_.filters[i];
    if (f.argument < 0 || static_cast<std::size_t>(f.argument) >= paramCount()) continue;
    const db::Value& v = param(f.argument);
    const auto* text = std::get_if<std::string>(&v);
    filters_[i]->load(text && f.capitals ? db::Value(db::toCapitals(*text)) : v);
  }
}

// Empties the returned parameters beforehand where the list asks for it, so that leaving without a
// choice does not hand back the caller's old values.
void PickList::loadStep() {
  showArguments();
  if (!spec_.resultStartsEmpty) return;
  for (std::size_t k = 0; k < spec_.returns.size(); ++k) {
    std::size_t arg = spec_.firstReturned + k;
    if (arg < paramCount()) param(arg) = empty_.at(spec_.returns[k]);
  }
}

void PickList::firstActivation() {
  Screen::firstActivation();  // the menu, then START
  if (isClosed()) return;
  // Such a list opens on its first enterable filter with a reload pending, which runs when the
  // user moves on to the list.
  if (spec_.fillsLater) {
    request_ = 1;
    listFocused_ = false;
    for (int i = 0; i < filterCount(); ++i)
      if (filters_[i]->enterable()) return focusFilter(i);
    return;
  }
  reload(0);
  listFocused_ = true;
}

void PickList::releaseStatements() {
  // A pending reload is dropped first, since the screen no longer needs the rows.
  request_ = 0;
  // The list's cursor stays open while the list is shown, read as it scrolls.
  for (Plan& p : plans_) {
    // A plan may not have all of its statements, so null ones are skipped.
    for (db::Statement* s : {p.first, p.whole, p.windows[0], p.windows[1]})
      if (s) s->release();
    for (const Plan::Bounded& b : p.bounded) b.read->release();
  }
  list().clear();
  // What the counts held for a load that now does not come goes back once idle.
  if (db::Connection* c = db::defaultConnection()) c->holdSettings(false);
}


void PickList::agregar() {
  // granted_ may be false only where spec_.right is set, because the refusal is read through it.
  if (!granted_) {
    runtime::message(spec_.right->refusal);
    return;
  }
  if (std::string refusal = addRefusal(); !refusal.empty()) {
    runtime::message(refusal);
    return;
  }
  const std::string target = addModule();
  // A screen that is not there opens nothing: the call says so, and the list stays as it
  // was, its cursor open on the rows still to come.
  if (!spec_.add && !runtime::isRegistered(target)) {
    runtime::call(target);
    return;
  }
  if (spec_.addForgetsFocus) {
    setFocus(nullptr);
    listFocused_ = false;
    focusedFilter_ = -1;
  }
  // The list reloads afterwards; its cursor need not stay open under the other screen.
  if (reading_ && spec_.addReloads) reading_->release();
  // Passed by reference, so they must outlive the call; whatever the screen writes into them is
  // dropped.
  std::int64_t zero = 0;
  std::string blank;
  if (spec_.add) {
    spec_.add();
  } else {
    switch (spec_.addArgument) {
      case AddArgument::None: runtime::call(target); break;
      case AddArgument::Zero: runtime::call(target, {&zero}); break;
      case AddArgument::Blank: runtime::call(target, {&blank}); break;
      // Hands on the parameters before firstReturned, by reference: with firstReturned 2,
      // parameters 0 and 1. The other screen may change them, and the fields then show the new
      // values.
      case AddArgument::Fixed: {
        std::vector<runtime::Ref> refs;
        for (std::size_t i = 0; i < static_cast<std::size_t>(spec_.firstReturned) && i < paramCount(); ++i)
          std::visit([&refs](auto& v) { refs.push_back(&v); }, param(i));
        runtime::call(target, runtime::Args(std::move(refs)));
        showArguments();  // what the screen handed back
        break;
      }
    }
  }
  if (!spec_.addReloads) return;
  // 2 reloads around the current row, 1 from the top.
  request_ = spec_.addKeepsPosition ? 2 : 1;
  refreshPoint();
}

}  // namespace screens

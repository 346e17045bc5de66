#include "screens/picklist/picklist.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <variant>

#include "db/capitals.h"
#include "db/schema.h"
#include "runtime/call.h"
#include "runtime/dialogs.h"
#include "runtime/statusbar.h"

namespace screens {
namespace {

bool endsWith(std::string_view s, std::string_view tail) {
  std::string_view t = db::rtrim(s);
  return t.size() >= tail.size() && t.substr(t.size() - tail.size()) == tail;
}

bool isTextFilter(const PickFilter& f) { return f.like || endsWith(f.caption, "::"); }

int patternWidth(const PickFilter& f) { return f.patternWidth > 0 ? f.patternWidth : f.spec->width; }

runtime::ScreenInfo pickListInfo(runtime::ScreenInfo info) {
  info.kind = runtime::ScreenKind::PickList;
  info.background = kPickListBackground;
  return info;
}

const std::vector<PickFilter>& checked(const std::vector<PickFilter>& filters) {
  for (const auto& f : filters)
    if (f.check.empty() && !isTextFilter(f) && !f.from && !endsWith(f.caption, ">="))
      throw std::invalid_argument("pick-list filter caption ends neither in \">=\" nor \"::\": " +
                                  f.caption);
  return filters;
}

std::string_view shortName(std::string_view name) {
  auto dot = name.rfind('.');
  return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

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
  for (auto& r : s.columns) r.spec = resultSpec(s, r);
  auto result = [&s](std::string_view name) {
    for (std::size_t i = 0; i < s.columns.size(); ++i)
      if (shortName(s.columns[i].name) == shortName(name)) return static_cast<int>(i) + 1;
    return 0;
  };
  for (auto& f : s.filters) {
    if (f.spec) continue;
    int i = result(f.column.empty() ? f.name : f.column);
    if (i == 0) throw std::logic_error(s.info.module + ": filter " + f.name + " has no type");
    f.spec = s.columns[i - 1].spec;
  }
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

namespace {
bool chose = false;
}  // namespace

bool lastPickChose() { return chose; }

PickListSpec pickListSpec(std::string module, std::string caption, std::string programName,
                          int number) {
  PickListSpec s;
  // The list reads through its screen's statement number 2.
  s.statement = {db::asciiCapitals(module), runtime::statementPrefix(runtime::ScreenKind::PickList, number) + "2"};
  s.info = runtime::screenInfo(runtime::ScreenKind::PickList, std::move(module), std::move(caption),
                               std::move(programName), number);
  return s;
}

void pageByKey(PickListSpec& spec, std::string key) {
  if (spec.params.empty() || spec.params.front().filter.empty())
    throw std::logic_error(spec.info.module + ": no filter to page " + key + " from");
  std::string from = std::move(spec.params.front().filter);
  spec.params.erase(spec.params.begin());
  // The start is the filter's value; a value of its own is never read.
  spec.paging = PickPaging{.after = {std::move(key)}, .start = {db::Value{}}, .from = {std::move(from)}};
}

void registerPickList(PickListSpec spec) {
  std::string module = spec.info.module;
  runtime::registerScreen(std::move(module), [spec = std::move(spec)] {
    return std::make_unique<PickList>(spec);
  });
}

PickList::PickList(PickListSpec spec)
    : Screen(pickListInfo(spec.info)), spec_(std::move(spec)), sources_(resolve(spec_)) {
  if (spec_.page <= 0) spec_.page = spec_.rows + 1;
  if (!info().plain) addField(kTitleField, db::text(40)).displayOnly();
  for (const auto& d : spec_.shown) addField(d.name, d.spec).label(d.caption).mask(d.mask).displayOnly();
  for (const auto& f : checked(spec_.filters)) {
    auto& field = addField(f.name, *f.spec).label(f.caption).mask(f.mask).capitals(f.capitals).at(f.place);
    if (f.argument >= 0) field.displayOnly();
    if (!f.choices.empty()) field.control(runtime::Control::Combo).choices(f.choices);
    if (!f.check.empty()) field.control(runtime::Control::Check).choices(f.check);
    if (f.initial) field.initial(*f.initial).reset();
    filters_.push_back(&field);
    lastLoaded_.push_back(field.value());
  }
  if (!info().plain)
    addField(kProgramField, db::text(31)).displayOnly().initial(info().programName);

  std::vector<runtime::GridColumn> columns;
  std::vector<runtime::GridBand> bands;
  for (const auto& c : spec_.grid) {
    columns.push_back({c.caption, *c.spec, c.mask, c.helpTopic, c.width, c.hidden, c.selectsText});
    empty_.push_back(db::emptyValue(*c.spec));
    const int at = static_cast<int>(columns.size()) - 1;
    if (c.band.empty()) continue;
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

  for (const auto& p : spec_.params) {
    Binding b;
    if (!p.filter.empty()) {
      for (std::size_t i = 0; i < spec_.filters.size(); ++i)
        if (spec_.filters[i].name == p.filter) b.filter = static_cast<int>(i);
      if (b.filter < 0) throw std::invalid_argument("no pick-list filter " + p.filter);
      const PickFilter& f = spec_.filters[b.filter];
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
      bindings_.insert(bindings_.begin() + static_cast<std::ptrdiff_t>(k), b);  // their marks come first
    }
  }

  standardButtons();
  const bool adds = !spec_.addTarget.empty() || spec_.add;
  if (adds) addButton({"Agregar", "Agregar", "agregar", "", [this] { runEvent("'AGREGAR'"); }});

  if (!info().plain) {
    onEvent("START", [this] { start(); });
    addUserEvent("Panel Id On/Off", "'PANEL ID ON/OFF'", [this] {
      togglePanel();
      refreshPoint();
    }, runtime::Key::F2);
  }
  onEvent("ENTER", [this] {
    takeCurrent();  // the row highlighted, also when the view moved it (a click, a sort)
    chose_ = true;
    for (std::size_t k = 0; k < spec_.returns.size(); ++k) {
      std::size_t arg = spec_.firstReturned + k;
      if (arg < paramCount()) param(arg) = current_.at(spec_.returns[k]);
    }
    close();
  });
  if (adds) addUserEvent("Agregar", "'AGREGAR'", [this] { agregar(); }, runtime::Key::F6);
}

runtime::Field& PickList::filter(int i) { return *filters_.at(i); }

runtime::Field& PickList::filter(std::string_view name) {
  for (auto* f : filters_)
    if (f->name() == name) return *f;
  throw std::out_of_range("no pick-list filter " + std::string(name));
}

int PickList::filterIndex(const runtime::Field& field) const {
  for (std::size_t i = 0; i < filters_.size(); ++i)
    if (filters_[i] == &field) return static_cast<int>(i);
  return -1;
}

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
    granted_ = granted == 1;
    if (auto* b = button("Agregar")) b->visible = granted_;
  }
  if (spec_.onStart) spec_.onStart();
  started();
}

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

void PickList::loadStep() {
  chose_ = false;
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
  // Told as the list unloads: a list opened over this one and closed before it has told
  // its own already.
  chose = chose_;
  request_ = 0;
  // The list's cursor stays open while the list is shown, read as it scrolls.
  if (stmt_) stmt_->release();
  if (large_) large_->release();
  list().clear();
}

db::Statement& PickList::statement() {
  if (!stmt_) {
    db::Shape shape;
    for (const auto& b : bindings_) shape.params.push_back(b.spec);
    for (const auto& c : spec_.columns) shape.columns.push_back(*c.spec);
    // One row past the cap, so that the cap message can be told apart from an exact fit;
    // no driver is asked for more.
    if (spec_.paging) {
      shape.params.push_back(db::integer(9));
      shape.limitParameter = true;
    } else {
      shape.limit = kPickListCap + 1;
    }
    stmt_ = &db::conn().declare(spec_.statement, db::Sql(spec_.sql), db::Write::No,
                                std::move(shape));
  }
  return *stmt_;
}

db::Statement& PickList::largeChunks() {
  if (!large_) {
    db::Shape shape = statement().shape();
    shape.unprepared = true;
    large_ = &db::conn().declare({spec_.statement.module, spec_.statement.name + "+"}, db::Sql(spec_.sql),
                                 db::Write::No, std::move(shape));
  }
  return *large_;
}

std::string likePattern(std::string_view typed, int width) {
  std::string text(db::rtrim(typed));
  std::size_t n = db::characters(text);
  if (n >= static_cast<std::size_t>(width))
    text = db::fit(text, width);
  else
    text.append(width - n, '%');
  std::string out;
  out.reserve(text.size() + 4);
  for (char c : text) {
    if (c == '!') out += '!';
    out += c;
  }
  return out;
}

db::Value PickList::sent(int filter) {
  const int argument = spec_.filters[filter].argument;
  if (argument >= 0 && static_cast<std::size_t>(argument) < paramCount()) return param(argument);
  return filters_[filter]->value();
}

void PickList::bindParams(db::Statement& s) {
  setArguments(s);
  if (!spec_.paging) return;
  rereading_ = false;
  chunkRows_ = 0;
  chunkLimit_ = 2 * pageRows();
  s.set(static_cast<int>(bindings_.size()) + 1, std::int64_t{chunkLimit_});
}

void PickList::setArguments(db::Statement& s) {
  const std::size_t lead = pagingColumns_.size();
  for (std::size_t k = lead; k < bindings_.size(); ++k) {
    const Binding& b = bindings_[k];
    int index = static_cast<int>(k) + 1;
    if (b.filter >= 0) {
      const db::Value value = sent(b.filter);
      if (const auto* text = std::get_if<std::string>(&value); text && b.pattern)
        s.set(index, std::string_view(likePattern(*text, b.width)));
      else
        s.set(index, value);
    } else if (b.argument >= 0 && static_cast<std::size_t>(b.argument) < paramCount()) {
      s.set(index, param(b.argument));
    } else {
      s.set(index, db::emptyValue(b.spec));
    }
  }
  if (!spec_.paging) return;
  for (std::size_t k = 0; k < lead; ++k) {
    const int index = static_cast<int>(k) + 1;
    if (pagingFrom_[k] < 0) {
      s.set(index, spec_.paging->start.at(k));
    } else if (const db::Value value = sent(pagingFrom_[k]);
               isTextFilter(spec_.filters[pagingFrom_[k]]) && std::holds_alternative<std::string>(value)) {
      // Every text the pattern matches sorts at or after what comes before its first wildcard.
      const std::string& text = std::get<std::string>(value);
      s.set(index, std::string_view(text).substr(0, text.find_first_of("%_")));
    } else {
      s.set(index, value);
    }
  }
}

bool likeMatches(std::string_view text, std::string_view pattern) {
  // One UTF-8 character's length at a position.
  auto length = [](std::string_view s, std::size_t at) {
    std::size_t n = 1;
    while (at + n < s.size() && (static_cast<unsigned char>(s[at + n]) & 0xC0) == 0x80) ++n;
    return n;
  };
  // Greedy with one point to come back to: the last "%" seen.
  std::size_t t = 0, p = 0, starP = std::string_view::npos, starT = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '%') {
      starP = ++p;
      starT = t;
    } else if (p < pattern.size() && pattern[p] == '_') {
      p += length(pattern, p);
      t += length(text, t);
    } else if (p < pattern.size() && text.compare(t, length(text, t), pattern.substr(p, length(pattern, p))) == 0) {
      p += length(pattern, p);
      t += length(text, t);
    } else if (starP != std::string_view::npos) {
      starT += length(text, starT);
      t = starT;
      p = starP;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '%') ++p;
  return p == pattern.size();
}

void PickList::reload(int keepRow) {
  request_ = 0;
  for (std::size_t i = 0; i < filters_.size(); ++i) lastLoaded_[i] = filters_[i]->value();
  auto& grid = list();
  grid.clear();
  rowsLoaded_ = 0;
  allLoaded_ = false;
  db::Statement& s = statement();
  reading_ = &s;
  bindParams(s);
  // Both read with the same arguments, whatever the filters show by the time the list scrolls.
  if (spec_.paging) {
    largeChunks().release();
    setArguments(*large_);
  }
  // A failed read counts as no row; the status check has shown it.
  if (!s.execute(db::Lock::Retry).ok()) allLoaded_ = true;
  loadRows(pageRows());
  while (!allLoaded_ && grid.rowCount() <= keepRow) loadRows(pageRows());
  setCurrent(std::min(keepRow, grid.rowCount() - 1));

  auto& bar = runtime::statusBar();
  if (grid.rowCount() == 0)
    bar.setMessage(kPickListEmptyMessage);
  else if (bar.message() == kPickListEmptyMessage)
    bar.setMessage("");
  tellCap();
}

void PickList::tellCap() {
  if (!capMet_) return;
  capMet_ = false;
  runtime::message(kPickListCapMessage);
}

// Few runs of the statement up to the cap, and none of them long before its first row.
constexpr int kChunkGrowth = 8;
// Larger chunks are planned for their own bound and key: a plan made for any values
// (PostgreSQL's, after a few runs of one prepared statement) may cost far more on them.
constexpr int kPreparedChunk = 100;

bool PickList::fetchRow() {
  for (;;) {
    const db::Status& st = reading_->fetch(db::Lock::Retry);
    if (st.ok()) {
      ++chunkRows_;
      if (!rereading_) return true;
      rereading_ = false;
      bool again = true;  // unless that row is gone meanwhile
      for (std::size_t k = 0; again && k < pagingColumns_.size(); ++k)
        again = reading_->value(pagingColumns_[k]) == lastKey_[k];
      if (!again) return true;
      continue;
    }
    // A full chunk may have more after it; the columns still hold its last row.
    if (!spec_.paging || st.code != db::kNotFound || chunkRows_ < chunkLimit_) return false;
    lastKey_.clear();
    for (std::size_t k = 0; k < pagingColumns_.size(); ++k) lastKey_.push_back(reading_->value(pagingColumns_[k]));
    rereading_ = true;
    chunkRows_ = 0;
    // No more than the cap can still take: the rows to fill it, the one that tells it is met
    // and the one read again. A load of every row ("Ultimo") asks for all of that at once.
    const int rest = kPickListCap + 2 - rowsLoaded_;
    chunkLimit_ = loadingAll_ ? rest : std::min(kChunkGrowth * chunkLimit_, rest);
    // Each on its own handle: the driver hangs when one runs both prepared and direct.
    if (reading_ == stmt_ && chunkLimit_ > kPreparedChunk) {
      stmt_->release();
      reading_ = large_;
    }
    for (std::size_t k = 0; k < pagingColumns_.size(); ++k) reading_->set(static_cast<int>(k) + 1, lastKey_[k]);
    reading_->set(static_cast<int>(bindings_.size()) + 1, std::int64_t{chunkLimit_});
    if (!reading_->execute(db::Lock::Retry).ok()) return false;
  }
}

RowLoad PickList::loaded(std::vector<db::Value>& row, const db::Statement&) {
  if (spec_.onLoad && !spec_.onLoad(row)) return RowLoad::Stop;
  return RowLoad::Add;
}

void PickList::loadRows(int count) {
  loadingAll_ = count < 0;
  auto& grid = list();
  const auto& cols = spec_.grid;
  for (int added = 0; !allLoaded_ && (count < 0 || added < count);) {
    if (!fetchRow()) {
      allLoaded_ = true;
      break;
    }
    // Filled in place: a row of the last load keeps the room of its texts.
    runtime::Grid::Row row = grid.spareRow();
    row.resize(cols.size());
    for (std::size_t c = 0; c < cols.size(); ++c) {
      int source = sources_[c];
      db::Value& cell = row[c];
      if (source <= 0) {
        cell = empty_[c];
      } else if (cols[c].spec->type == db::Type::Text) {
        if (auto* text = std::get_if<std::string>(&cell))
          text->assign(reading_->text(source));
        else
          cell.emplace<std::string>(reading_->text(source));
      } else if (cols[c].spec->type == db::Type::Integer) {
        cell = reading_->integer(source);
      } else {
        cell = reading_->value(source);
      }
    }
    const RowLoad fate = loaded(row, *reading_);
    if (fate == RowLoad::Skip) {
      grid.giveBack(std::move(row));
      continue;
    }
    if (fate == RowLoad::Stop || rowsLoaded_ >= kPickListCap) {
      capMet_ = fate != RowLoad::Stop;
      allLoaded_ = true;
      reading_->release();  // no further row is read: the open cursor goes now
      grid.giveBack(std::move(row));
      break;
    }
    ++rowsLoaded_;
    ++added;
    grid.append(std::move(row));
  }
  takeCurrent();
}

void PickList::takeCurrent() {
  const auto& grid = list();
  current_ = grid.current() < 0 ? empty_ : grid.row(grid.current());
  if (spec_.onRow) spec_.onRow(current_);
  if (grid.current() < 0) return;
  if (std::string text = rowMessage(current_); !text.empty()) runtime::statusBar().setMessage(text);
}

void PickList::setCurrent(int row) {
  list().setCurrent(row);
  takeCurrent();
}

// Moving down with less than a page loaded below the current row loads another page.
void PickList::goTo(int row) {
  auto& grid = list();
  if (grid.rowCount() == 0) return;
  int from = grid.current();
  while (!allLoaded_ && row >= grid.rowCount()) loadRows(pageRows());
  setCurrent(std::clamp(row, 0, grid.rowCount() - 1));
  if (grid.current() > from && !allLoaded_ && grid.rowCount() - 1 - grid.current() < pageRows())
    loadRows(pageRows());
  tellCap();
}

void PickList::refreshPoint() {
  if (request_ == 0) return;
  reload(request_ == 2 ? std::max(0, list().current()) : 0);
}

void PickList::leaveFocused() {
  if (focusedFilter_ < 0) return;
  auto i = static_cast<std::size_t>(focusedFilter_);
  focusedFilter_ = -1;
  const db::Value& v = filters_[i]->value();
  if (v != lastLoaded_[i]) {
    request_ = 1;
    lastLoaded_[i] = v;
  }
}

void PickList::focus(runtime::Field& field) {
  int i = filterIndex(field);
  if (i < 0 || !field.enterable()) return;
  if (i != focusedFilter_) leaveFocused();
  listFocused_ = false;
  focusedFilter_ = i;
  Screen::focus(field);
}

void PickList::focusFilter(int i) { focus(filter(i)); }

bool PickList::setFilter(int i, std::string_view text) {
  if (focusedFilter_ != i) focusFilter(i);
  bool ok = filter(i).type(text);
  refresh();
  return ok;
}

bool PickList::setFilter(std::string_view name, std::string_view text) {
  return setFilter(filterIndex(filter(name)), text);
}

void PickList::leaveFilter() {
  leaveFocused();
  refresh();
}

void PickList::tab() {
  int from = listFocused_ ? filterCount() : focusedFilter_;
  for (int i = from + 1; i < filterCount(); ++i)
    if (filters_[i]->enterable()) return focusFilter(i);
  if (!listFocused_) return focusList();
  for (int i = 0; i < filterCount(); ++i)
    if (filters_[i]->enterable()) return focusFilter(i);
}

void PickList::backTab() {
  int from = listFocused_ ? filterCount() : focusedFilter_ < 0 ? 0 : focusedFilter_;
  for (int i = from - 1; i >= 0; --i)
    if (filters_[i]->enterable()) return focusFilter(i);
  focusList();
}

void PickList::focusList() {
  leaveFocused();
  listFocused_ = true;
  refreshPoint();
  refresh();
}

void PickList::clickList(int row) {
  leaveFocused();
  listFocused_ = true;
  // A pending reload rebuilds the list under the click, which then lands on its first row.
  if (request_ != 0)
    refreshPoint();
  else
    goTo(row);
  refresh();
}

void PickList::doubleClickList(int row) {
  clickList(row);
  doEnter();
}

void PickList::moveRow(int delta) {
  goTo(std::max(0, list().current()) + delta);
  refresh();
}

void PickList::scroll() {
  if (!allLoaded_) loadRows(pageRows());
  tellCap();
  refresh();
}

void PickList::sortBy(int column) {
  list().sortBy(column);
  takeCurrent();
  refresh();
}

void PickList::headerMenu(int column) {
  if (column < 0 || column >= static_cast<int>(spec_.grid.size())) return;
  if (const auto& handler = runtime::gridMenuHandler()) handler(list(), caption());
}

void PickList::formRefresh() {
  refreshPoint();
  refresh();
}

void PickList::doFirst() { setCurrent(0); }
void PickList::doPrevious() { goTo(list().current() - 1); }
void PickList::doNext() { goTo(list().current() + 1); }

void PickList::doLast() {
  loadRows(-1);
  setCurrent(list().rowCount() - 1);
  tellCap();
}

void PickList::doRefresh() {
  request_ = 1;
  refreshPoint();
}

void PickList::agregar() {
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
  std::int64_t zero = 0;
  std::string blank;
  if (spec_.add) {
    spec_.add();
  } else {
    switch (spec_.addArgument) {
      case AddArgument::None: runtime::call(target); break;
      case AddArgument::Zero: runtime::call(target, {&zero}); break;
      case AddArgument::Blank: runtime::call(target, {&blank}); break;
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
  request_ = spec_.addKeepsPosition ? 2 : 1;
  refreshPoint();
}

bool PickList::key(runtime::Key k) {
  using runtime::Key;
  switch (k) {
    case Key::Enter:
      // ENTER chooses in the list and moves on from a filter.
      if (listFocused_) doEnter();
      else tab();
      break;
    case Key::Tab: tab(); break;
    case Key::BackTab: backTab(); break;
    case Key::Up:
    case Key::Down:
    case Key::PgUp:
    case Key::PgDn: {
      if (!listFocused_) return false;
      int step = (k == Key::Up || k == Key::Down) ? 1 : pageRows();
      moveRow(k == Key::Up || k == Key::PgUp ? -step : step);
      break;
    }
    case Key::AltC:
      if (!spec_.altConfirms) return false;
      return Screen::key(k);
    default:
      return Screen::key(k);
  }
  if (!isClosed()) refresh();
  return true;
}

}  // namespace screens
